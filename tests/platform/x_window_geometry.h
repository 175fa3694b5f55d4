#pragma once
// Where the X server has put a window of SDL's, asked of the server itself: SDL keeps its own idea of the
// window's place and size, which a window system that does not do as asked (none without a window manager)
// leaves wrong.
struct SDL_Window;

namespace yeb::test {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The window's place on its screen and its size, once the server has carried out what was asked of it.
ScreenRect serverGeometry(SDL_Window* window);

}  // namespace yeb::test
