/*
 * Fetches the X11 handles from SDL and queries the server through them; without an X11 window or
 * its attributes the result is the all-zero rect.
 */
#include "x_window_geometry.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace yeb::test {

ScreenRect serverGeometry(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    const ::Window xWindow = info.info.x11.window;
    XSync(display, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xWindow, &attributes) == 0) return {};
    ScreenRect rect{.width = attributes.width, .height = attributes.height};
    ::Window child = 0;
    // Maps the window's own origin to the root, since attributes.x and y are relative to the
    // parent, which may be a window manager's frame.
    XTranslateCoordinates(display, xWindow, attributes.root, 0, 0, &rect.x, &rect.y, &child);
    return rect;
}

}  // namespace yeb::test
