#pragma once
// The questions every movement, probe, line of sight and light ray asks: does a turned rectangle, a segment
// or a vehicle's outline at a height meet anything on a map? Each query is told what to test (a set of
// kinds), what to pass over (one ignore record), and returns what it found: the first hit of each kind and
// whether anything stops the shape. The objects are scanned kind by kind in one order (characters, doors,
// vehicles, sceneries, map items, turrets), then the walls and zones, and the collision grid last, only when
// nothing else stopped the shape. A map without cells (an interface map) has no grid to meet: its queries
// meet objects only. Queries only read the world.
#include <cstdint>

#include "base/geometry.h"
#include "mathlib/math_yeb.h"
#include "world/world_context.h"

namespace yeb {

// What a query tests; combine with |.
enum class QueryKinds : std::uint8_t {
    None = 0,
    Characters = 1 << 0,
    Doors = 1 << 1,
    Vehicles = 1 << 2,
    Sceneries = 1 << 3,
    MapItems = 1 << 4,
    Turrets = 1 << 5,
    Walls = 1 << 6,  // the blocking rectangles and the collision grid
    Zones = 1 << 7,  // zones whose Block is set stop the shape
    Movers = Characters | Doors | Vehicles,
    Objects = Movers | Sceneries | MapItems | Turrets,
    All = Objects | Walls | Zones,
};

constexpr QueryKinds operator|(QueryKinds a, QueryKinds b) {
    return static_cast<QueryKinds>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr QueryKinds without(QueryKinds kinds, QueryKinds removed) {
    return static_cast<QueryKinds>(static_cast<std::uint8_t>(kinds) & ~static_cast<std::uint8_t>(removed));
}
// Whether kinds holds any of kind.
constexpr bool tests(QueryKinds kinds, QueryKinds kind) {
    return (static_cast<std::uint8_t>(kinds) & static_cast<std::uint8_t>(kind)) != 0;
}

// What a query passes over: one index of each kind (-1 none).
struct QueryIgnore {
    // The rectangle's querier: never reported, and its standing height, team, AI and state shape the test.
    // The segment and the outline only pass it over.
    std::int32_t character = -1;
    std::int32_t otherCharacter = -1;  // the segment passes over a second character
    // The segment passes over the characters of this team; the default -1 passes over every character
    // without a team, as the world's sight lines expect.
    std::int32_t team = -1;
    // Without a querier, a door (then a vehicle) named here also makes the rectangle as tall as that kind.
    std::int32_t door = -1;
    std::int32_t vehicle = -1;
    std::int32_t scenery = -1;
    std::int32_t mapItem = -1;
    std::int32_t turret = -1;
};

// What a query found. A kind not tested reports -1.
struct QueryHit {
    bool hit = false;  // something tested stops the shape
    std::int32_t character = -1;
    std::int32_t door = -1;
    std::int32_t vehicle = -1;
    std::int32_t scenery = -1;
    std::int32_t mapItem = -1;
    std::int32_t turret = -1;
    // The rectangle: the zone touched last, up to and including the first blocking one. The segment and the
    // outline: the blocking zone that stopped them.
    std::int32_t zone = -1;
    bool walls = false;  // a blocking rectangle or the collision grid stops the shape

    friend bool operator==(const QueryHit&, const QueryHit&) = default;
};

// rect, turned by angle about its centre, at height z. The movers (characters, doors, vehicles) are left
// out when the querier is in a vehicle, dead, gone or without a box; doors count only from -50 to 64.
QueryHit findRectCollision(const WorldContext& world, std::int32_t map, const Rect& rect, float angle, float z,
                           QueryKinds kinds, const QueryIgnore& ignore);

// The common call: an unturned rectangle against everything.
inline QueryHit findRectCollision(const WorldContext& world, std::int32_t map, const Rect& rect, float z,
                                  const QueryIgnore& ignore) {
    return findRectCollision(world, map, rect, 0.0f, z, QueryKinds::All, ignore);
}

// The segment at height z; characters and doors count only up to 64. A segment of no length meets nothing.
QueryHit findLineCollision(const WorldContext& world, std::int32_t map, const MathYebLineSegment& segment, float z,
                           QueryKinds kinds, const QueryIgnore& ignore = {});

// The common call: a line of sight, stopped by objects and walls (zones let it through).
inline QueryHit findLineCollision(const WorldContext& world, std::int32_t map, const MathYebLineSegment& segment,
                                  float z, const QueryIgnore& ignore) {
    return findLineCollision(world, map, segment, z, QueryKinds::Objects | QueryKinds::Walls, ignore);
}

}  // namespace yeb
