#pragma once
// The frames of one game run: window events, a lost device, the background pause, the frame time, the window's
// size, the world update and the drawing, the full-screen toggle, and the error boundary of play.
#include <cstdint>
#include <functional>
#include <utility>

#include "app/frame_host.h"
#include "base/message_box.h"
#include "data/game/game_state.h"
#include "data/game/view.h"
#include "platform/clock.h"

namespace yeb {

// The display settings the loop reads and, on a toggle, changes.
struct DisplayConfig {
    std::int16_t windowed = -1;
    std::uint32_t screenFormat = 0;
    std::uint32_t screenRefresh = 0;
    std::uint32_t desktopFormat = 0;
    PresentParameters presentParams;
};

struct FrameLoop {
    FrameLoop(GameState& state, View& view, DisplayConfig& display, Clock& clock, FrameHost& host, MessageBoxes& boxes)
        : state(state), view(view), display(display), clock(clock), host(host), boxes(boxes) {}

    GameState& state;
    View& view;
    DisplayConfig& display;
    Clock& clock;
    FrameHost& host;
    MessageBoxes& boxes;
    std::function<void()> updateWorld;
    std::function<void()> renderFrame;
    std::function<void(bool fillWindowContents, bool playMapMusic)> recalcView;
    std::function<std::int32_t(bool reloadOnly)> initResources;
    // The full-screen size the settings file asks for; always bound (the program's is the player's size).
    std::function<std::pair<std::int32_t, std::int32_t>()> fullScreenSize;
};

// Runs passes until a quit is requested, the device is gone or an error ends play (after its box).
void mainLoop(const FrameLoop& loop);

// The box that ends play after an error inside a frame.
MessageBoxRequest frameErrorBox(int number, const std::u16string& description);

}  // namespace yeb
