#include "app/shell/frame_loop.h"

#include <cmath>

#include "app/shell/error_boundary.h"
#include "base/error.h"
#include "platform/input/key_codes.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

constexpr std::int32_t MaxFrameMs = 250;
constexpr std::uint32_t LostDeviceWaitMs = 10;

enum class Toggle { Done, Failed };

// Puts the present parameters and the size for the other mode; true when going full screen.
void prepareToggle(const FrameLoop& loop, bool toFullScreen) {
    DisplayConfig& display = loop.display;
    PresentParameters& params = display.presentParams;
    if (toFullScreen) {
        const auto [width, height] = loop.steps.fullScreenSize();
        loop.view.screenWidth = width;
        loop.view.screenHeight = height;
        loop.steps.recalcView(false, false);
        display.windowed = 0;
        params.swapEffect = 2;
        params.backBufferCount = 0;
        params.backBufferFormat = display.screenFormat;
        params.backBufferWidth = static_cast<std::uint32_t>(width);
        params.backBufferHeight = static_cast<std::uint32_t>(height);
        params.fullScreenRefreshRate = display.screenRefresh;
        params.windowed = 0;
    } else {
        display.windowed = -1;
        params.swapEffect = 1;
        params.backBufferCount = 0;
        params.backBufferFormat = display.desktopFormat;
        params.backBufferWidth = 0;
        params.backBufferHeight = 0;
        params.fullScreenRefreshRate = 0;
        params.windowed = 1;
    }
}

Toggle switchMode(const FrameLoop& loop, bool toFullScreen) {
    prepareToggle(loop, toFullScreen);
    try {
        loop.host.resetDevice(loop.display.presentParams);
        return Toggle::Done;
    } catch (const Error&) {
        loop.boxes.show({u"Could not change resolution.  The video settings might not be appropriately set.",
                         u"Change Resolution Error", MessageIcon::Information, MessageButtons::Ok});
        return Toggle::Failed;
    }
}

void toggleFullScreen(const FrameLoop& loop) {
    const bool toFullScreen = loop.display.windowed != 0;
    if (switchMode(loop, toFullScreen) == Toggle::Failed) {
        // Back to the mode we came from, once: a device that takes neither mode ends play.
        if (switchMode(loop, !toFullScreen) == Toggle::Failed) {
            loop.state.quitRequested = -1;
            return;
        }
    }
    loop.host.setTopmost(loop.display.windowed == 0);
    loop.steps.initResources(true);
}

// Waits for a lost device to become resettable, then resets it; false when the pass is to start again
// without a frame (always, after a loss) or play is to end.
void recoverDevice(const FrameLoop& loop) {
    while (loop.host.testCooperativeLevel() != DeviceNotReset) {
        loop.clock.sleep(LostDeviceWaitMs);
        loop.host.processEvents();
        if (loop.state.quitRequested != 0 || !loop.host.deviceExists()) return;
    }
    try {
        loop.host.resetDevice(loop.display.presentParams);
    } catch (const Error&) {
        const MessageAnswer answer =
            loop.boxes.show({u"Could not recreate Direct3D Device 8.", u"Direct3D Device 8 Error", MessageIcon::Error,
                             MessageButtons::RetryCancel});
        if (answer == MessageAnswer::Cancel) loop.state.quitRequested = -1;
        return;
    }
    loop.steps.initResources(true);
}

// Follows a windowed game's client area; false when the area is empty and no frame runs in this pass.
bool followClientSize(const FrameLoop& loop) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    loop.host.clientSize(width, height);
    View& view = loop.view;
    if (width == view.screenWidth && height == view.screenHeight) return true;
    view.screenWidth = width;
    view.screenHeight = height;
    if (width < 1 || height < 1) return false;
    try {
        loop.host.resetDevice(loop.display.presentParams);
    } catch (const Error&) {
        // The device goes on as it is; the next size change tries again.
    }
    loop.steps.recalcView(false, false);
    loop.steps.initResources(true);
    return true;
}

enum class Pass { Next, Rebase, Leave };

Pass runPass(const FrameLoop& loop, KeyStates& keys, bool& toggleHeld) {
    GameState& state = loop.state;
    if (state.quitRequested != 0) return Pass::Leave;
    loop.clock.sleep(1);
    loop.host.processPassEvents();
    if (!loop.host.deviceExists() || state.quitRequested != 0) return Pass::Leave;
    if (loop.host.testCooperativeLevel() != 0) {
        recoverDevice(loop);
        return Pass::Rebase;
    }
    const bool windowed = loop.display.windowed != 0;
    if (windowed && !loop.host.isForeground()) return Pass::Rebase;
    // A drawing area without width or without height has nothing to draw into.
    if (loop.view.screenWidth < 1 || loop.view.screenHeight < 1) {
        if (!windowed) return Pass::Rebase;
        std::int32_t width = 0;
        std::int32_t height = 0;
        loop.host.clientSize(width, height);
        if (width < 1 || height < 1) return Pass::Rebase;
    }
    std::int32_t elapsed = 0;
    for (;;) {
        const std::uint32_t now = loop.clock.tickCount();
        elapsed = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(state.lastTickCount));
        state.lastTickCount = static_cast<std::int32_t>(now);
        loop.host.pollKeyboard(keys);
        if (elapsed >= 0) break;
        loop.clock.yield();
    }
    loop.view.frameElapsedMs = elapsed > MaxFrameMs ? MaxFrameMs : elapsed;
    if (windowed && !followClientSize(loop)) return Pass::Rebase;
    state.gameClockMs = addHeld(state.gameClockMs, loop.view.frameElapsedMs);
    loop.steps.updateWorld();
    loop.steps.renderFrame();

    // One toggle per press of the pair: holding them does not flip the mode on every pass.
    const bool pressed = (keys[KeyLeftAlt] & keys[KeyReturn] & 0x80) != 0;
    const bool toggle = pressed && !toggleHeld;
    toggleHeld = pressed;
    if (toggle) {
        toggleFullScreen(loop);
        return Pass::Rebase;
    }
    return Pass::Next;
}

}  // namespace

bool mainLoop(const FrameLoop& loop) {
    KeyStates keys{};
    bool toggleHeld = false;
    return runInsideErrorBoundary(loop.boxes, [&] {
        loop.state.lastTickCount = static_cast<std::int32_t>(loop.clock.tickCount());
        for (;;) {
            const Pass pass = runPass(loop, keys, toggleHeld);
            if (pass == Pass::Leave) return;
            if (pass == Pass::Rebase) loop.state.lastTickCount = static_cast<std::int32_t>(loop.clock.tickCount());
        }
    });
}

}  // namespace yeb
