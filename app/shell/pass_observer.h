#pragma once
// What watches the loop's passes from outside the game: told at the head of every pass, before its events are
// pumped. The headless platform plays its scripted input and keeps its trace and snapshots here; on the
// desktop the player's input comes through the window and nothing watches.
#include <cstdint>

namespace yeb {

class PassObserver {
  public:
    // pass counts from 0; a wait for a lost device counts as a pass.
    virtual void beforePass(std::uint32_t pass) = 0;

  protected:
    ~PassObserver() = default;
};

}  // namespace yeb
