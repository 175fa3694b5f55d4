#pragma once
// The controlled character walking on foot: the direction keys give a step along each axis, blocked steps
// slide along what stops them, a walk into another character touches it, the jump key leaves the ground,
// and a step taken lifts the character onto low obstacles and picks up what it walks over.
#include "world/update/local_control.h"
#include "world/update/player_frame.h"

namespace yeb {

// The jump key's upward speed: the single-precision 0.36 widened; half of it from below the ground level.
inline constexpr double JumpSpeed = static_cast<double>(0.36f);

// One frame's walk of the controlled character; the steps it took go into frame.
void walkControlledCharacter(const LocalControl& control, PlayerFrame& frame);

}  // namespace yeb
