/*
 * Tests a vehicle's outline, placed at a proposed position and angle, against its map in stages:
 * objects first, then blocking rects, blocking zones, and last the collision grid. The first stage
 * that hits ends the search. OutlineShape carries the placed outline through these tests, each a
 * cheap reach check before the exact polygon test. The public function hands the whole search to
 * checkedQuery, which supplies the scan mode.
 */
#include "world/vehicle_collision.h"

#include <cmath>

#include "world/object_filters.h"
#include "world/query_reach.h"
#include "world/query_scan.h"
#include "world/spatial_index.h"
#include "world/tile_grid.h"
#include "world/world_numbers.h"
#include "world/world_objects.h"

namespace yeb {

namespace {

constexpr float LowestReach = -54.0f;  // characters and doors meet vehicles from this height up to MoverReach
constexpr std::int32_t KeepsOffSunkenGround = 1;  // bit of a vehicle type's movementFlags
constexpr std::int32_t GroundLevel = -1;          // at this level every cell but sunken ground counts as crossed

// The placed outline of the vehicle that moves.
struct OutlineShape {
    // Only references are kept, so the reach and the outline must outlive the shape; here all are
    // locals of one query.
    MathLibrary& math;
    const QueryReach& reach;
    const PlacedOutline& outline;

    bool meets(const Rect& box) const {
        const PlacedOutline& o = outline;
        return reach.mayMeet(box) &&
               math.intersectPolyRect(o.polygon, o.angle, o.left, o.top, o.width, o.height, mathRect(box), 0.0f);
    }
    bool meets(const PlacedOutline& other) const {
        const PlacedOutline& o = outline;
        return reach.mayMeet(centreX(other), centreY(other), outlineRadius(other)) &&
               math.intersectPolyPoly(o.polygon, o.angle, o.left, o.top, o.width, o.height, other.polygon, other.angle,
                                      other.left, other.top, other.width, other.height);
    }
    // Riders do not count, so the moving vehicle is not stopped by its own occupants.
    bool counts(const Character& c, std::int32_t) const {
        return c.nonExistent == 0 && c.noRect == 0 && c.vehicleIndex == -1 && c.state != CharacterDead;
    }
    bool meets(const Character& c) const { return meets(c.collisionBox); }
};

}  // namespace

QueryHit findVehicleCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, std::int32_t vehicle,
                                float angle, float x, float y, float z, QueryKinds kinds, const QueryIgnore& ignore) {
    Map& m = world.state.maps[map];
    MathLibrary& math = world.math;
    const VehicleType* type = solidVehicleType(world.data, element(m.vehicles, vehicle));
    if (type == nullptr) return QueryHit{};
    const PlacedOutline o = placeOutline(*type, x, y, angle);
    const QueryReach bounds = around(centreX(o), centreY(o), outlineRadius(o));
    // The mode changes only which candidates are gathered; the shape tests against bounds either
    // way.
    const QueryReach reach = mode == ScanMode::Reach ? bounds : QueryReach{};
    const OutlineShape shape{math, bounds, o};
    // Both ends are included: at -54 characters and doors still count, at -54.5 they are dropped.
    // The negated form drops them for a NaN height too.
    if (!(z >= LowestReach && z <= MoverReach)) kinds = without(kinds, QueryKinds::Characters | QueryKinds::Doors);
    QueryIgnore passOver = ignore;
    // Without this the vehicle would collide with itself where it now stands.
    passOver.vehicle = vehicle;
    QueryHit found = scanObjects(world.data, m, reach, z, kinds, passOver, shape);
    if (found.hit) return found;

    if (tests(kinds, QueryKinds::Walls)) {
        for (const std::int32_t i : candidates(m, IndexedKind::BlockingRect, reach)) {
            const BlockingRect& blocker = m.blockingRects[static_cast<std::size_t>(i)];
            // A blocker as high as z still blocks: with height 32, a vehicle at 32 is stopped and
            // one at 32.5 passes over.
            if (!(z > blocker.height) && shape.meets(blocker.rect)) {
                found.hit = found.walls = true;
                return found;
            }
        }
    }
    if (tests(kinds, QueryKinds::Zones)) {
        for (const std::int32_t i : candidates(m, IndexedKind::Zone, reach)) {
            const Zone& zone = m.zones[static_cast<std::size_t>(i)];
            // Zones block at every height, as z is not compared.
            if (zone.block != 0 && zone.noRect == 0 && shape.meets(zone.rect)) {
                found.hit = true;
                found.zone = i;
                return found;
            }
        }
    }
    if (!tests(kinds, QueryKinds::Walls) || map < 0 || !hasCells(m)) return found;
    const MathYebTileGrid grid = mathGrid(m.collisionGrid);
    const bool onGrid =
        math.intersectArrayPoly(grid, o.polygon, o.angle, roundLevel(z), o.left, o.top, o.width, o.height);
    // Tried only at exactly ground height with no hit on the grid. No crossing at GroundLevel
    // means that no ordinary cell lies under the outline, so a vehicle only partly over sunken
    // ground still passes.
    const bool offGround =
        !onGrid && z == 0.0f && (type->movementFlags & KeepsOffSunkenGround) != 0 &&
        !math.intersectArrayPoly(grid, o.polygon, o.angle, GroundLevel, o.left, o.top, o.width, o.height);
    found.hit = found.walls = onGrid || offGround;
    return found;
}

QueryHit findVehicleCollision(const WorldContext& world, std::int32_t map, std::int32_t vehicle, float angle, float x,
                              float y, float z, QueryKinds kinds, const QueryIgnore& ignore) {
    return checkedQuery(u"vehicle outline", [&](ScanMode mode) {
        return findVehicleCollisionBy(mode, world, map, vehicle, angle, x, y, z, kinds, ignore);
    });
}

}  // namespace yeb
