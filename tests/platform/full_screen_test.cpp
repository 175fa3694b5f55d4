// The game window on a real X display (a virtual one the test starts, with no window manager): full screen
// covers the display, and the way back puts the window where it was, at its size.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <ostream>

#include "platform/graphics_device.h"
#include "platform/window.h"
#include "support/screenshot.h"
#include "support/virtual_display.h"
#include "x_window_geometry.h"

namespace yeb {
namespace test {

std::ostream& operator<<(std::ostream& out, const ScreenRect& rect) {
    return out << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
}

}  // namespace test

namespace {

// SDL's video on the display given for as long as it lives, then on the tests' own driver again.
class VideoOnDisplay {
  public:
    explicit VideoOnDisplay(const std::string& display) {
        if (const char* driver = std::getenv("SDL_VIDEODRIVER")) driver_ = driver;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", display.c_str(), 1);
        video_.emplace();
    }
    ~VideoOnDisplay() {
        video_.reset();
        if (driver_) {
            setenv("SDL_VIDEODRIVER", driver_->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }
    VideoOnDisplay(const VideoOnDisplay&) = delete;
    VideoOnDisplay& operator=(const VideoOnDisplay&) = delete;

  private:
    std::optional<std::string> driver_;
    std::optional<test::VideoSession> video_;
};

TEST(FullScreenOnADisplay, CoversTheDisplayAndGoesBackToTheWindowsPlaceAndSize) {
    const std::filesystem::path server = test::onPath("Xvfb");
    if (server.empty())
        GTEST_SKIP() << "no Xvfb on PATH: full screen needs an X display (tools/setup.sh installs xvfb)";
    const test::VirtualDisplay display(server);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const VideoOnDisplay video(display.name());
    Window window("Full screen", 640, 480);
    SDL_SetWindowPosition(window.sdl(), 100, 80);
    const PresentParameters windowed = test::windowedParameters(75);
    GraphicsDevice device(window, windowed);
    const test::ScreenRect placed = test::serverGeometry(window.sdl());
    ASSERT_EQ(placed, (test::ScreenRect{100, 80, 640, 480}));
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    PresentParameters full = windowed;
    full.windowed = 0;
    full.backBufferWidth = static_cast<std::uint32_t>(desktop.w);
    full.backBufferHeight = static_cast<std::uint32_t>(desktop.h);
    // Twice, as a device lost and found again in full screen is reset; and back in a window twice, as the frame
    // loop resets a windowed device whenever the window's size changes.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        device.reset(full);
        device.reset(full);
        EXPECT_EQ(test::serverGeometry(window.sdl()), (test::ScreenRect{0, 0, desktop.w, desktop.h}));
        device.reset(windowed);
        device.reset(windowed);
        EXPECT_EQ(test::serverGeometry(window.sdl()), placed);
    }
}

}  // namespace
}  // namespace yeb
