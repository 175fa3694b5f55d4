#pragma once
// The frames of one game run: window events, a lost device, the background pause, the frame time, the window's
// size, the world update and the drawing, the full-screen toggle, and the error boundary of play.
#include <cstdint>
#include <utility>

#include "app/shell/frame_host.h"
#include "base/message_box.h"
#include "game/game_state.h"
#include "game/view.h"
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

// What a pass of play and a change of the display ask of the game. The program implements it once
// (app/root/program_frame_steps.h); tests with fakes.
class FrameSteps {
  public:
    // The frame head: input, interface, and the world unless a screen pauses it.
    virtual void updateWorld() = 0;
    virtual void renderFrame() = 0;
    virtual void recalcView(bool fillWindowContents, bool playMapMusic) = 0;
    // 0, or the number of the error that stopped it.
    virtual std::int32_t initResources(bool reloadOnly) = 0;
    // The full-screen size the settings file asks for.
    virtual std::pair<std::int32_t, std::int32_t> fullScreenSize() = 0;

  protected:
    ~FrameSteps() = default;
};

struct FrameLoop {
    FrameLoop(GameState& state, View& view, DisplayConfig& display, Clock& clock, FrameHost& host, MessageBoxes& boxes,
              FrameSteps& steps)
        : state(state), view(view), display(display), clock(clock), host(host), boxes(boxes), steps(steps) {}

    GameState& state;
    View& view;
    DisplayConfig& display;
    Clock& clock;
    FrameHost& host;
    MessageBoxes& boxes;
    FrameSteps& steps;
};

// Runs passes until a quit is requested, the device is gone or an error ends play (after its box). False when
// an error ended it.
bool mainLoop(const FrameLoop& loop);

}  // namespace yeb
