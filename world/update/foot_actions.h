#pragma once
// What the controlled character does on foot besides walking: a fresh Action press operates the doors and
// searches the containers in front of it, and its weapon fires along its facing while the fire button
// allows.
#include "world/update/local_control.h"

namespace yeb {

// Every door the probe rectangle reaches runs its Action script, then answers by its lock: a missing key
// shows the locked popup, an access code opens the keypad, otherwise the door starts to open. Every
// container in front is searched. The Action latch is left to the action targets that follow, so one press
// reaches doors, containers and targets alike; true when the press operated a door or searched a container, so
// that they keep it from the scripts waiting for Action.
bool serveDoorsAndContainers(const LocalControl& control);

// Asks the controlled character's weapon for a shot along its facing; the fire button, the single-shot latch
// and the weapon's own limits decide.
void fireOnFoot(const LocalControl& control);

}  // namespace yeb
