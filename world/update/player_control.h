#pragma once
// The local player's control stage: once per frame, while no interface screen is open, the player steers
// the character it controls (walking with the on-foot actions, driving or manning a turret), then keeps the
// Remote Mine latch and cycles weapon and leader.
#include <cstdint>

#include "world/update/player_frame.h"
#include "world/world_context.h"

namespace yeb {

// Runs the stage and tells the action targets what it found. A player that controls no member, or whose
// member names no character of its map, gets a frame with map -1: both stages sit this frame out. A
// character not free to act (it may not move, a command runs, it is dying or dead or out of the world, or a
// popup is on screen) stands still with its walk frame 0.
PlayerFrame controlLocalPlayer(const WorldContext& world, std::int32_t frameElapsedMs, std::int32_t frameTicks);

}  // namespace yeb
