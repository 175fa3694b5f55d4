/*
 * Declares the painter that turns the abstract window drawing calls into device drawing, so that
 * code holding a WindowPainter needs no knowledge of the device.
 */
#pragma once
// The window painter of the program: the game's window skin and font 0 drawn through the device.
#include "game/game_data.h"
#include "interface/window_painter.h"
#include "render/device/graphics.h"

namespace yeb {

class DevicePainter final : public WindowPainter {
  public:
    DevicePainter(Graphics& graphics, const GameData& data);

    void setSkin() override;
    void quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
              std::uint32_t colour) override;
    void sprite(const TextureRef& texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                std::uint32_t colour, std::uint32_t specular) override;
    void smoothIcons(bool linear) override;
    void text(const TextRun& run) override;
    void textTail(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours,
                  std::int32_t maxWidth) override;
    void textRight(const GlyphCodes& glyphs, std::int32_t x, std::int32_t y, const TextColours& colours) override;

  private:
    // Both are references, not copies: the graphics and the game data must outlive the painter,
    // and changes to them show in the next call.
    Graphics& graphics_;
    const GameData& data_;
};

}  // namespace yeb
