#pragma once
// What the local player's control stage hands to the action-target stage of the same frame: the party map and
// the controlled character as control found them, and whether its walk took a step along each axis.
#include <cstdint>

namespace yeb {

struct PlayerFrame {
    std::int32_t map = -1;            // the local player's map when control began this frame
    std::int32_t character = -1;      // the controlled character on that map
    std::int16_t horizontalStep = 0;  // 16-bit Booleans, -1: a step along that axis was taken, not blocked
    std::int16_t verticalStep = 0;
    bool actionUsed = false;  // the press of Action operated a door or searched a container on foot
};

}  // namespace yeb
