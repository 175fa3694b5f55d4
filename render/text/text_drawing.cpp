#include "render/text/text_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/text.h"
#include "render/primitives/quads.h"
#include "render/text/glyph_layout.h"

namespace yeb {

namespace {

constexpr std::int32_t ShadowOffset = 2;
constexpr std::int32_t TailLineHeight = 32;

void drawGlyph(Graphics& g, const GlyphTable& font, std::uint8_t code, std::int32_t x, std::int32_t y,
               const TextColours& colours, bool shadow) {
    if (code >= GlyphCount) return;
    const float u = font.glyphU[code], v = font.glyphV[code];
    const float w = font.glyphWidth[code], h = font.glyphHeight[code];
    const auto px = static_cast<float>(x), py = static_cast<float>(y);
    if (shadow) {
        drawQuad(g, px, py, w * 256.0f, h * 256.0f, u, v, u + w, v + h, colours.shadow, 0);
    } else {
        drawQuadGradient(g, px, py, w * 256.0f, h * 256.0f, u, v, u + w, v + h, colours.top, colours.top,
                         colours.bottom, colours.bottom, 0);
    }
}

std::int32_t stringWidth(const GlyphTable& font, const std::string& bytes) {
    std::int32_t total = 0;
    for (char b : bytes) total = advancePen(font, total, glyphOfByte(static_cast<std::uint8_t>(b)));
    return total;
}

std::int32_t glyphsWidth(const GlyphTable& font, const GlyphCodes& glyphs) {
    std::int32_t total = 0;
    for (std::uint8_t code : glyphs) total = advancePen(font, total, code);
    return total;
}

}  // namespace

void drawString(Graphics& g, const GlyphTable& font, std::u16string_view text, std::int32_t x, std::int32_t y,
                const TextColours& colours) {
    g.device->setTexture(0, font.texture);
    const std::string bytes = toAnsi(text);
    const int passes = colours.shadow != 0 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool shadow = passes == 2 && pass == 0;
        const std::int32_t offset = shadow ? ShadowOffset : 0;
        std::int32_t pen = heldPen(x) + offset;
        const std::int32_t top = heldPen(y) + offset;
        for (char b : bytes) {
            const std::uint8_t code = glyphOfByte(static_cast<std::uint8_t>(b));
            drawGlyph(g, font, code, pen, top, colours, shadow);
            pen = advancePen(font, pen, code);
        }
    }
}

void drawStringCentred(Graphics& g, const GlyphTable& font, std::u16string_view text, std::int32_t x, std::int32_t y,
                       const TextColours& colours) {
    const std::int32_t total = stringWidth(font, toAnsi(text));
    drawString(g, font, text, heldPen(static_cast<float>(x) - static_cast<float>(total) / 2.0f), y, colours);
}

