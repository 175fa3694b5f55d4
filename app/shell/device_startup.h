#pragma once
// The devices of the game window for one game: the input devices mapped and acquired (the player may retry),
// the window placed, the graphics device created, the identity gamma set. The program implements the steps
// once (app/root/program_devices.h); tests with fakes.
#include <cstdint>

#include "base/message_box.h"
#include "platform/graphics_types.h"

namespace yeb {

class DeviceStartup {
  public:
    virtual void buildActionMap() = 0;
    virtual float acquireInputDevices() = 0;  // the fraction registered
    virtual void prepareScreenVertices() = 0;
    // Windowed: the client area made screenWidth x screenHeight and the window centred. Full screen: topmost.
    virtual void placeWindow() = 0;
    // 0 or the number of the error that stopped the device.
    virtual std::int32_t createDevice() = 0;
    virtual void setGammaRamp(const GammaRamp& ramp) = 0;

  protected:
    ~DeviceStartup() = default;
};

// False when the player gave up on the input devices or the graphics device could not be made; the boxes say
// why, naming the mode (windowed or full screen) the device failed in.
bool initDevices(DeviceStartup& startup, MessageBoxes& boxes, bool windowed);

}  // namespace yeb
