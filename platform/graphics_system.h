#pragma once
// What the runtime asks of the graphics system before it has a device: adapters, display modes, formats,
// capabilities, and the device itself. SdlGraphicsSystem answers from SDL; tests inject their own tables.
// Calls that fail raise an error numbered by a device result code.
#include <cstdint>
#include <memory>

#include "platform/graphics_device.h"
#include "platform/graphics_types.h"

namespace yeb {

class Window;

inline constexpr std::uint32_t UsageDepthStencil = 2;
inline constexpr std::uint32_t ResourceSurface = 1;

class GraphicsSystem {
  public:
    virtual ~GraphicsSystem() = default;
    virtual int adapterCount() = 0;
    virtual AdapterIdentifier adapterIdentifier(int adapter) = 0;
    virtual int adapterModeCount(int adapter) = 0;
    virtual DisplayMode adapterMode(int adapter, int mode) = 0;
    virtual DisplayMode adapterDisplayMode(int adapter) = 0;
    // 0 when the device can use checkFormat for usage on a screen of adapterFormat, else a result code.
    virtual std::int32_t checkDeviceFormat(int adapter, DeviceType type, std::uint32_t adapterFormat,
                                           std::uint32_t usage, std::uint32_t resourceType,
                                           std::uint32_t checkFormat) = 0;
    virtual DeviceCaps deviceCaps(int adapter, DeviceType type) = 0;
    virtual std::unique_ptr<GraphicsDevice> createDevice(int adapter, DeviceType type, Window& window,
                                                         std::uint32_t behaviourFlags,
                                                         const PresentParameters& params) = 0;
};

// Adapters are SDL's displays. Only the hardware device type exists; the reference rasteriser is "not
// available". The depth-stencil buffer is 24-bit depth with 8-bit stencil, so every depth format that fits
// in it is accepted.
class SdlGraphicsSystem final : public GraphicsSystem {
  public:
    int adapterCount() override;
    AdapterIdentifier adapterIdentifier(int adapter) override;
    int adapterModeCount(int adapter) override;
    DisplayMode adapterMode(int adapter, int mode) override;
    DisplayMode adapterDisplayMode(int adapter) override;
    std::int32_t checkDeviceFormat(int adapter, DeviceType type, std::uint32_t adapterFormat, std::uint32_t usage,
                                   std::uint32_t resourceType, std::uint32_t checkFormat) override;
    DeviceCaps deviceCaps(int adapter, DeviceType type) override;
    std::unique_ptr<GraphicsDevice> createDevice(int adapter, DeviceType type, Window& window,
                                                 std::uint32_t behaviourFlags,
                                                 const PresentParameters& params) override;
};

// The stored format number of an SDL pixel format (settings files store these); unknown formats by their depth:
// 32 bits X8R8G8B8, 24 bits R8G8B8, 16 bits R5G6B5, 15 bits X1R5G5B5, 8 bits P8.
std::uint32_t surfaceFormatNumber(std::uint32_t sdlPixelFormat);

}  // namespace yeb
