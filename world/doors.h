#pragma once
// Doors: starting a door's motion when a character operates it, and the collision rectangle of a door at
// any opening (-1 fully open upward .. 0 closed .. 1 fully open downward).
#include <cstdint>

#include "base/geometry.h"
#include "data/door_open_style.h"
#include "world/world_context.h"

namespace yeb {

// Records the operator and, unless the door never opens, sets where it goes for its style and the operator's
// facing (PathDirection), then runs the door's operated event within the call.
void setDoorMotion(const WorldContext& world, std::int32_t map, std::int32_t door, std::int32_t facing,
                   std::int32_t character);

// The door's collision rectangle at opening t for its style; a style above 20 leaves rect as it was. Each
// edge is formed in single precision and rounded once (halves to even); error 6 for an edge with no 32-bit
// value.
void computeDoorRect(Maps& maps, std::int32_t map, std::int32_t door, float t, Rect& rect);
void computeDoorRect(const Door& d, float t, Rect& rect);

}  // namespace yeb
