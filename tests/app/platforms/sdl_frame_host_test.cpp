// The game window on SDL: focus, minimising and size from its events, the close box as a quit request, typed
// characters handed on, and a full-screen device lost while the window is away.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "app/platforms/sdl_frame_host.h"
#include "support/recording_shell.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

// Keeps the number of every pass it is told of.
struct KeptPasses final : PassObserver {
    void beforePass(std::uint32_t pass) override { passes.push_back(pass); }
    std::vector<std::uint32_t> passes;
};

// The host is built from the members above it, so they must stay declared before it: they are then
// constructed first and destroyed last. Tests change windowed after the host exists and expect it
// to follow, so the host has to go on reading the fixture's own value.
struct Host : ::testing::Test {
    test::VideoSession video;
    Window window{"EngineYeb", 800, 600};
    GameState state;
    Graphics graphics;
    SdlInput input;
    std::int16_t windowed = -1;
    test::RecordingShell shell;
    KeptPasses passes;
    SdlFrameHost host{{.state = state,
                       .graphics = graphics,
                       .window = window,
                       .input = input,
                       .windowed = windowed,
                       .shell = shell,
                       .passes = passes}};

    // Queues a window event under this window's own id. Nothing reaches the host until a test
    // pumps events, so several pushes can be handled in one pass. For a size change data1 is the
    // width and data2 the height.
    void push(std::uint8_t what, std::int32_t data1 = 0, std::int32_t data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window.sdl());
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }
};

TEST_F(Host, FocusMinimisingAndSizeComeFromEvents) {
    host.processPassEvents();
    EXPECT_TRUE(host.isForeground()) << "focus starts on";
    std::int32_t width = 0;
    std::int32_t height = 0;
    host.clientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    host.processPassEvents();
    EXPECT_FALSE(host.isForeground());
    // Focus comes back and the window is minimised within one pass: focus alone does not make it
    // foreground. The restore below is enough to bring it back, with no second focus event.
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    push(SDL_WINDOWEVENT_MINIMIZED);
    host.processPassEvents();
    EXPECT_FALSE(host.isForeground());
    push(SDL_WINDOWEVENT_RESTORED);
    // A height of 0 must come through as it is, not be replaced by the earlier 600.
    push(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 0);
    host.processPassEvents();
    EXPECT_TRUE(host.isForeground());
    host.clientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(host.testCooperativeLevel(), 0) << "a windowed device is never lost";
}

TEST_F(Host, AFullScreenDeviceIsLostWhileAwayAndResettableOnceBack) {
    windowed = 0;
    EXPECT_EQ(host.testCooperativeLevel(), 0);
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    host.processPassEvents();
    EXPECT_NE(host.testCooperativeLevel(), 0);
    // Away, the device is lost but cannot be reset yet, so the answer is neither 0 nor
    // DeviceNotReset.
    EXPECT_NE(host.testCooperativeLevel(), DeviceNotReset);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    host.processEvents();
    EXPECT_EQ(host.testCooperativeLevel(), DeviceNotReset);
    // A device is made on this window for the reset to work on. Returning focus only moved the
    // answer to DeviceNotReset; it is the reset that brings it back to 0.
    graphics.device = std::make_unique<GraphicsDevice>(window, test::windowedParameters(75));
    host.resetDevice(graphics.presentParams);
    EXPECT_EQ(host.testCooperativeLevel(), 0);
    graphics.device.reset();
}

TEST_F(Host, TheCloseBoxAsksToQuitAndTypedTextIsHandedOn) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Hi");
    SDL_PushEvent(&text);
    host.processPassEvents();
    // One text event carrying two characters arrives at the shell as two separate codes, in typing
    // order.
    EXPECT_EQ(shell.keys, (std::vector<std::int32_t>{'H', 'i'}));
    EXPECT_EQ(state.quitRequested, 0);
    push(SDL_WINDOWEVENT_CLOSE);
    host.processPassEvents();
    EXPECT_EQ(state.quitRequested, -1);
    // The two processPassEvents calls of this test were reported to the observer, numbered from 0.
    EXPECT_EQ(passes.passes, (std::vector<std::uint32_t>{0, 1}));
}

}  // namespace
}  // namespace yeb
