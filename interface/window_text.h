#pragma once
// Texts of the windows laid out in font 0: a game without fonts lays them out with no widths, so a window
// never reads outside the font tables.
#include <cstdint>
#include <string_view>

#include "game/game_data.h"
#include "game/map.h"
#include "game/view.h"

namespace yeb {

// One line, never wrapped.
GlyphCodes layoutLine(const GameData& data, std::u16string_view text);
// A text a menu shows as one line (each "¶" starts another) that may be as long as a script makes it: only
// what a screen can show of it from its start, the glyphs within the screen's width of the lines within its
// height.
GlyphCodes layoutShownLine(const GameData& data, std::u16string_view text, const View& view);
// Wrapped at wrapWidth pixels (0 never wraps).
LaidOutText layoutWrapped(const GameData& data, std::u16string_view text, std::int32_t wrapWidth);
// The font the windows draw in; a table with no widths when the game has no font.
const GlyphTable& windowFont(const GameData& data);

}  // namespace yeb
