#pragma once
// The world's index of where the objects of each map stand, kept so that a query looks only at what lies
// near its shape. Whoever writes an indexed object's position, box, rectangle or existence (world
// operations, the per-frame stages, script members, the saved-game load) tells the index in the same step;
// a checked build compares every query with the plain scan, so a writer that forgets is found by the tests.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

enum class IndexedKind : std::uint8_t { Character, Door, Vehicle, Scenery, MapItem, Turret, Zone, BlockingRect };

// Object `index` of `kind` on `map` was placed, moved, resized, appended or retired.
void notePlaced(const WorldContext& world, std::int32_t map, IndexedKind kind, std::int32_t index);

// The map's lists were read or replaced as a whole (a map or a saved game loaded).
void reindexMap(const WorldContext& world, std::int32_t map);

}  // namespace yeb
