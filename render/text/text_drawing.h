#pragma once
// Drawing text in a bitmap font, in screen pixels with the screen vertex format in force. Each function sets
// the font's texture on stage 0, then draws every glyph as one quad: a drop shadow (when its colour is not 0)
// at (+2, +2) in a first pass, then the glyph with the top colour along its top edge and the bottom colour
// along its bottom edge. The pen moves by the rounding rule of advancePen.
#include <cstdint>
#include <string_view>

#include "game/font_sound_files.h"
#include "game/map.h"
#include "render/device/graphics.h"

namespace yeb {

struct TextColours {
    std::uint32_t top = 0xFFFFFFFFu;
    std::uint32_t bottom = 0xFFFFFFFFu;
    std::uint32_t shadow = 0;  // 0: no shadow
};

// Every character as its glyph, "¶" included: no layout.
void drawString(Graphics& g, const GlyphTable& font, std::u16string_view text, std::int32_t x, std::int32_t y,
                const TextColours& colours);
// Centred on x: starts at round(x - width / 2).
void drawStringCentred(Graphics& g, const GlyphTable& font, std::u16string_view text, std::int32_t x, std::int32_t y,
                       const TextColours& colours);

// Which glyphs a block draws, and what it reports back.
struct TextBlockRange {
    std::int32_t first = 0;  // in: the first index drawn from; out: the first glyph drawn (kept when none)
    std::int32_t last = 0;   // in: the last index; out: the later of the last glyph drawn and the last break passed
};
struct TextBlockLines {
    std::int32_t lineHeight = -1;  // -1: the height of the font's glyph 0
    std::int32_t skippedLines = 0;
    std::int32_t lineLimit = 0;  // 0 or less: every line, the skipped ones too
};

// Draws glyphs first..last (clamped to the array) from (x, y); line L (from 1 at first) shows when
// skippedLines < L <= skippedLines + lineLimit, or always without a limit. Lines and line ends that cannot show
// on the screen are passed undrawn, and the walk ends where nothing further can show (past the line limit, or
// below the screen): a frame costs what the screen shows of the text, whatever its length. A block that runs
// past the screen so reports only as far as the walk went.
void drawTextBlock(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, TextBlockRange& range, std::int32_t x,
                   std::int32_t y, const TextColours& colours, const TextBlockLines& lines);

// One line of glyph codes (a line break measures and draws nothing):
// the tail that fits maxWidth, drawn from x with line height 32;
void drawGlyphsTail(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t x, std::int32_t y,
                    const TextColours& colours, std::int32_t maxWidth);
// ending at x;
void drawGlyphsRight(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t x, std::int32_t y,
                     const TextColours& colours, std::int32_t lineHeight);
// centred on x.
void drawGlyphsCentred(Graphics& g, const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t x, std::int32_t y,
                       const TextColours& colours, std::int32_t lineHeight);

}  // namespace yeb
