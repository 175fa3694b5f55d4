#pragma once
// The game window: a resizable SDL window made ready for an OpenGL 3.3 core context with a 24-bit depth and 8-bit
// stencil buffer, which the graphics device creates on it.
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
    // Applied where the window system supports it; topmost() answers what was last asked.
    void setTopmost(bool topmost);
    bool topmost() const { return topmost_; }

  private:
    SDL_Window* window_ = nullptr;
    bool topmost_ = false;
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
