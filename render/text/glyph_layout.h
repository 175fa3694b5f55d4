#pragma once
// Text laid out for a bitmap font: one glyph code per character (code-page byte minus 32; bytes below 32 show
// glyph 0) with line breaks (LineBreakCode) where "¶" stands or where a word wraps, and the pixel widths every
// measuring function shares: a running total is rounded to a whole pixel after each glyph.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/text.h"
#include "game/font_sound_files.h"
#include "game/map.h"

namespace yeb {

// The glyph a code-page byte shows.
inline std::uint8_t glyphOfByte(std::uint8_t byte) {
    return byte < 32 ? 0 : static_cast<std::uint8_t>(byte - 32);
}

// The farthest from the origin a pen goes, in pixels, and a window's place with it. A text placed or run past it
// lies far off any screen, and what the drawing adds to a pen (a shadow's offset, a line's height, half a line's
// width) stays inside 32 bits.
inline constexpr double FarthestPen = 1073741824.0;

// A pen position, rounded halves to even and held within FarthestPen.
std::int32_t heldPen(double x);

// The pen after a glyph: round(pen + width in pixels), halves to even, held within FarthestPen. Codes without a
// glyph (the line break and anything from 224 up), and glyphs whose width is no number, have no width.
std::int32_t advancePen(const GlyphTable& font, std::int32_t pen, std::uint8_t code);

// Words end at a space or "¶", which belong to them. A word that does not fit moves to a new line only when
// the word before it was counted on its line, so two wraps never follow each other and a word wider than the
// wrap width stays where it is. A wrap width of 0 never wraps; an empty text is laid out as one space. The
// line count is 1 + the number of line breaks.
LaidOutText layoutText(const GlyphTable& font, std::u16string_view text, std::int32_t wrapWidth);
// The same, kept to the first lineLimit lines (at least one): the break that would open the next ends the text,
// and nothing past it is laid out.
LaidOutText layoutText(const GlyphTable& font, std::u16string_view text, std::int32_t wrapWidth,
                       std::int32_t lineLimit);

// Laid out as layoutText does without wrapping, and kept to a box of width pixels and lineLimit lines from the
// text's start: of each line the glyphs that start within the width, of the lines the first lineLimit. A glyph
// that moves the pen by no whole pixel counts as one, so a line never holds more glyphs than the width has
// pixels. The glyphs kept grow with the box, whatever the text's length; the work, with the characters of the
// lines kept (a line's characters past the width are walked over, not laid out).
GlyphCodes layoutWithin(const GlyphTable& font, std::u16string_view text, std::int32_t width, std::int32_t lineLimit);

// Of glyphs laid out by layoutText, how many such a box keeps from their start by layoutWithin's rule, the line
// breaks between the lines kept counted with them. The work is with the glyphs of the lines kept.
std::size_t glyphsWithin(const GlyphTable& font, const GlyphCodes& glyphs, std::int32_t width, std::int32_t lineLimit);

}  // namespace yeb
