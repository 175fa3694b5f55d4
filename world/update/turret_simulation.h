#pragma once
// The last stage of a simulated map's frame. An unmanned automatic turret sweeps its barrel between its limits,
// looks along it for a hostile living character in clear sight, gains it as its target (event 1), fires at it
// while the barrel's ray crosses it, turns to follow it and loses it (event 2) once it leaves the barrel's
// tolerance, stops being hostile, dies or gets behind cover. Every turret's fire cooldown runs down.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t TurretTargetGainedEvent = 1;
inline constexpr std::int32_t TurretTargetLostEvent = 2;

// The barrel's turning (sweepState).
inline constexpr std::uint8_t TurningUp = 0;    // toward larger angles
inline constexpr std::uint8_t TurningDown = 1;  // toward smaller angles
inline constexpr std::uint8_t HoldingOnTarget = 2;

// The aiming ray and the line of sight run at this height above the floor.
inline constexpr float TurretSightHeight = 38.0f;

// Through each turret's pass the stage holds the map's turrets: a script it raises can neither load a map
// nor add a turret there. The barrel and its target are compared within half a turn either way, so a
// target straight ahead across the wrap is kept; a barrel without limits keeps its heading within one turn.
// A team that names no entry of the team table regards nobody as hostile.
void updateMapTurrets(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

}  // namespace yeb
