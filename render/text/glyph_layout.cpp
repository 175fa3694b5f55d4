#include "render/text/glyph_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/text.h"

namespace yeb {

namespace {

constexpr std::uint8_t ParagraphByte = 182;  // "¶" in the code page
constexpr std::uint8_t SpaceByte = 32;

// The pen after a glyph kept within a width: a glyph that moves it by no whole pixel counts as one.
std::int32_t keptPen(const GlyphTable& font, std::int32_t pen, std::uint8_t code) {
    return std::max(advancePen(font, pen, code), pen + 1);
}

}  // namespace

std::int32_t heldPen(double x) {
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(x), -FarthestPen, FarthestPen));
}

std::int32_t advancePen(const GlyphTable& font, std::int32_t pen, std::uint8_t code) {
    if (code >= GlyphCount) return pen;
    const float width = font.glyphWidth[code] * 256.0f;
    // A font's width that is no number moves the pen no more than a code without a glyph does.
    if (std::isnan(width)) return pen;
    return heldPen(static_cast<float>(pen) + width);
}

LaidOutText layoutText(const GlyphTable& font, std::u16string_view text, std::int32_t wrapWidth) {
    return layoutText(font, text, wrapWidth, std::numeric_limits<std::int32_t>::max());
}

LaidOutText layoutText(const GlyphTable& font, std::u16string_view text, std::int32_t wrapWidth,
                       std::int32_t lineLimit) {
    const std::string bytes = toAnsi(text.empty() ? std::u16string_view(u" ") : text);
    LaidOutText out;
    out.glyphs.resize(bytes.size());
    out.lineCount = 1;
    // The break at position opens a line: past the limit, the text ends before it.
    const auto breaksAt = [&](std::size_t position) {
        if (out.lineCount >= lineLimit) {
            out.glyphs.resize(position);
            return false;
        }
        out.glyphs[position] = LineBreakCode;
        ++out.lineCount;
        return true;
    };
    std::int32_t lineWidth = 0;
    bool counted = false;  // the word before was placed on the current line by measuring
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size()) {
            const auto b = static_cast<std::uint8_t>(bytes[end]);
            if (b == SpaceByte || b == ParagraphByte) break;
            ++end;
        }
        const std::size_t wordEnd = end < bytes.size() ? end + 1 : end;  // the ending space or "¶" included
        if (wrapWidth != 0) {
            std::int32_t w = 0;
            for (std::size_t i = start; i < wordEnd; ++i) {
                const auto b = static_cast<std::uint8_t>(bytes[i]);
                if (b != ParagraphByte) w = advancePen(font, w, glyphOfByte(b));
            }
            if (static_cast<std::int64_t>(lineWidth) + w <= wrapWidth) {
                lineWidth += w;
                counted = true;
            } else if (counted) {
                if (!breaksAt(start - 1)) return out;
                lineWidth = w;
                counted = false;
            }
        }
        for (std::size_t i = start; i < wordEnd; ++i) {
            const auto b = static_cast<std::uint8_t>(bytes[i]);
            if (b == ParagraphByte) {
                if (!breaksAt(i)) return out;
                lineWidth = 0;
                // The break starts a fresh line: a word too wide for it has nothing before it to wrap at.
                counted = false;
            } else {
                out.glyphs[i] = glyphOfByte(b);
            }
        }
        start = wordEnd;
    }
    return out;
}

GlyphCodes layoutWithin(const GlyphTable& font, std::u16string_view text, std::int32_t width, std::int32_t lineLimit) {
    if (text.empty()) text = u" ";
    GlyphCodes glyphs;
    std::int32_t lines = 1;
    std::int32_t pen = 0;
    for (const char16_t c : text) {
        if (lines > lineLimit) break;
        const std::uint8_t byte = unicodeToAnsi(c);
        if (byte == ParagraphByte) {
            glyphs.push_back(LineBreakCode);
            ++lines;
            pen = 0;
            continue;
        }
        if (pen >= width) continue;
        const std::uint8_t code = glyphOfByte(byte);
        glyphs.push_back(code);
        pen = keptPen(font, pen, code);
    }
    // The break that opened a line past the limit ends the text.
    if (lines > lineLimit && !glyphs.empty()) glyphs.pop_back();
    return glyphs;
}

std::size_t glyphsWithin(const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t width, std::int32_t lineLimit) {
    std::size_t kept = 0;
    std::int32_t lines = 1;
    std::int32_t pen = 0;
    for (const std::uint8_t code : glyphs) {
        if (lines > lineLimit) break;
        if (code == LineBreakCode) {
            // The break that opens a line past the limit is not kept.
            if (++lines <= lineLimit) ++kept;
            pen = 0;
        } else if (pen < width) {
            ++kept;
            pen = keptPen(font, pen, code);
        }
    }
    return kept;
}

}  // namespace yeb
