#pragma once
// Texts of the windows laid out in font 0: a game without fonts lays them out with no widths, so a window
// never reads outside the font tables.
#include <cstdint>
#include <string_view>

#include "game/game_data.h"
#include "game/map.h"

namespace yeb {

// One line, never wrapped.
GlyphCodes layoutLine(const GameData& data, std::u16string_view text);
// Wrapped at wrapWidth pixels (0 never wraps).
LaidOutText layoutWrapped(const GameData& data, std::u16string_view text, std::int32_t wrapWidth);
// The font the windows draw in; a table with no widths when the game has no font.
const GlyphTable& windowFont(const GameData& data);

}  // namespace yeb
