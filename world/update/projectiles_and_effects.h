#pragma once
// The shots stage of a simulated map. Placed charges wait until someone comes near, their owner sets them off
// or their fuse burns down; effects play their look's animation and end or hold its last picture; moving shots
// sweep this frame's path, strike what lies in it, stop at obstacles, move, fall and bounce, and use up their
// range. An entry that ends becomes its explosion in the same place of the list, or leaves the list.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// Walks the map's projectiles downward from the last one there when the stage began: entries that the strikes'
// scripts append are first handled next frame, and a removal only moves entries already handled.
// Characters gone from the map by a move (nonExistent) set off no charge; a look that names no picture type
// gives a shot no size and an effect no animation, so such an effect is over at once.
void updateMapProjectiles(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

}  // namespace yeb
