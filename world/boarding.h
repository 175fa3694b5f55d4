#pragma once
// Boarding: a character takes the driver's place of a vehicle (its party riding along) or mans a turret, and
// leaves the turret again. A refused request changes nothing and reports nothing; callers read the links.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// The character, on foot and manning no turret, drives the vehicle if it has no driver. Its party members
// ride along, except those manning a turret and those out of play.
void enterVehicle(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t vehicle);

// The character, on foot and manning no turret, mans the turret if nobody does and the turret lets it
// (playerUsable exactly 1).
void enterTurret(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t turret);

// Clears the link between a turret and its man: from the character's InTurret when character is 0 or more,
// else from the turret's mannedBy; nothing when either end is -1.
void exitTurret(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t turret);

}  // namespace yeb
