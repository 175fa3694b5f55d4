#pragma once
// Whether a vehicle may stand at a proposed place: its outline, placed and turned there, against every kind
// of object of its map, the collision grid, and (for types that keep off it) sunken ground.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// True when anything stops the outline of vehicle's type centred on (x, y), turned by angle, at height z.
// The out arguments get the first object of each kind the outline crosses (-1 none); vehicle itself and the
// skipped indices are not tested. A vehicle without a type or whose outline has no edge meets nothing.
bool findVehicleCollision(const WorldContext& world, std::int32_t map, float angle, float x, float y, float z,
                          std::int32_t vehicle, std::int32_t skipCharacter, std::int32_t& outCharacter,
                          std::int32_t skipDoor, std::int32_t& outDoor, std::int32_t& outVehicle,
                          std::int32_t skipScenery, std::int32_t& outScenery, std::int32_t skipMapItem,
                          std::int32_t& outMapItem, std::int32_t skipTurret, std::int32_t& outTurret);

}  // namespace yeb
