#include "interface/window_text.h"

#include "render/text/glyph_layout.h"

namespace yeb {

const GlyphTable& windowFont(const GameData& data) {
    static const GlyphTable noFont{};
    return data.glyphTables.empty() ? noFont : data.glyphTables.front();
}

GlyphCodes layoutLine(const GameData& data, std::u16string_view text) {
    return layoutText(windowFont(data), text, 0).glyphs;
}

GlyphCodes layoutShownLine(const GameData& data, std::u16string_view text, const View& view) {
    return layoutWithin(windowFont(data), text, view.screenWidth, view.screenHeight / CellSize + 1);
}

LaidOutText layoutWrapped(const GameData& data, std::u16string_view text, std::int32_t wrapWidth) {
    return layoutText(windowFont(data), text, wrapWidth);
}

}  // namespace yeb
