#pragma once
// Resource initialisation's sound step in the program: each of the game's sounds made into a handle of the
// program's mixer, with sound on or off (switching it on for the next game then needs nothing more).
#include "app/root/game_sound.h"
#include "app/shell/resource_init.h"

namespace yeb {

class ProgramSoundLoading final : public SoundLoading {
  public:
    explicit ProgramSoundLoading(const GameSound& sound) : sound_(sound) {}

    void loadSound(std::int32_t index) override { loadGameSound(sound_, index); }

  private:
    const GameSound& sound_;
};

}  // namespace yeb
