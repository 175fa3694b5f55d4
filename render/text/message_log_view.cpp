/*
 * Keeps a log line's layout apart from its drawing. postMessage wraps the text once and stores the
 * glyphs in the log, so each drawMessageLog call only positions them and picks colours by age.
 * Drawing walks from the newest line up and stops once nothing older can reach the screen. Because
 * glyphs are stored at posting, a later change of screen width does not rewrap them.
 */
#include "render/text/message_log_view.h"

#include <algorithm>
#include <cmath>

#include "base/bounded_text.h"
#include "render/text/glyph_layout.h"

namespace yeb {

namespace {

constexpr std::int32_t FadeMs = LogLifetimeMs - LogFullBrightMs;
constexpr float Grey144 = 0.5647059f;
constexpr std::int32_t ShadowReach = 2;  // the drop shadow's offset below a line

// The fraction must lie in 0..1, since a larger result would spill into the neighbouring channel.
// With the default rounding mode 127.5 becomes 128, so a half alpha gives 0x80.
std::uint32_t channel(float fraction) {
    return static_cast<std::uint32_t>(std::nearbyint(fraction * 255.0f));
}

std::uint32_t colourFromFractions(float red, float green, float blue, float alpha) {
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// The deepest any glyph reaches below its pen, in whole pixels, held within the farthest a pen goes.
std::int32_t tallestGlyph(const GlyphTable& font) {
    const float tallest = *std::max_element(font.glyphHeight.begin(), font.glyphHeight.end());
    return heldPen(std::ceil(std::max(tallest, 0.0f) * 256.0f));
}

}  // namespace

void postMessage(MessageLog& log, const GameData& data, const View& view, std::u16string_view text) {
    MessageLogLine& line = log.lines.emplace_back();
    line.text = boundedText(text);
    if (data.glyphTables.empty()) return;
    // The newest line stands at the screen's foot: what lies above the screen's top never shows.
    const std::int64_t lineHeight = data.fonts.empty() ? 0 : data.fonts.front().lineHeight;
    // Rounds up so that a partly visible line counts: height 481 with lines of 20 gives 500 / 20 =
    // 25.
    const std::int64_t screenLines =
        lineHeight > 0 ? (std::max<std::int64_t>(view.screenHeight, 0) + lineHeight - 1) / lineHeight : 0;
    LaidOutText laidOut = layoutText(data.glyphTables.front(), line.text, view.screenWidth,
                                     static_cast<std::int32_t>(std::max<std::int64_t>(screenLines, 1)));
    line.glyphs = std::move(laidOut.glyphs);
    line.lineCount = laidOut.lineCount;
}

TextColours messageLogColours(std::int32_t ageMs) {
    if (ageMs < LogFullBrightMs) return TextColours{0xFFFFFFFFu, 0xFF909090u, 0x80000000u};
    // At exactly LogFullBrightMs this is 1, which yields the same three colours as the branch
    // above, so the fade starts without a jump.
    const float f = 1.0f - static_cast<float>(ageMs - LogFullBrightMs) / static_cast<float>(FadeMs);
    const float alpha = std::clamp(f, 0.0f, 1.0f);
    return TextColours{colourFromFractions(1.0f, 1.0f, 1.0f, alpha),
                       colourFromFractions(Grey144, Grey144, Grey144, alpha),
                       colourFromFractions(0.0f, 0.0f, 0.0f, alpha / 2.0f)};
}

void drawMessageLog(Graphics& g, const MessageLog& log, const std::vector<Font>& fonts,
                    const std::vector<GlyphTable>& glyphTables, std::int32_t screenHeight) {
    if (fonts.empty() || glyphTables.empty()) return;
    const GlyphTable& font = glyphTables.front();
    const std::int64_t h = fonts.front().lineHeight;
    const std::int64_t reach = tallestGlyph(font) + ShadowReach;
    std::int64_t y = screenHeight;
    for (auto line = log.lines.rbegin(); line != log.lines.rend(); ++line) {
        // Moved before drawing, so y is the top of this entry: with h 20 and a screen of 480, a
        // one-line entry lands at 460 and a two-line one above it at 420.
        y -= h * line->lineCount;
        // Lines wholly above the screen would draw nothing; the ones older than them lie higher still.
        if (h > 0 && y + h * std::max(line->lineCount - 1, 0) + reach <= 0) break;
        // Keeps the narrowing to 32 bits below from wrapping a far negative y.
        if (y < INT32_MIN) break;
        // Built anew for each entry because drawTextBlock writes back into it; an entry without
        // glyphs gets last = -1 and draws nothing.
        TextBlockRange range{0, static_cast<std::int32_t>(line->glyphs.size()) - 1};
        drawTextBlock(g, font, line->glyphs, range, 0, static_cast<std::int32_t>(y), messageLogColours(line->ageMs),
                      TextBlockLines{static_cast<std::int32_t>(h), 0, 0});
    }
}

LaidOutText layoutInFonts(const std::vector<GlyphTable>& fonts, std::int32_t font, std::u16string_view text,
                          std::int32_t wrapWidth) {
    if (font < 0 || static_cast<std::size_t>(font) >= fonts.size()) return LaidOutText{};
    return layoutText(fonts[static_cast<std::size_t>(font)], text, wrapWidth);
}

}  // namespace yeb
