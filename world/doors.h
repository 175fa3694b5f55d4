#pragma once
// Doors: their locks, starting a door's motion when a character operates it, and the collision rectangle of a
// door at any opening (-1 fully open upward .. 0 closed .. 1 fully open downward).
#include <cstdint>
#include <vector>

#include "base/geometry.h"
#include "data/door_open_style.h"
#include "world/world_context.h"

namespace yeb {

// What holds a door shut for someone with the items `keys`: nothing, its key (which keys lacks), or its code
// (some character other than a space), in that order. Whoever opens a door, by Action or by walking into it,
// passes this test first: a lock that some opener skips is no lock.
enum class DoorLock : std::uint8_t { None, Key, Code };
DoorLock doorLock(const Door& door, const std::vector<InventoryEntry>& keys);

// Records the operator and, unless the door never opens, sets where it goes for its style and the operator's
// facing (PathDirection), then runs the door's operated event within the call.
void setDoorMotion(const WorldContext& world, std::int32_t map, std::int32_t door, std::int32_t facing,
                   std::int32_t character);

// The openings a door of the style may take: -1 .. 1, but 0 .. 1 for a door whose leaf moves sideways
// (squeezed, hidden or slid left or right), which opens one way only: a negative opening would stretch its
// rectangle past its frame.
struct OpeningRange {
    float lowest;
    float highest;
};
OpeningRange openingRange(std::uint8_t style);

// The door's collision rectangle at opening t for its style; a style above 20 leaves rect as it was. Each
// edge is formed in single precision and rounded once (halves to even); error 6 for an edge with no 32-bit
// value.
void computeDoorRect(Maps& maps, std::int32_t map, std::int32_t door, float t, Rect& rect);
void computeDoorRect(const Door& d, float t, Rect& rect);

}  // namespace yeb
