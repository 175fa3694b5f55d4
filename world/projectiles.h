#pragma once
// One shot made into projectiles, and the alert that makes hostile characters near a point take a
// character as their target.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t ChaseAiState = 1;
// The most projectiles one shot makes: no real weapon comes near it, so a corrupt item cannot exhaust
// memory.
inline constexpr std::int64_t MaxProjectilesPerShot = 10000;

// Alerts, runs the item use (and the ammunition's) and appends the weapon's projectiles at the muzzle (x, y,
// z); without exact each one is spread by a random draw. shooter and turret are -1 when there is none.
void spawnProjectiles(const WorldContext& world, std::int32_t itemType, float angle, std::int32_t map, std::int32_t x,
                      std::int32_t y, std::int32_t z, float intervalFactor, bool exact, std::int32_t shooter,
                      std::int32_t turret);

// Every idle or homing hostile AI character on foot within radius of (x, y) takes character as its target
// and chases it.
void alertHostiles(const WorldContext& world, std::int32_t map, std::int32_t character, float x, float y, float radius);

}  // namespace yeb
