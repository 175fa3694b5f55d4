/*
 * Turns window texts into glyph codes, measured with the first font of the game data. layoutLine
 * and layoutWrapped lay out a whole text and keep nothing, while showLine stores the text and the
 * screen size beside the glyphs it cuts to that screen. relayoutShownLines later compares the
 * stored size with the view's and repeats the cut from the stored text.
 */
#include "interface/window_text.h"

#include <algorithm>
#include <utility>

#include "render/text/glyph_layout.h"

namespace yeb {

// The empty table is static so that the returned reference stays valid after the call.
const GlyphTable& windowFont(const GameData& data) {
    static const GlyphTable noFont{};
    return data.glyphTables.empty() ? noFont : data.glyphTables.front();
}

GlyphCodes layoutLine(const GameData& data, std::u16string_view text) {
    return layoutText(windowFont(data), text, 0).glyphs;
}

namespace {

// The lines a screen shows of a text from its start: those that begin within its height.
std::int32_t screenLines(const View& view) {
    // The division drops a part line at the bottom, so one is added: a height of two and a half
    // cells gives 3 lines.
    return view.screenHeight / CellSize + 1;
}

// The text must already be in from; the size noted here is what relayout compares later.
GlyphCodes layoutForView(const GameData& data, const View& view, ScreenBoundText& from) {
    from.screenWidth = view.screenWidth;
    from.screenHeight = view.screenHeight;
    return layoutWithin(windowFont(data), *from.text, view.screenWidth, screenLines(view));
}

// Glyphs is a window's or an entry's.
template <typename Glyphs>
void show(const GameData& data, const View& view, Glyphs& glyphs, ScreenBoundText& from, std::u16string text) {
    from.text = std::move(text);
    glyphs = layoutForView(data, view, from);
}

template <typename Glyphs>
void relayout(const GameData& data, const View& view, Glyphs& glyphs, ScreenBoundText& from) {
    // Glyphs without a stored text are left as they are, since there is nothing to lay out again.
    if (!from.text || (from.screenWidth == view.screenWidth && from.screenHeight == view.screenHeight)) return;
    glyphs = layoutForView(data, view, from);
}

}  // namespace

void showLine(const GameData& data, const View& view, InterfaceWindow& window, std::u16string text) {
    show(data, view, window.glyphs, window.glyphsFrom, std::move(text));
}

void showLine(const GameData& data, const View& view, ListItem& entry, std::u16string text) {
    show(data, view, entry.glyphs, entry.glyphsFrom, std::move(text));
}

void relayoutShownLines(const GameData& data, const View& view, InterfaceWindows& windows) {
    for (InterfaceWindow& window : windows.windows) {
        relayout(data, view, window.glyphs, window.glyphsFrom);
        for (ListItem& entry : window.items) relayout(data, view, entry.glyphs, entry.glyphsFrom);
    }
}

// Rows of 0 or less set no limit of their own; with 16 screen lines, 4 rows give 4 lines and 40
// rows give 16.
std::size_t glyphsInSight(const GameData& data, const View& view, const GlyphCodes& glyphs, std::int32_t rows) {
    const std::int32_t lines = rows > 0 ? std::min(rows, screenLines(view)) : screenLines(view);
    return glyphsWithin(windowFont(data), glyphs, view.screenWidth, lines);
}

LaidOutText layoutWrapped(const GameData& data, std::u16string_view text, std::int32_t wrapWidth) {
    return layoutText(windowFont(data), text, wrapWidth);
}

}  // namespace yeb
