#pragma once
// Whether a vehicle may stand at a proposed place: its outline, placed and turned there, against every kind
// of object of its map, the collision grid, and (for types that keep off it) sunken ground.
#include <cstdint>

#include "world/collision_queries.h"
#include "world/world_context.h"

namespace yeb {

// The outline of vehicle's type centred on (x, y), turned by angle, at height z, with what it meets (see
// collision_queries.h). The vehicle itself is the one vehicle passed over (ignore.vehicle is not read);
// characters and doors count only from -54 to 64.
// A vehicle without a type or whose outline has no edge meets nothing. The search stops at the objects
// when one of them is hit: walls and zones are then not reported.
QueryHit findVehicleCollision(const WorldContext& world, std::int32_t map, std::int32_t vehicle, float angle, float x,
                              float y, float z, QueryKinds kinds = QueryKinds::All, const QueryIgnore& ignore = {});

}  // namespace yeb
