/*
 * Builds a font from a callback giving each glyph's width and colour: the painted sheet and its
 * metrics pass through the file writer and reader before any texture is made.
 */
#include "font_fixture.h"

#include <algorithm>

#include "render/device/texture_loading.h"
#include "support/data_file_writer.h"
#include "support/screenshot.h"

namespace yeb::test {

FontFile makeTestFont(GraphicsDevice* device, const std::function<GlyphLook(int glyph)>& look, int heightPixels) {
    Image picture(256, 256, 0xFFFF00FFu);
    FontSpec plan;
    for (int g = 0; g < 224; ++g) {
        const GlyphLook glyph = look(g);
        const int x = GlyphCell * (g % 16), y = GlyphCell * (g / 16);
        // Rounds a fractional width up, 7.5 to 8 while 8.0 stays 8, and keeps the paint inside the
        // cell.
        const int painted = std::min(static_cast<int>(glyph.widthPixels + 0.99f), GlyphCell);
        fillRect(picture, x, y, x + painted, y + GlyphCell, glyph.colour);
        // Left, top, width and height are fractions of the 256-pixel sheet: glyph 17, at (16, 16),
        // gets 0.0625 for both left and top.
        plan.glyphs[0][static_cast<std::size_t>(g)] = static_cast<float>(x) / 256.0f;
        plan.glyphs[1][static_cast<std::size_t>(g)] = static_cast<float>(y) / 256.0f;
        plan.glyphs[2][static_cast<std::size_t>(g)] = glyph.widthPixels / 256.0f;
        plan.glyphs[3][static_cast<std::size_t>(g)] = static_cast<float>(heightPixels) / 256.0f;
    }
    plan.image = bmpBytes(picture);
    FontFile file = readFontFile(writeFontFile(plan), u"0.yfo");
    if (device != nullptr) {
        file.glyphs.texture = loadTextureFromBytes(*device, file.font.image, 0, 0, ColourKeyMagenta, 0);
    }
    return file;
}

FontFile numberedFont(GraphicsDevice* device) {
    return makeTestFont(device, [](int g) { return GlyphLook{8.0f, cellColour(g)}; });
}

}  // namespace yeb::test
