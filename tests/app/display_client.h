#pragma once
// A client of an X display of its own, as a window manager and a keyboard would be: the tests of the program on a
// real display find its windows by title, press keys in them and ask them to close. The window system's own
// names stay inside, out of the way of the tests' (its headers define words such as None and Status).
#include <string>

namespace yeb::test {

class DisplayClient {
  public:
    // A window on the display; 0 for none.
    using WindowId = unsigned long;

    explicit DisplayClient(const std::string& name);
    ~DisplayClient();
    DisplayClient(const DisplayClient&) = delete;
    DisplayClient& operator=(const DisplayClient&) = delete;

    bool open() const { return display_ != nullptr; }

    // The shown top-level window with that title, or 0.
    WindowId shown(const std::string& title) const;

    // Waits for the window of that title to be shown (toBeShown) or gone, at most the safety limit; the window, or 0.
    WindowId await(const std::string& title, bool toBeShown) const;

    // Return pressed and let go in window.
    void pressReturn(WindowId window) const;

    // What a window manager sends when the window's close box is pressed.
    void close(WindowId window) const;

  private:
    void* display_;
};

}  // namespace yeb::test
