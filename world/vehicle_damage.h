#pragma once
// A vehicle's hit points changed by attacks, collisions and scripts: the hurt events, the repair of a wreck
// whose hit points rise again, and the wreck itself, which puts the driver out or kills it where it sits.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// Takes amount hit points from the vehicle (negative heals); nothing happens to a vehicle whose maximum is
// below 1. The attacker goes to every script raised.
void damageVehicle(const WorldContext& world, std::int32_t map, std::int32_t vehicle, std::int32_t amount,
                   const Attacker& by);

// other ran into vehicle (both the same for the moving vehicle's own share): damage from other's height and
// speed, credited to other and its driver.
void vehicleHitsVehicle(const WorldContext& world, std::int32_t map, std::int32_t vehicle, std::int32_t other);

}  // namespace yeb
