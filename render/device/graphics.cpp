/*
 * Brings up the video layer, the graphics system and the device in that order, the later two steps
 * refusing with err::ObjectNotSet when the one before is missing; the caller's Graphics holds the
 * state they share. Tear-down runs the other way: stopVideo touches neither device nor system, so
 * closeGraphicsSystem belongs before it. The enum functions copy what the system reports into
 * lists, and the remaining helpers set transforms, the cursor, the window's layer and gamma
 * values.
 */
#include "render/device/graphics.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>

#include "base/error.h"
#include "base/geometry.h"
#include "platform/video_subsystem.h"

namespace yeb {

namespace {

// Order matters: chooseDepthFormat enters at the requested format and only moves right, so a
// request for D15S1 can fall back to D16 but never to D24S8.
constexpr std::uint32_t DepthChain[] = {fmt::D24S8, fmt::D24X4S4, fmt::D15S1, fmt::D16};

// Rounding the cosine and sine makes diagonals full steps: i = 0 is -180 degrees, giving (-1, 0);
// i = 1 is -135 degrees, where both are about -0.707 and round to (-1, -1).
DirectionSteps buildDirectionSteps() {
    const float eighthTurn = FullTurn / 8;
    DirectionSteps steps;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * eighthTurn - HalfTurn;
        steps[static_cast<size_t>(i)] = {static_cast<std::int32_t>(std::lrint(std::cos(angle))),
                                         static_cast<std::int32_t>(std::lrint(std::sin(angle)))};
    }
    return steps;
}

// The depth-stencil format for the device: the given one, else the chain's later formats in order.
std::uint32_t chooseDepthFormat(GraphicsSystem& system, const RenderSettings& settings, std::uint32_t backBufferFormat,
                                std::uint32_t depthFormat) {
    std::uint32_t candidate = depthFormat;
    for (;;) {
        if (system.checkDeviceFormat(settings.renderAdapter, static_cast<DeviceType>(settings.renderDeviceType),
                                     backBufferFormat, UsageDepthStencil, ResourceSurface, candidate) == 0)
            return candidate;
        // A refused format that is not in the chain has no successor, so it ends the search just
        // as the last entry does; 0 means no depth buffer.
        const auto* at = std::find(std::begin(DepthChain), std::end(DepthChain), candidate);
        if (at == std::end(DepthChain) || at + 1 == std::end(DepthChain)) return 0;
        candidate = *(at + 1);
    }
}

}  // namespace

int startVideo(Graphics& graphics) {
    // Filled before the step that can fail, so the table is ready even when video is not
    // available.
    graphics.directionSteps = buildDirectionSteps();
    if (!startVideoSubsystem()) return err::NotAvailable;
    graphics.videoStarted = true;
    return 0;
}

void stopVideo(Graphics& graphics) {
    // SDL counts starts, so the flag keeps a stop without a successful start, or a second stop,
    // from taking away someone else's.
    if (graphics.videoStarted) stopVideoSubsystem();
    graphics.videoStarted = false;
}

int openGraphicsSystem(Graphics& graphics) {
    if (!graphics.videoStarted) return err::ObjectNotSet;
    graphics.system = std::make_unique<SdlGraphicsSystem>();
    return 0;
}

void closeGraphicsSystem(Graphics& graphics) {
    // The device goes first because the system created it.
    graphics.device.reset();
    graphics.system.reset();
}

void enumAdapters(Graphics& graphics) {
    if (!graphics.system) raise(err::ObjectNotSet);
    const int count = graphics.system->adapterCount();
    if (count == 0) return;
    // Collected in a local list, so an error partway through leaves the earlier list whole.
    std::vector<AdapterIdentifier> adapters;
    for (int i = 0; i < count; ++i) adapters.push_back(graphics.system->adapterIdentifier(i));
    graphics.adapters = std::move(adapters);
}

void enumDisplayModes(Graphics& graphics, int adapter) {
    if (!graphics.system) raise(err::ObjectNotSet);
    const int count = graphics.system->adapterModeCount(adapter);
    if (count == 0) return;
    std::vector<DisplayMode> modes;
    for (int i = 0; i < count; ++i) modes.push_back(graphics.system->adapterMode(adapter, i));
    graphics.displayModes = std::move(modes);
}

void prepareScreenVertices(Graphics& graphics) {
    graphics.screenVerticesReady = true;
    for (ScreenVertex& v : graphics.screenVertices) v.rhw = 1.0f;
}

void releaseScreenVertices(Graphics& graphics) {
    // Only the flag is cleared; the vertices keep their contents.
    graphics.screenVerticesReady = false;
}

