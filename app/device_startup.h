#pragma once
// The devices of the game window for one game: the input devices mapped and acquired (the player may retry),
// the keyboard, the window placed, the graphics device created, the identity gamma set.
#include <cstdint>
#include <functional>

#include "base/message_box.h"
#include "platform/graphics_types.h"

namespace yeb {

struct DeviceStartup {
    explicit DeviceStartup(MessageBoxes& boxes, bool windowed = true) : boxes(boxes), windowed(windowed) {}

    MessageBoxes& boxes;
    bool windowed = true;
    std::function<void()> buildActionMap;
    std::function<float()> acquireInputDevices;  // the fraction registered
    std::function<void()> prepareScreenVertices;
    // Windowed: the client area made screenWidth x screenHeight and the window centred. Full screen: topmost.
    std::function<void()> placeWindow;
    // 0 or the number of the error that stopped the device.
    std::function<std::int32_t()> createDevice;
    std::function<void(const GammaRamp&)> setGammaRamp;
};

// False when the player gave up on the input devices or the graphics device could not be made.
bool initDevices(const DeviceStartup& startup);

}  // namespace yeb
