#pragma once
// The drawing's services for tests: each does what the test set, or nothing. The hud is not loaded, no
// window or portrait is drawn, and the sway's draw is 0.5 (upright) unless the test chose otherwise.
#include <cstdint>
#include <functional>
#include <string_view>

#include "render/frame/frame_context.h"

namespace yeb::test {

class RecordingFrame final : public FrameServices {
  public:
    std::function<void(std::u16string_view name)> onLoadInterfaceMap;
    std::function<void()> onDrawInterfaceWindows;
    std::function<float()> sway;
    std::function<void(std::int32_t map, std::int32_t character, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, std::int32_t colour)>
        onPortrait;

    void loadInterfaceMap(std::u16string_view name) override {
        if (onLoadInterfaceMap) onLoadInterfaceMap(name);
    }
    void drawInterfaceWindows() override {
        if (onDrawInterfaceWindows) onDrawInterfaceWindows();
    }
    float drawSway() override { return sway ? sway() : 0.5f; }
    void drawCharacterPortrait(std::int32_t map, std::int32_t character, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height, std::int32_t colour) override {
        if (onPortrait) onPortrait(map, character, x, y, width, height, colour);
    }
};

}  // namespace yeb::test