int createDevice(Graphics& graphics, const RenderSettings& settings, Window& window, const DeviceRequest& request,
                 MessageBoxes& boxes) {
    // The names bind by position to DeviceRequest's fields, all of one type, so reordering the
    // fields would swap values without a compile error.
    const auto [width, height, format, refreshRate, backBufferCount, depthFormat] = request;
    if (!graphics.system) return err::ObjectNotSet;
    GraphicsSystem& system = *graphics.system;
    const auto type = static_cast<DeviceType>(settings.renderDeviceType);
    try {
        graphics.desktopMode = system.adapterDisplayMode(settings.renderAdapter);
        PresentParameters& params = graphics.presentParams;
        if (format == 0) {
            const std::uint32_t desktopFormat = graphics.desktopMode.format;
            // Returns before the present parameters are touched, though desktopMode has already
            // been updated.
            if (desktopFormat == fmt::P8 || desktopFormat == fmt::A8P8) return err::InvalidDevice;
            params.backBufferFormat = desktopFormat;
            params.swapEffect = static_cast<std::uint32_t>(SwapEffect::Flip);
            params.backBufferCount = 0;
            params.backBufferWidth = 0;
            params.backBufferHeight = 0;
            params.fullScreenRefreshRate = 0;
            params.windowed = 1;
        } else {
            params.swapEffect = static_cast<std::uint32_t>(SwapEffect::Flip);
            params.backBufferCount = static_cast<std::uint32_t>(backBufferCount);
            params.backBufferWidth = static_cast<std::uint32_t>(width);
            params.backBufferHeight = static_cast<std::uint32_t>(height);
            params.fullScreenRefreshRate = static_cast<std::uint32_t>(refreshRate);
            params.windowed = 0;
            params.backBufferFormat = static_cast<std::uint32_t>(format);
        }
        // The parameters persist between calls, so depth is switched off first; otherwise a
        // request without depth, or a failed search, would inherit the previous device's setting.
        params.enableAutoDepthStencil = 0;
        params.autoDepthStencilFormat = 0;
        if (depthFormat != 0) {
            const std::uint32_t chosen =
                chooseDepthFormat(system, settings, params.backBufferFormat, static_cast<std::uint32_t>(depthFormat));
            if (chosen != 0) {
                params.autoDepthStencilFormat = chosen;
                params.enableAutoDepthStencil = 1;
            } else {
                boxes.show({u"Could not create depth buffer.", u"Depth Buffer Warning", MessageIcon::Information,
                            MessageButtons::Ok});
            }
        }
        params.multiSampleType = 0;
        params.deviceWindow = reinterpret_cast<std::uintptr_t>(window.sdl());
        graphics.deviceCaps = system.deviceCaps(settings.renderAdapter, type);
        const std::uint32_t behaviour = (graphics.deviceCaps.devCaps & DeviceCaps::HwTransformAndLight)
                                            ? CreateHardwareVertexProcessing
                                            : CreateSoftwareVertexProcessing;
        std::unique_ptr<GraphicsDevice> created =
            system.createDevice(settings.renderAdapter, type, window, behaviour, params);
        // Done while the new device is still local: if this raises, the new device is destroyed
        // and the old one stays in place.
        if (graphics.vertexFormat != 0) created->setVertexShader(graphics.vertexFormat);
        graphics.device = std::move(created);
        return 0;
    } catch (const Error& e) {
        // Only Error becomes a return value. The present parameters, desktop mode and capabilities
        // may already describe the failed attempt.
        return e.number();
    }
}

void releaseDevice(Graphics& graphics) {
    graphics.device.reset();
}

void setWorldIdentity(GraphicsDevice& device) {
    device.setTransform(TransformState::World, Matrix(1.0f));
}

void setViewLookAt(GraphicsDevice& device, float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ,
                   float upX, float upY, float upZ) {
    // The eye must differ from the target and up must not be parallel to the view direction, or
    // glm normalises a zero vector and the matrix is unusable.
    device.setTransform(TransformState::View,
                        glm::lookAtLH(glm::vec3(eyeX, eyeY, eyeZ), glm::vec3(atX, atY, atZ), glm::vec3(upX, upY, upZ)));
}

void showCursor(Cursor& cursor, bool visible) {
    if (visible) {
        // The counter may be several steps away: from -3 this makes three calls, returning -2, -1
        // and 0. When the cursor already shows, one call still raises the counter.
        while (cursor.showCursor(true) < 0) {
        }
    } else {
        while (cursor.showCursor(false) >= 0) {
        }
    }
}

void setTopmost(Window& window, bool topmost) {
    window.setTopmost(topmost);
}

GammaRamp buildGammaRamp(float redScale, std::int16_t redOffset, float greenScale, std::int16_t greenOffset,
                         float blueScale, std::int16_t blueOffset) {
    auto fill = [](std::array<std::uint16_t, 256>& channel, float scale, std::int16_t offset) {
        for (int i = 0; i < 256; ++i) {
            const float v = static_cast<float>(i) * scale + static_cast<float>(offset);
            // Clamped before the cast, because converting an out-of-range float to a 16-bit
            // integer is undefined. With scale 1.5 and offset 0, entry 3 is 4.5 and becomes 4;
            // with scale 1 and offset -10, entry 5 is -5 and becomes 0.
            channel[static_cast<size_t>(i)] = static_cast<std::uint16_t>(std::clamp(std::nearbyint(v), 0.0f, 65535.0f));
        }
    };
    GammaRamp ramp;
    fill(ramp.red, redScale, redOffset);
    fill(ramp.green, greenScale, greenOffset);
    fill(ramp.blue, blueScale, blueOffset);
    return ramp;
}

}  // namespace yeb
