#pragma once
// The last steps of the local player's control in every mode: the Remote Mine latch follows its button, the
// item keys put the next or previous weapon of the inventory into the controlled character's hand, and the
// party keys hand control to the next or previous member able to lead. Each switch happens once per press.
#include "world/update/local_control.h"

namespace yeb {

// Set from the first free frame of a press until the button is found released; the projectiles read it to
// set off remote charges.
void keepRemoteMineLatch(const LocalControl& control);

// Equips the first weapon (or usable item marked to cycle like one) of a different type than the one held,
// searching the inventory forward or backward and rotating the entries passed over to its other end. The
// weapon's name is spoken when the voice is on.
void cycleWeapon(const LocalControl& control);

// Hands control to the next or previous member able to lead (ableToLead); the controlled member itself is
// tried last. It also runs while the controlled character lies fallen, so that the party is never stuck.
void cycleLeader(const LocalControl& control);

}  // namespace yeb
