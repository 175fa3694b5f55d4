#pragma once
// One attack on everything a turned rectangle touches: characters and vehicles take damage, and zones hit
// by a known attacker raise their hit event.
#include <cstdint>

#include "base/geometry.h"
#include "world/world_context.h"

namespace yeb {

// rect turned by angle about its centre, at height z. The damage of each hit comes from system script 3
// when an attacking character or a weapon is known, else it is damage; an attacking character without a
// weapon strikes with its first equipment. projectile (-1 melee) remembers the zone it last raised; hitAll
// strikes the attacker and its team too. Returns -1 when a character or vehicle was struck, else 0.
std::int16_t strikeArea(const WorldContext& world, std::int32_t map, const Rect& rect, float angle, const Attacker& by,
                        float z, std::int32_t damage, std::int32_t projectile, bool hitAll);

}  // namespace yeb
