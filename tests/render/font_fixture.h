#pragma once
// Fonts for the text tests, written as font files and read back: glyph g sits in a 16 x 16 cell at
// (16 (g mod 16), 16 (g div 16)) of the picture, painted in one colour over its width, magenta beside it.
#include <cstdint>
#include <functional>

#include "game/font_sound_files.h"
#include "platform/graphics_device.h"

namespace yeb::test {

inline constexpr int GlyphCell = 16;

struct GlyphLook {
    float widthPixels = 8.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
};

// The texture is made when a device is given.
FontFile makeTestFont(GraphicsDevice* device, const std::function<GlyphLook(int glyph)>& look,
                      int heightPixels = GlyphCell);

// Every glyph 8 pixels wide in its own numbered colour.
FontFile numberedFont(GraphicsDevice* device);

}  // namespace yeb::test
