#pragma once
// The vehicle stage of a simulated map: each vehicle turns its controls into speed, heading and height, tries
// the move against the world, raises the zone events of its outline and takes the blows of a collision.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// Moves every vehicle of map by frameElapsedMs, from the highest index down. Headings are stored within
// [0, 2 pi); a type without forward speed uses fuel as at full speed whenever it moves.
void updateMapVehicles(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

}  // namespace yeb
