#pragma once
// The game window: a resizable SDL window made ready for an OpenGL 3.3 core context with a 24-bit depth and 8-bit
// stencil buffer, which the graphics device creates on it.
#include <optional>
#include <string>

struct SDL_Window;

namespace yeb {

class Window {
  public:
    // Needs SDL's video subsystem. Raises an error when the window cannot be made.
    Window(const std::string& title, int clientWidth, int clientHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // Size of the drawable client area in pixels.
    void clientSize(int& width, int& height) const;
    void setClientSize(int width, int height);
    // Full screen in the display mode of that size and refresh rate, covering the window's display. The place and
    // size the window had are kept for the way back.
    void enterFullScreen(int width, int height, int refreshRate);
    // A window again; back from full screen, at the place and size it had before.
    void leaveFullScreen();
    // Applied where the window system supports it; topmost() answers what was last asked.
    void setTopmost(bool topmost);
    bool topmost() const { return topmost_; }

  private:
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
    };

    SDL_Window* window_ = nullptr;
    bool topmost_ = false;
    std::optional<Placement> windowed_;  // while full screen
};

// The system cursor behind a display counter: each call raises or lowers the counter and the cursor shows while it
// is 0 or more. Returns the new counter.
class Cursor {
  public:
    virtual ~Cursor() = default;
    virtual int showCursor(bool show) = 0;
};

class SdlCursor final : public Cursor {
  public:
    int showCursor(bool show) override;

  private:
    int counter_ = 0;
};

}  // namespace yeb
