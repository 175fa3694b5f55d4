#pragma once
// The character the player at this machine controls, as the map stages look for it.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// The index of the local player's controlled character when that player's party stands on map; -1 when the
// party is elsewhere, controls no one, or its member names no character of the map.
std::int32_t localCharacterOn(const WorldContext& world, std::int32_t map);

}  // namespace yeb
