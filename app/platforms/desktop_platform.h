#pragma once
// The desktop a player plays on: the system's clock, the player at the window, and the program's message boxes.
#include "app/platforms/session_platform.h"

namespace yeb {

class DesktopPlatform final : public SessionPlatform, private PassObserver {
  public:
    explicit DesktopPlatform(MessageBoxes& boxes) : boxes_(boxes) {}

    Clock& clock() override { return clock_; }
    MessageBoxes& boxes() override { return boxes_; }
    PassObserver& open(Window&, PlayedGame&) override { return *this; }
    // The player sees the game: nothing of it is kept.
    void framesEnded(const PlayedGame&) override {}
    void playEnded(const PlayedGame&) override {}

  private:
    // The player's input comes through the window's events; nothing watches the passes.
    void beforePass(std::uint32_t) override {}

    SdlClock clock_;
    MessageBoxes& boxes_;
};

}  // namespace yeb
