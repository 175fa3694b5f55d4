#pragma once
// The two questions every movement, probe, line of sight and light ray asks: does a turned rectangle, or a
// segment, at a height meet anything on a map? Each kind of object is scanned in index order and the first
// hit of each kind reported; the collision grid is consulted last. A map without cells (an interface map)
// has no grid to meet: its queries meet objects only.
#include <cstdint>

#include "base/geometry.h"
#include "mathlib/math_yeb.h"
#include "world/world_context.h"

namespace yeb {

// Pass as an in/out argument of findLineCollision to leave that kind (or walls, or zones) untested.
inline constexpr std::int32_t NotTested = -2;

// True when anything stops rect, turned by angle about its centre, at height z on map. querier (-1 none) is
// the character that asks: never reported, and its standing height, team, AI and state shape the test.
// outZone gets the zone touched last up to and including the first blocking one. skipMovers leaves
// characters, doors and vehicles out.
bool findRectCollision(const WorldContext& world, std::int32_t map, const Rect& rect, float angle, std::int32_t querier,
                       std::int32_t& outCharacter, std::int32_t skipDoor, std::int32_t& outDoor,
                       std::int32_t skipVehicle, std::int32_t& outVehicle, std::int32_t skipScenery,
                       std::int32_t& outScenery, std::int32_t skipMapItem, std::int32_t& outMapItem,
                       std::int32_t skipTurret, std::int32_t& outTurret, std::int32_t& outZone, float z,
                       bool skipMovers);

// True when anything stops the segment at height z. An out argument below -1 on entry leaves its kind
// untested and keeps its value; walls below -1 leaves blocking rectangles and the grid untested, otherwise
// it becomes -1 when they stop the segment; zones below -1 leaves zones untested. A segment of no length
// meets nothing and touches no argument.
bool findLineCollision(const WorldContext& world, std::int32_t map, const MathYebLineSegment& segment,
                       std::int32_t& walls, std::int32_t skipCharacter, std::int32_t skipCharacter2,
                       std::int32_t skipTeam, std::int32_t& outCharacter, std::int32_t skipDoor, std::int32_t& outDoor,
                       std::int32_t skipVehicle, std::int32_t& outVehicle, std::int32_t skipScenery,
                       std::int32_t& outScenery, std::int32_t skipMapItem, std::int32_t& outMapItem,
                       std::int32_t skipTurret, std::int32_t& outTurret, std::int32_t zones, float z);

}  // namespace yeb
