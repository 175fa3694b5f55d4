#pragma once
// The closing steps of a character's frame: the weapon cooldown with the moment a melee swing lands, gravity
// with the floor, the lift out of whatever the character came down into and the landing, the hurt timer and
// the floating damage figure, the melee strike, and which zone the character stands in.
#include <cstdint>

#include "base/geometry.h"
#include "world/world_context.h"

namespace yeb {

// A fall faster than this (pixels per ms, downward) hurts on landing.
inline constexpr double HarmlessLandingSpeed = -0.5;
// How often one landing lifts a character out of what it stands in before giving up for this frame.
inline constexpr std::int32_t MostLifts = 64;

// A melee swing that reached its striking point this frame, and where it strikes.
struct MeleeSwing {
    bool due = false;
    Rect rect{};
};

// Counts the weapon cooldown down. A melee weapon strikes once per swing, when the cooldown falls to half
// its interval; one without an interval strikes when the cooldown runs out.
MeleeSwing coolCharacterWeapon(const WorldContext& world, std::int32_t map, std::int32_t character,
                               std::int32_t frameElapsedMs);

// Gravity, the floor and the landing: fall damage, the end of a soft fall, dying turned dead, and the lift
// out of anything the character came down into, with the landed-on events of the characters below. A lift
// that still meets something after MostLifts puts the character back at the height it began at.
void fallAndLandCharacter(const WorldContext& world, std::int32_t map, std::int32_t character,
                          std::int32_t frameElapsedMs);

// The hurt timer and the floating damage figure, which rises, falls and bounces at height 0.
void advanceCharacterTimers(Character& c, std::int32_t frameElapsedMs);

// The melee strike of a due swing, on whatever its rectangle touches.
void strikeCharacterSwing(const WorldContext& world, std::int32_t map, std::int32_t character, const MeleeSwing& swing);

// The zone enter and leave events of a character whose box changed; clears its box-changed flag.
void trackCharacterZones(const WorldContext& world, std::int32_t map, std::int32_t character);

}  // namespace yeb
