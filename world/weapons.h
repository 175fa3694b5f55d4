#pragma once
// One shot of a weapon: a character's (equipment slot 0) or a turret's. A refused shot changes nothing
// (but the fire latch once a press was used) and says nothing.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr float LowestFiringZ = -38.0f;
inline constexpr std::int32_t MuzzleHeight = 38;

// Fires the character's held weapon along angle (radians, 0 east, pi/2 south) when its height, cooldown,
// the controlling Player's fire button and latch (unless skipButtonTest) and the ammunition allow.
// intervalFactor scales the weapon's interval.
void fireCharacterWeapon(const WorldContext& world, std::int32_t map, std::int32_t character, float angle,
                         bool skipButtonTest, float intervalFactor);

// Fires the turret's weapon; player (-1 for an AI turret) is the Player whose button governs the shot.
void fireTurret(const WorldContext& world, std::int32_t map, std::int32_t turret, std::int32_t player, float angle,
                float intervalFactor);

}  // namespace yeb
