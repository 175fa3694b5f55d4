#pragma once
// Giving back what a game's database holds when the game ends.
#include <cstdint>

#include "game/game_data.h"

namespace yeb {

// The audio library's release of a loaded sound, one call per kind of handle; results are not examined.
class SoundRelease {
  public:
    virtual ~SoundRelease() = default;
    virtual void freeSample(std::int32_t handle) = 0;
    virtual void freeMusic(std::int32_t handle) = 0;
    virtual void freeStream(std::int32_t handle) = 0;
};

// Frees every loaded sound through audio by its kind (samples, music modules, and streams for streams, MIDI
// and WMA; handle 0 and unknown kinds are passed over) and erases the type tables, fonts, sounds and the
// textures made at resource initialisation. The statistic definitions and the equipment areas are kept for
// the next game's information, only their icon textures go.
void releaseGameData(GameData& data, SoundRelease& audio);

}  // namespace yeb
