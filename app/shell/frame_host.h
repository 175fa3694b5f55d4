#pragma once
// What the frame loop asks of the game window and its graphics device: events, focus, size, the device's
// state and its reset. The SDL session implements it; tests script it.
#include <cstdint>

#include "platform/graphics_types.h"
#include "platform/input/sdl_input.h"

namespace yeb {

// The device test's answer once a lost device can be reset.
inline constexpr std::int32_t DeviceNotReset = static_cast<std::int32_t>(0x88760869u);

class FrameHost {
  public:
    virtual ~FrameHost() = default;
    // The window's pending events, at the head of a loop pass (typed characters, the close box).
    virtual void processPassEvents() = 0;
    // The same while waiting for a lost device.
    virtual void processEvents() = 0;
    virtual bool deviceExists() = 0;
    // 0 when the device can draw; DeviceNotReset when a lost device can be reset; anything else while lost.
    virtual std::int32_t testCooperativeLevel() = 0;
    // Raises an error when the device cannot take the parameters.
    virtual void resetDevice(const PresentParameters& params) = 0;
    // The game window is the one the user works with: focused and not minimised.
    virtual bool isForeground() = 0;
    virtual void clientSize(std::int32_t& width, std::int32_t& height) = 0;
    virtual void setTopmost(bool topmost) = 0;
    virtual void pollKeyboard(KeyStates& keys) = 0;
};

}  // namespace yeb
