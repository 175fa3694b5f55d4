#pragma once
// The first stage of a simulated map's frame: lights play their flicker patterns and relight what they reach
// when their brightness changes visibly; doors swing toward where they were sent, wait while something stands
// in their way and turn back when boxed in.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// Plays every switched-on light with a period by frameElapsedMs. The flicker clock is kept within the period,
// so a light left on for days never runs past the 32-bit range.
void updateMapLights(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

// Moves every door that is not at rest by 0.001 per millisecond toward its target opening.
void updateMapDoors(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

}  // namespace yeb