namespace {

// How far a glyph's quad reaches from its pen along one axis, over every glyph of the font: a quad runs from
// the pen by its size, which a font may give as less than nothing. Sizes that are no number draw nothing.
struct GlyphReach {
    float least = 0.0f;
    float most = 0.0f;
};
GlyphReach reachOf(const std::array<float, GlyphCount>& sizes) {
    GlyphReach reach;
    for (const float size : sizes) {
        if (std::isnan(size)) continue;
        reach.least = std::min(reach.least, size * 256.0f);
        reach.most = std::max(reach.most, size * 256.0f);
    }
    return reach;
}

// Whether a quad from pen with this reach may touch the screen's span from 0 to length; a pixel of slack
// either side, for the half pixel by which quads sit off their pixels.
bool mayShow(std::int32_t pen, const GlyphReach& reach, std::int32_t length) {
    return static_cast<float>(pen) + reach.least < static_cast<float>(length) + 1.0f &&
           static_cast<float>(pen) + reach.most > -1.0f;
}

// Single lines pass breakLines false: a line break there is only a code without a glyph. The walk keeps to what
// the screen shows, so that a text of millions of glyphs costs a frame what its screenful does: it ends at the
// first line past the line limit or, when lines go down, wholly below the screen; a line before the first shown
// one or wholly above the screen, and the rest of a line past the screen's right edge when no glyph moves the
// pen back, are passed by looking for their line break alone (a single line ends there). A glyph left of the
// screen moves the pen and draws nothing.
void drawBlock(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, TextBlockRange& range, std::int32_t x,
               std::int32_t y, const TextColours& colours, const TextBlockLines& lines, bool breakLines) {
    g.device->setTexture(0, font.texture);
    const std::int32_t lineHeight = lines.lineHeight == -1 ? heldPen(font.glyphHeight[0] * 256.0f) : lines.lineHeight;
    const std::int32_t first = std::max(range.first, 0);
    const std::int32_t last = std::min(range.last, static_cast<std::int32_t>(glyphs.size()) - 1);
    const std::int32_t screenWidth = g.device->backBufferWidth(), screenHeight = g.device->backBufferHeight();
    const GlyphReach across = reachOf(font.glyphWidth), down = reachOf(font.glyphHeight);
    const bool penGoesRight = across.least >= 0.0f;
    const std::int64_t lastShownLine =
        lines.lineLimit <= 0 ? INT64_MAX : static_cast<std::int64_t>(lines.skippedLines) + lines.lineLimit;
    // The glyph at i or, from a line's glyphs left undrawn, the break that ends that line.
    const auto lineBreakFrom = [&](std::int32_t i) {
        const auto end = glyphs.begin() + last + 1;
        return static_cast<std::int32_t>(std::find(glyphs.begin() + i, end, LineBreakCode) - glyphs.begin());
    };
    bool drewAny = false;
    // The shadow pass draws only; the main pass also reports the range it reached.
    const auto walk = [&](bool shadow) {
        const std::int32_t offset = shadow ? ShadowOffset : 0;
        std::int32_t penX = heldPen(x) + offset, penY = heldPen(y) + offset;
        std::int64_t line = 1;
        // Whether the current line's glyphs are drawn: it is shown and comes near the screen.
        const auto lineDrawn = [&] {
            return (lines.lineLimit <= 0 || line > lines.skippedLines) && mayShow(penY, down, screenHeight);
        };
        bool drawing = lineDrawn();
        for (std::int32_t i = first; i <= last; ++i) {
            if (!drawing) {
                if (!breakLines) break;
                i = lineBreakFrom(i);
                if (i > last) break;
            }
            const std::uint8_t code = glyphs[static_cast<std::size_t>(i)];
            if (code == LineBreakCode && breakLines) {
                penX = heldPen(x) + offset;
                penY = heldPen(static_cast<double>(penY) + lineHeight);
                ++line;
                if (!shadow) range.last = i;
                if (line > lastShownLine || (lineHeight > 0 && penY > 0 && !mayShow(penY, down, screenHeight))) break;
                drawing = lineDrawn();
                continue;
            }
            if (code < GlyphCount && mayShow(penX, across, screenWidth)) {
                drawGlyph(g, font, code, penX, penY, colours, shadow);
                if (!shadow) {
                    if (!drewAny) range.first = i;
                    drewAny = true;
                    range.last = i;
                }
            }
            penX = advancePen(font, penX, code);
            if (penGoesRight && !mayShow(penX, across, screenWidth) && penX > 0) drawing = false;
        }
    };
    if (colours.shadow != 0) walk(true);
    walk(false);
}

// The whole array as one line.
void drawLine(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t first, std::int32_t x,
              std::int32_t y, const TextColours& colours, std::int32_t lineHeight) {
    TextBlockRange range{first, static_cast<std::int32_t>(glyphs.size()) - 1};
    drawBlock(g, font, glyphs, range, x, y, colours, TextBlockLines{lineHeight, 0, 0}, false);
}

}  // namespace

void drawTextBlock(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, TextBlockRange& range, std::int32_t x,
                   std::int32_t y, const TextColours& colours, const TextBlockLines& lines) {
    drawBlock(g, font, glyphs, range, x, y, colours, lines, true);
}

void drawGlyphsTail(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t x, std::int32_t y,
                    const TextColours& colours, std::int32_t maxWidth) {
    std::int32_t total = 0;
    std::int32_t from = 0;
    for (std::int32_t i = static_cast<std::int32_t>(glyphs.size()) - 1; i >= 0; --i) {
        total = advancePen(font, total, glyphs[static_cast<std::size_t>(i)]);
        if (total > maxWidth) {
            from = i + 1;
            break;
        }
    }
    drawLine(g, font, glyphs, from, x, y, colours, TailLineHeight);
}

void drawGlyphsRight(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t x, std::int32_t y,
                     const TextColours& colours, std::int32_t lineHeight) {
    drawLine(g, font, glyphs, 0, heldPen(static_cast<double>(x) - glyphsWidth(font, glyphs)), y, colours, lineHeight);
}

void drawGlyphsCentred(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t x, std::int32_t y,
                       const TextColours& colours, std::int32_t lineHeight) {
    const std::int32_t total = glyphsWidth(font, glyphs);
    drawLine(g, font, glyphs, 0, heldPen(static_cast<float>(x) - static_cast<float>(total) / 2.0f), y, colours,
             lineHeight);
}

}  // namespace yeb
