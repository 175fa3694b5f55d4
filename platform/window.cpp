#include "platform/window.h"

#include <SDL2/SDL.h>

#include "base/error.h"
#include "base/text.h"
#include "platform/termination.h"

namespace yeb {

Window::Window(const std::string& title, int clientWidth, int clientHeight) {
    // The context attributes must be in place before the window exists: some video drivers choose the
    // window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth, clientHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) raise(err::Custom, fromUtf8(std::string("Could not create the window: ") + SDL_GetError()));
    watchCloseRequests(window_);
}

Window::~Window() {
    stopWatchingCloseRequests(window_);
    SDL_DestroyWindow(window_);
}

void Window::clientSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::setClientSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void Window::enterFullScreen(int width, int height, int refreshRate) {
    if (!windowed_) {
        Placement kept;
        SDL_GetWindowPosition(window_, &kept.x, &kept.y);
        SDL_GetWindowSize(window_, &kept.width, &kept.height);
        windowed_ = kept;
    }
    SDL_DisplayMode mode{};
    mode.w = width;
    mode.h = height;
    mode.refresh_rate = refreshRate;
    SDL_SetWindowDisplayMode(window_, &mode);
    // Without a window manager nothing moves or sizes a window that goes full screen: it covers its display
    // only when it is put there first. What this changes is not the window's own place, which is kept above.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
        SDL_SetWindowPosition(window_, display.x, display.y);
    }
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
}

void Window::leaveFullScreen() {
    SDL_SetWindowFullscreen(window_, 0);
    if (!windowed_) return;
    // SDL's own way back restores the size it was last given, the full screen's, and without a window manager
    // not even that.
    SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
    SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
    windowed_.reset();
}

void Window::setTopmost(bool topmost) {
    topmost_ = topmost;
    SDL_SetWindowAlwaysOnTop(window_, topmost ? SDL_TRUE : SDL_FALSE);
}

int SdlCursor::showCursor(bool show) {
    counter_ += show ? 1 : -1;
    SDL_ShowCursor(counter_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return counter_;
}

}  // namespace yeb
