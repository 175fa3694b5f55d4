/*
 * Answers questions about displays, modes, formats and capabilities from SDL, and creates the
 * graphics device on a window. An adapter is an SDL display index. Most calls pass it through
 * checkAdapter, which raises InvalidCall when it is out of range, while checkDeviceFormat returns
 * its errors as codes. SDL's modes become DisplayMode values through fromSdl and
 * surfaceFormatNumber. Hardware is the one device type accepted.
 */
#include "platform/graphics_system.h"

#include <SDL2/SDL.h>

#include "base/error.h"
#include "platform/window.h"

namespace yeb {

namespace {

// Largest texture side every OpenGL 3.3 driver we run on offers; the device reports its own once it exists.
constexpr std::uint32_t ReportedMaxTextureSize = 8192;

void checkAdapter(int adapter) {
    // SDL returns a negative count on failure, and then every index is refused.
    if (adapter < 0 || adapter >= SDL_GetNumVideoDisplays()) raise(err::InvalidCall);
}

DisplayMode fromSdl(const SDL_DisplayMode& mode) {
    return {static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
            static_cast<std::uint32_t>(mode.refresh_rate), surfaceFormatNumber(mode.format)};
}

}  // namespace

// Exact matches come first; other formats are judged by their bit count alone.
std::uint32_t surfaceFormatNumber(std::uint32_t sdlPixelFormat) {
    switch (sdlPixelFormat) {
        case SDL_PIXELFORMAT_ARGB8888:
            return fmt::A8R8G8B8;
        // SDL counts 24 bits for this format although its pixels take four bytes, so the fallback
        // below would wrongly make it R8G8B8.
        case SDL_PIXELFORMAT_RGB888:
            return fmt::X8R8G8B8;
        case SDL_PIXELFORMAT_RGB24:
            return fmt::R8G8B8;
        case SDL_PIXELFORMAT_RGB565:
            return fmt::R5G6B5;
        case SDL_PIXELFORMAT_RGB555:
            return fmt::X1R5G5B5;
        case SDL_PIXELFORMAT_ARGB1555:
            return fmt::A1R5G5B5;
        case SDL_PIXELFORMAT_INDEX8:
            return fmt::P8;
        default:
            break;
    }
    // The nearest format of the same depth, ignoring channel order: ABGR8888 has 32 bits and
    // becomes X8R8G8B8. A depth not listed, such as 12, gives Unknown.
    switch (SDL_BITSPERPIXEL(sdlPixelFormat)) {
        case 32:
            return fmt::X8R8G8B8;
        case 24:
            return fmt::R8G8B8;
        case 16:
            return fmt::R5G6B5;
        case 15:
            return fmt::X1R5G5B5;
        case 8:
            return fmt::P8;
        default:
            return fmt::Unknown;
    }
}

int SdlGraphicsSystem::adapterCount() {
    return std::max(0, SDL_GetNumVideoDisplays());
}

AdapterIdentifier SdlGraphicsSystem::adapterIdentifier(int adapter) {
    checkAdapter(adapter);
    AdapterIdentifier id;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* name = SDL_GetDisplayName(adapter);
    // SDL may return null for either name, which a string must not be built from.
    id.driver = driver ? driver : "";
    id.description = name ? name : "";
    return id;
}

int SdlGraphicsSystem::adapterModeCount(int adapter) {
    checkAdapter(adapter);
    return std::max(0, SDL_GetNumDisplayModes(adapter));
}

DisplayMode SdlGraphicsSystem::adapterMode(int adapter, int mode) {
    checkAdapter(adapter);
    SDL_DisplayMode m{};
    // The mode index is not checked beforehand; SDL refuses a bad one and that becomes
    // InvalidCall.
    if (SDL_GetDisplayMode(adapter, mode, &m) != 0) raise(err::InvalidCall);
    return fromSdl(m);
}

DisplayMode SdlGraphicsSystem::adapterDisplayMode(int adapter) {
    checkAdapter(adapter);
    SDL_DisplayMode m{};
    // The desktop's mode, which stays the same while a full-screen window has switched the display
    // to another.
    if (SDL_GetDesktopDisplayMode(adapter, &m) != 0) raise(err::InvalidCall);
    return fromSdl(m);
}

std::int32_t SdlGraphicsSystem::checkDeviceFormat(int adapter, DeviceType type, std::uint32_t, std::uint32_t usage,
                                                  std::uint32_t, std::uint32_t checkFormat) {
    if (adapter < 0 || adapter >= SDL_GetNumVideoDisplays()) return err::InvalidCall;
    if (type != DeviceType::Hardware) return err::NotAvailable;
    if (usage == UsageDepthStencil) {
        const DepthStencilBits bits = depthStencilBits(checkFormat);
        // A format without depth bits is refused. 24 depth bits with 8 of stencil pass; 32 depth
        // bits do not. Any other usage is accepted below without looking at the format.
        return bits.depth > 0 && bits.depth <= 24 && bits.stencil <= 8 ? 0 : err::NotAvailable;
    }
    return 0;
}

DeviceCaps SdlGraphicsSystem::deviceCaps(int adapter, DeviceType type) {
    checkAdapter(adapter);
    if (type != DeviceType::Hardware) raise(err::NotAvailable);
    DeviceCaps caps;
    caps.devCaps = DeviceCaps::HwTransformAndLight;
    // A fixed figure, so the capabilities can be asked for before a device exists.
    caps.maxTextureWidth = caps.maxTextureHeight = ReportedMaxTextureSize;
    return caps;
}

std::unique_ptr<GraphicsDevice> SdlGraphicsSystem::createDevice(int adapter, DeviceType type, Window& window,
                                                                std::uint32_t, const PresentParameters& params) {
    checkAdapter(adapter);
    if (type != DeviceType::Hardware) raise(err::NotAvailable);
    // A full-screen device takes the display its window is on: the window goes to the chosen one first.
    if (SDL_GetWindowDisplayIndex(window.sdl()) != adapter) {
        SDL_SetWindowPosition(window.sdl(), SDL_WINDOWPOS_CENTERED_DISPLAY(adapter),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(adapter));
    }
    return std::make_unique<GraphicsDevice>(window, params);
}

}  // namespace yeb
