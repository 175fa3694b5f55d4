#include "app/sdl_frame_host.h"

#include <SDL2/SDL.h>

#include "platform/termination.h"

namespace yeb {

SdlFrameHost::SdlFrameHost(GameState& state, Graphics& graphics, Window& window, SdlInput& input,
                           const std::int16_t& windowed)
    : state_(state), graphics_(graphics), window_(window), input_(input), windowed_(windowed) {
    refreshClientSize();
}

void SdlFrameHost::refreshClientSize() {
    int width = 0;
    int height = 0;
    window_.clientSize(width, height);
    width_ = width;
    height_ = height;
}

void SdlFrameHost::processPassEvents() {
    if (beforePass) beforePass(pass_++);
    pumpEvents();
}

void SdlFrameHost::processEvents() {
    // While a lost device is awaited the loop runs no passes, only this: a run whose input is scripted by pass
    // counts each wait as one, or the events that bring the device back (and the run's end) would never come.
    if (beforePass) beforePass(pass_++);
    pumpEvents();
}

void SdlFrameHost::pumpEvents() {
    // A signal that ends the program ends the game first, as the close box does.
    if (terminationSignal() != 0) state_.quitRequested = -1;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        input_.handleEvent(event);
        if (event.type == SDL_QUIT) {
            // The user closed the game: the loop ends after this pass and the driver closes the window itself.
            state_.quitRequested = -1;
        } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_.sdl())) {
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
                    state_.quitRequested = -1;
                    break;
                default:
                    break;
            }
        }
    }
    if (keyPress) {
        for (const std::int32_t code : input_.takeTypedCodes()) keyPress(code);
    } else {
        input_.takeTypedCodes();
    }
}

std::int32_t SdlFrameHost::testCooperativeLevel() {
    if (windowed_ != 0) return 0;
    if (!focused_ || minimised_) {
        lost_ = true;
        return -1;
    }
    return lost_ ? DeviceNotReset : 0;
}

void SdlFrameHost::resetDevice(const PresentParameters& params) {
    if (!graphics_.device) return;
    graphics_.device->reset(params);
    graphics_.presentParams = params;
    lost_ = false;
}

void SdlFrameHost::clientSize(std::int32_t& width, std::int32_t& height) {
    width = width_;
    height = height_;
}

void SdlFrameHost::setTopmost(bool topmost) {
    yeb::setTopmost(window_, topmost);
}

void SdlFrameHost::pollKeyboard(KeyStates& keys) {
    yeb::pollKeyboard(&input_, keys);
}

}  // namespace yeb
