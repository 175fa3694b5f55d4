#pragma once
// What the window drawing asks of the screen: the skin, skin quads, sprites, the icon filter and the three
// ways of drawing glyph codes. The program draws through the device; tests record the calls, so the reveal,
// the layout and the portrait layers are checked without a screen.
#include <cstdint>

#include "game/map.h"
#include "game/type_common.h"
#include "render/text/text_drawing.h"

namespace yeb {

struct TextRun {
    const GlyphCodes* glyphs = nullptr;
    std::int32_t first = 0;
    std::int32_t last = 0;  // the last glyph index drawn; the window code has kept it inside the visible lines
    std::int32_t x = 0;
    std::int32_t y = 0;
    TextColours colours;
    std::int32_t firstLine = 0;  // lines before it are passed, not drawn
    std::int32_t lineCount = 0;  // 0 or less: every line from firstLine
};

class WindowPainter {
  public:
    virtual ~WindowPainter() = default;
    // The window skin on stage 0 (text and icons change it).
    virtual void setSkin() = 0;
    // A quad of the texture set last.
    virtual void quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                      std::uint32_t colour) = 0;
    virtual void sprite(const TextureRef& texture, float x, float y, float w, float h, float u0, float v0, float u1,
                        float v1, std::uint32_t colour, std::uint32_t specular) = 0;
    // Linear minification while an icon is drawn, point filtering again after.
    virtual void smoothIcons(bool linear) = 0;
    virtual void text(const TextRun& run) = 0;
    // One line: the tail that fits maxWidth from x.
    virtual void textTail(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours,
                          std::int32_t maxWidth) = 0;
    // One line ending at x.
    virtual void textRight(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours) = 0;
};

}  // namespace yeb
