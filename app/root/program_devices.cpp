/*
 * Carries out the device steps of startup on parts owned elsewhere, choosing between windowed and
 * full screen from the display's current flag. The window and the host are reached through
 * references to their owning pointers, so both must be filled before a step uses them. Creating
 * the device also writes its results back for the rest of the program to read.
 */
#include "app/root/program_devices.h"

#include <SDL2/SDL.h>

#include "render/device/standing_states.h"

namespace yeb {

void ProgramDevices::buildActionMap() {
    // The yeb:: prefix is needed here and below: inside the class the bare name finds the member,
    // which hides the free function.
    yeb::buildActionMap(parts_.input, parts_.devices);
}

float ProgramDevices::acquireInputDevices() {
    return yeb::acquireInputDevices(parts_.devices, Foreground | NonExclusive);
}

void ProgramDevices::prepareScreenVertices() {
    yeb::prepareScreenVertices(parts_.graphics);
}

void ProgramDevices::placeWindow() {
    Window& window = *parts_.window;
    if (!windowed()) {
        setTopmost(window, true);
        // Full screen leaves size and position alone; the size goes into the device request
        // instead.
        return;
    }
    window.setClientSize(parts_.view.screenWidth, parts_.view.screenHeight);
    // The render adapter's number serves as SDL's display index, so the window is centred on that
    // display.
    const int display = parts_.render.renderAdapter;
    SDL_SetWindowPosition(window.sdl(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// Windowed, the device takes the window's own size and the desktop's format; full screen, the chosen mode.
std::int32_t ProgramDevices::createDevice() {
    DisplayConfig& display = parts_.display;
    const DeviceRequest request = windowed()
                                      ? DeviceRequest{}
                                      : DeviceRequest{.width = parts_.view.screenWidth,
                                                      .height = parts_.view.screenHeight,
                                                      .format = static_cast<std::int32_t>(display.screenFormat),
                                                      .refreshRate = static_cast<std::int32_t>(display.screenRefresh),
                                                      .backBufferCount = 1};
    const std::int32_t result =
        yeb::createDevice(parts_.graphics, parts_.render, *parts_.window, request, parts_.boxes);
    // These copies are made whatever the result, so a caller must check the returned value before
    // relying on them.
    display.presentParams = parts_.graphics.presentParams;
    display.desktopFormat = parts_.graphics.desktopMode.format;
    parts_.host->refreshClientSize();
    return result;
}

void ProgramDevices::setGammaRamp(const GammaRamp& ramp) {
    parts_.graphics.device->setGammaRamp(ramp);
}

}  // namespace yeb
