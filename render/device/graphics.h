#pragma once
// The graphics objects of a run and the operations that create, list, reset and release them. The root object
// is SDL's video subsystem, the graphics system a GraphicsSystem (SDL's, or a table in tests), the utility
// object only a flag: texture creation needs nothing beyond the device.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/message_box.h"
#include "platform/graphics_device.h"
#include "platform/graphics_system.h"
#include "platform/window.h"
#include "render/primitives/vertices.h"

namespace yeb {

// The settings that choose the adapter and device type (1 hardware, 2 reference rasteriser).
struct RenderSettings {
    std::int32_t renderAdapter = 0;
    std::int32_t renderDeviceType = 1;
};

struct DirectionStep {
    std::int32_t dx = 0, dy = 0;
    bool operator==(const DirectionStep&) const = default;
};
// One unit step per path direction, 0 west, then clockwise on the screen in eighths of a turn.
using DirectionSteps = std::array<DirectionStep, 8>;

struct Graphics {
    bool videoStarted = false;
    std::unique_ptr<GraphicsSystem> system;
    std::unique_ptr<GraphicsDevice> device;
    bool screenVerticesReady = false;
    PresentParameters presentParams;
    DisplayMode desktopMode;
    DeviceCaps deviceCaps;
    std::vector<DisplayMode> displayModes;
    std::vector<AdapterIdentifier> adapters;
    std::int32_t vertexFormat = 0;
    DirectionSteps directionSteps{};
    ScreenVertices screenVertices{};
    WorldVertices worldVertices{};
};

// Each returns 0 or the number of the error that stopped it.
int startVideo(Graphics& graphics);
void stopVideo(Graphics& graphics);
int openGraphicsSystem(Graphics& graphics);
void closeGraphicsSystem(Graphics& graphics);

// Fill the lists from the graphics system; an empty answer leaves the list as it was. Errors reach the caller.
void enumAdapters(Graphics& graphics);
void enumDisplayModes(Graphics& graphics, int adapter);

void prepareScreenVertices(Graphics& graphics);
void releaseScreenVertices(Graphics& graphics);

// The device a game asks for. Format 0 asks for a windowed device of the window's client size (the size,
// refresh rate and back buffers then go unread); a full-screen format takes them all.
struct DeviceRequest {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t format = 0;
    std::int32_t refreshRate = 0;
    std::int32_t backBufferCount = 0;
    std::int32_t depthFormat = static_cast<std::int32_t>(fmt::D24S8);  // where the fallback chain starts; 0: none
};

// The depth format is the first of the fallback chain, entered at the request's depth format, that the
// adapter accepts; none shows "Could not create depth buffer." and the device goes on without one. Returns 0,
// err::InvalidDevice for a windowed device on a palettised desktop, or the number of the call that failed (the
// device then stays as it was).
int createDevice(Graphics& graphics, const RenderSettings& settings, Window& window, const DeviceRequest& request,
                 MessageBoxes& boxes);
void releaseDevice(Graphics& graphics);

void setWorldIdentity(GraphicsDevice& device);
// The left-handed look-at view transform.
void setViewLookAt(GraphicsDevice& device, float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ,
                   float upX, float upY, float upZ);

// Leaves the cursor shown or hidden whatever earlier calls did, calling the counter at least once.
void showCursor(Cursor& cursor, bool visible);
// Keeps the window's place and size.
void setTopmost(Window& window, bool topmost);

// Entry i of each channel: round(i * scale + offset), halves to even, clamped to 0..65535.
GammaRamp buildGammaRamp(float redScale, std::int16_t redOffset, float greenScale, std::int16_t greenOffset,
                         float blueScale, std::int16_t blueOffset);

// Begins a scene, so that no frame leaves the device inside one: a frame that leaves without ending its scene
// (by an error, or on a lost device) is dropped. The guard never draws, so it cannot raise while an error passes.
class SceneScope {
  public:
    explicit SceneScope(GraphicsDevice& device) : device_(device) { device_.beginScene(); }
    ~SceneScope() {
        if (device_.inScene()) device_.dropScene();
    }
    SceneScope(const SceneScope&) = delete;
    SceneScope& operator=(const SceneScope&) = delete;

  private:
    GraphicsDevice& device_;
};

}  // namespace yeb
