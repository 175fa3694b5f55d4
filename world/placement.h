#pragma once
// An object a script placed: the rectangle the world derives from its position and shape (a door's leaf at its
// opening, a turret's type rectangle around it) is formed again where it now stands, and the spatial index is
// told in the same step. Every writer of such a position or shape goes through here, so the object is never drawn
// at one place while it blocks, answers Action, is lit and is indexed at another.
#include <cstdint>
#include <optional>

#include "base/geometry.h"
#include "game/map.h"
#include "world/spatial_index.h"
#include "world/world_context.h"

namespace yeb {

// Object `index` of `kind` on the map was moved or changed its shape. A kind whose rectangle is its own (a zone, a
// blocking rectangle) or that is queried by its shape (a character, a vehicle) is only filed again. Error 6 for a
// derived edge with no 32-bit value; error 9 for an index outside the list.
void objectPlaced(const WorldContext& world, std::int32_t map, IndexedKind kind, std::int32_t index);

// The rectangle the turret's type covers about (x, y), where a script would place it; none for a turret of no
// type or when an edge would have no 32-bit value; error 9 for a type outside the table.
std::optional<Rect> turretRect(const WorldContext& world, const Turret& turret, std::int32_t x, std::int32_t y);

}  // namespace yeb
