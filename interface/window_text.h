#pragma once
// Texts of the windows laid out in font 0: a game without fonts lays them out with no widths, so a window
// never reads outside the font tables.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/game_data.h"
#include "game/interface_windows.h"
#include "game/map.h"
#include "game/view.h"

namespace yeb {

// One line, never wrapped.
GlyphCodes layoutLine(const GameData& data, std::u16string_view text);
// A text a menu shows as one line (each "¶" starts another) that may be as long as a script makes it, laid out
// into a window or a list entry: only what the view's screen can show of it from its start, the glyphs within
// the screen's width of the lines within its height. The window or entry keeps the text, so that
// relayoutShownLines lays it out again for a screen of another size. A window that shows such texts has all
// its texts set here, short ones too, so that laying out again never brings back one it no longer shows.
void showLine(const GameData& data, const View& view, InterfaceWindow& window, std::u16string text);
void showLine(const GameData& data, const View& view, ListItem& entry, std::u16string text);
// Lays the shown lines of every window and list entry laid out for a screen of another size out again for the
// view's: a text cut on a small screen shows whole once the screen has grown. The others cost a comparison.
void relayoutShownLines(const GameData& data, const View& view, InterfaceWindows& windows);
// How many of a window's laid-out glyphs the view's screen shows from their start, as showLine keeps a text: of
// the lines within the screen's height, and within rows when it is above 0, the glyphs within its width, with
// the line breaks between them.
std::size_t glyphsInSight(const GameData& data, const View& view, const GlyphCodes& glyphs, std::int32_t rows);
// Wrapped at wrapWidth pixels (0 never wraps).
LaidOutText layoutWrapped(const GameData& data, std::u16string_view text, std::int32_t wrapWidth);
// The font the windows draw in; a table with no widths when the game has no font.
const GlyphTable& windowFont(const GameData& data);

}  // namespace yeb
