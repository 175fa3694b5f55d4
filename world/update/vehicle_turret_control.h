#pragma once
// The controlled character in a vehicle or at a turret: the keys become the vehicle's throttle, steering and
// climb, or turn the turret's barrel and fire it; Action gets the character out.
#include "world/update/local_control.h"

namespace yeb {

// Writes the vehicle's controls every frame, held keys or not; a fresh Action press gets the occupants out
// where there is room, and the vehicle hears of it once the controlled character stands outside.
void controlVehicle(const LocalControl& control);

// Turns and fires the turret the controlled character mans, when the turret lets a player use it; a fresh
// Action press leaves it.
void controlTurret(const LocalControl& control);

}  // namespace yeb
