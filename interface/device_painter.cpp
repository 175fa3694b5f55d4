/*
 * Carries out the window painter's calls by passing them to the drawing functions with the
 * graphics and game data it was built with. The skin texture and the font are looked up at each
 * call, so nothing drawn depends on a copy kept here.
 */
#include "interface/device_painter.h"

#include "interface/window_text.h"
#include "render/primitives/quads.h"

namespace yeb {

namespace {
// Pixels per text line, the same 32 as a window cell.
constexpr std::int32_t RowHeight = 32;
}

DevicePainter::DevicePainter(Graphics& graphics, const GameData& data) : graphics_(graphics), data_(data) {}

void DevicePainter::setSkin() {
    graphics_.device->setTexture(0, data_.textures.systemTextures[0]);
}

void DevicePainter::quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                         std::uint32_t colour) {
    // Takes no texture, unlike sprite, so setSkin has to be called before the quads that show the
    // skin.
    drawQuad(graphics_, x, y, w, h, u0, v0, u1, v1, colour, 0);
}

void DevicePainter::sprite(const TextureRef& texture, float x, float y, float w, float h, float u0, float v0, float u1,
                           float v1, std::uint32_t colour, std::uint32_t specular) {
    drawSprite(graphics_, texture, x, y, w, h, u0, v0, u1, v1, colour, specular);
}

void DevicePainter::smoothIcons(bool linear) {
    // Changes the device's state for stage 0 and does not put it back; the caller switches it off
    // again.
    graphics_.device->setTextureStageState(0, TextureStageState::MinFilter,
                                           linear ? tss::FilterLinear : tss::FilterPoint);
}

void DevicePainter::text(const TextRun& run) {
    TextBlockRange range{run.first, run.last};
    // glyphs is followed without a check, so a run must point to some.
    drawTextBlock(graphics_, windowFont(data_), *run.glyphs, range, run.x, run.y, run.colours,
                  TextBlockLines{RowHeight, run.firstLine, run.lineCount});
}

void DevicePainter::textTail(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours,
                             std::int32_t maxWidth) {
    drawGlyphsTail(graphics_, windowFont(data_), glyphs, x, y, colours, maxWidth);
}

void DevicePainter::textRight(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours) {
    drawGlyphsRight(graphics_, windowFont(data_), glyphs, x, y, colours, RowHeight);
}

}  // namespace yeb
