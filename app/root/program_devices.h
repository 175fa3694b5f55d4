#pragma once
// The game window's devices in the program: the player's controls mapped onto the SDL input and acquired, the
// screen quads' vertices made, the window sized and centred on the chosen display (or made topmost for full
// screen), the graphics device created at the window's or the full-screen size, the gamma ramp set.
#include <memory>

#include "app/platforms/sdl_frame_host.h"
#include "app/shell/device_startup.h"
#include "app/shell/frame_loop.h"
#include "platform/input/action_map.h"
#include "platform/input/sdl_input.h"
#include "render/device/graphics.h"

namespace yeb {

struct ProgramDeviceParts {
    SdlInput& input;
    InputDevices& devices;
    Graphics& graphics;
    // Made once the graphics system runs, before the devices start.
    std::unique_ptr<Window>& window;
    std::unique_ptr<SdlFrameHost>& host;
    DisplayConfig& display;
    const View& view;
    const RenderSettings& render;  // the display adapter and the device type
    MessageBoxes& boxes;
};

class ProgramDevices final : public DeviceStartup {
  public:
    explicit ProgramDevices(ProgramDeviceParts parts) : parts_(parts) {}

    void buildActionMap() override;
    float acquireInputDevices() override;
    void prepareScreenVertices() override;
    void placeWindow() override;
    std::int32_t createDevice() override;
    void setGammaRamp(const GammaRamp& ramp) override;

  private:
    bool windowed() const { return parts_.display.windowed != 0; }

    ProgramDeviceParts parts_;
};

}  // namespace yeb
