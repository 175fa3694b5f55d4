#include "app/platforms/sdl_frame_host.h"

#include <SDL2/SDL.h>

#include "platform/termination.h"

namespace yeb {

SdlFrameHost::SdlFrameHost(Parts parts) : parts_(parts) {
    refreshClientSize();
}

void SdlFrameHost::refreshClientSize() {
    int width = 0;
    int height = 0;
    parts_.window.clientSize(width, height);
    width_ = width;
    height_ = height;
}

void SdlFrameHost::processPassEvents() {
    parts_.passes.beforePass(pass_++);
    pumpEvents();
}

void SdlFrameHost::processEvents() {
    // While a lost device is awaited the loop runs no passes, only this: a run whose input is scripted by pass
    // counts each wait as one, or the events that bring the device back (and the run's end) would never come.
    parts_.passes.beforePass(pass_++);
    pumpEvents();
}

void SdlFrameHost::pumpEvents() {
    // A signal that ends the program ends the game first, as the close box does.
    if (terminationSignal() != 0) parts_.state.quitRequested = -1;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        parts_.input.handleEvent(event);
        if (event.type == SDL_QUIT) {
            // The user closed the game: the loop ends after this pass and the driver closes the window itself.
            parts_.state.quitRequested = -1;
        } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(parts_.window.sdl())) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    width_ = event.window.data1;
                    height_ = event.window.data2;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    parts_.state.quitRequested = -1;
                    break;
                default:
                    break;
            }
        }
    }
    for (const std::int32_t code : parts_.input.takeTypedCodes()) parts_.shell.keyPress(code);
}

std::int32_t SdlFrameHost::testCooperativeLevel() {
    if (parts_.windowed != 0) return 0;
    if (!focused_ || minimised_) {
        lost_ = true;
        return -1;
    }
    return lost_ ? DeviceNotReset : 0;
}

void SdlFrameHost::resetDevice(const PresentParameters& params) {
    if (!parts_.graphics.device) return;
    parts_.graphics.device->reset(params);
    parts_.graphics.presentParams = params;
    lost_ = false;
}

void SdlFrameHost::clientSize(std::int32_t& width, std::int32_t& height) {
    width = width_;
    height = height_;
}

void SdlFrameHost::setTopmost(bool topmost) {
    yeb::setTopmost(parts_.window, topmost);
}

void SdlFrameHost::pollKeyboard(KeyStates& keys) {
    yeb::pollKeyboard(&parts_.input, keys);
}

}  // namespace yeb
