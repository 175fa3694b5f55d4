#pragma once
// The command step of a character's frame: for a character standing between two steps, reads one command
// word (its queue first, then the word in force, the configured word and its route), starts a 32-pixel step
// or turns as the word says, pushes a door that blocks the way, and uses up queued and route words once
// they are done.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// How long a character waits after a follow or home search found no way before it searches again.
inline constexpr std::int32_t PathRetryDelayMs = 1000;

// Runs the command step for the character; the caller has checked that it stands between steps, lives,
// exists and sits in no vehicle or turret.
void runCharacterCommand(const WorldContext& world, std::int32_t map, std::int32_t character,
                         std::int32_t frameElapsedMs);

}  // namespace yeb
