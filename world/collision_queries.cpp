/*
 * Answers what a turned rectangle or a line segment meets on a map at a given height. Each query
 * wraps its geometry in a shape, drops the kinds of object that its height or its asker rules out,
 * and lets scanObjects try the rest through the shape's counts and meets. Blocking rectangles,
 * zones and, last, the collision grid are then tested here. The public functions hand the By forms
 * to checkedQuery, which supplies the ScanMode.
 */
#include "world/collision_queries.h"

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

// Lowest z at which a rectangle still tests doors; segments have no such lower limit.
constexpr float DoorFloor = -50.0f;
constexpr std::int32_t DoorQuerierHeight = 64;
constexpr std::int32_t VehicleQuerierHeight = 54;

// What a rectangle query needs to know about whoever asks. The defaults describe an asker with no
// height and no team, to whom no team rule applies.
struct Querier {
    std::int32_t height = 0;
    std::int32_t team = -1;
    bool excluded = false;
    bool aiDriven = false;
};

// A character named in ignore takes precedence over a door, and a door over a vehicle; only
// character -1 means none, and any other value is looked up in the map's characters.
Querier describeQuerier(const WorldContext& world, const Map& m, const QueryIgnore& ignore) {
    Querier q;
    if (ignore.character == -1) {
        q.height = ignore.door >= 0 ? DoorQuerierHeight : (ignore.vehicle >= 0 ? VehicleQuerierHeight : 0);
        return q;
    }
    const Character& c = element(m.characters, ignore.character);
    q.height = standingHeight(world.data, c);
    q.team = c.team;
    // An asker that is itself in a vehicle, without a box, dead or nonexistent does not collide
    // with movers; walls and zones still stop it.
    q.excluded = c.vehicleIndex >= 0 || c.noRect == 1 || c.state == CharacterDead || c.nonExistent == 1;
    q.aiDriven = (c.aiEnabled & AiDrivenBit) != 0;
    return q;
}

// Used by rectangles only: it also demands a body piece, which SegmentShape::counts does not.
bool characterIsSolid(const GameData& data, const Character& c) {
    return bodyPieceOf(data, c) != nullptr && c.nonExistent == 0 && c.noRect == 0 && c.vehicleIndex == -1 &&
           c.state != CharacterDead;
}

// Each shape tests an object against the shape's own bounds before the exact test, in the full scan too: the
// exact test loses precision on a box millions of pixels wide (a damaged map's) and may let it meet a shape far
// from it, while the bounds test is exact, so the index and the full scan must decide alike.

// A turned rectangle; an AI-driven querier also keeps out of the boxes other characters reserved.
struct RectShape {
    const GameData& data;
    MathLibrary& math;
    const QueryReach& reach;
    MathYebRect rect;
    float angle;
    float z;
    Querier querier;

    bool meets(const Rect& box) const {
        return reach.mayMeet(box) && math.intersectRectRect(mathRect(box), 0.0f, rect, angle);
    }
    bool meets(const PlacedOutline& o) const {
        return reach.mayMeet(centreX(o), centreY(o), outlineRadius(o)) &&
               math.intersectPolyRect(o.polygon, o.angle, o.left, o.top, o.width, o.height, rect, angle);
    }
    // The two height spans must overlap. With an asker 64 high at z 0, a character at z 60 counts
    // and one at z 70 does not; one at z -30 counts if it stands at least 30 high. Team -1 is no
    // team, so two characters with -1 still block each other.
    bool counts(const Character& c, std::int32_t) const {
        if (!reach.mayMeet(c.collisionBox) && !(querier.aiDriven && reach.mayMeet(c.reservedBox))) return false;
        if (c.team != -1 && c.team == querier.team) return false;
        if (!characterIsSolid(data, c)) return false;
        const float d = c.z - z;
        return (d >= 0.0f && d <= static_cast<float>(querier.height)) ||
               (-d >= 0.0f && -d <= static_cast<float>(standingHeight(data, c)));
    }
    bool meets(const Character& c) const { return (querier.aiDriven && meets(c.reservedBox)) || meets(c.collisionBox); }
};

struct SegmentShape {
    MathLibrary& math;
    const QueryReach& reach;
    const MathYebLineSegment& segment;
    const QueryIgnore& ignore;

    bool meets(const Rect& box) const {
        return reach.mayMeet(box) && math.intersectRectLine(mathRect(box), 0.0f, segment);
    }
    bool meets(const PlacedOutline& o) const {
        return reach.mayMeet(centreX(o), centreY(o), outlineRadius(o)) &&
               math.intersectPolyLine(o.polygon, o.angle, o.left, o.top, o.width, o.height, segment);
    }
    // Compares no heights: once the query's z lets characters in, one at any z counts. The team
    // test makes no exception for -1, so an ignore.team of -1 passes over characters whose team is
    // -1.
    bool counts(const Character& c, std::int32_t index) const {
        return index != ignore.otherCharacter && c.team != ignore.team && c.nonExistent == 0 && c.noRect == 0 &&
               c.vehicleIndex == -1 && c.state != CharacterDead;
    }
    bool meets(const Character& c) const { return meets(c.collisionBox); }
};

}  // namespace

QueryHit findRectCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, const Rect& rect, float angle,
                             float z, QueryKinds kinds, const QueryIgnore& ignore) {
    Map& m = world.state.maps[map];
    MathLibrary& math = world.math;
    const QueryReach bounds = reachOf(rect, angle);
    // Only the candidate lookup widens in the full scan; the shape keeps the true bounds in both
    // modes.
    const QueryReach reach = mode == ScanMode::Reach ? bounds : QueryReach{};
    const RectShape shape{world.data, math, bounds, mathRect(rect), angle, z, describeQuerier(world, m, ignore)};
    if (shape.querier.excluded) kinds = without(kinds, QueryKinds::Movers);
    // Written as a negated range so that a NaN height drops the doors too.
    if (!(z >= DoorFloor && z <= MoverReach)) kinds = without(kinds, QueryKinds::Doors);
    QueryHit found = scanObjects(world.data, m, reach, z, kinds, ignore, shape);

    if (tests(kinds, QueryKinds::Walls)) {
        for (const std::int32_t i : candidates(m, IndexedKind::BlockingRect, reach)) {
            if (shape.meets(m.blockingRects[static_cast<std::size_t>(i)].rect)) {
                found.hit = found.walls = true;
                break;
            }
        }
    }
    // Runs even after a hit, because the zone is reported as well. A zone that does not block is
    // recorded without setting hit, and later ones overwrite it until a blocking one ends the
    // search: candidates 2 (open), 5 (blocking), 7 give zone 5.
    if (tests(kinds, QueryKinds::Zones)) {
        for (const std::int32_t i : candidates(m, IndexedKind::Zone, reach)) {
            const Zone& zone = m.zones[static_cast<std::size_t>(i)];
            if (zone.noRect != 0 || !shape.meets(zone.rect)) continue;
            found.zone = i;
            if (zone.block != 0) {
                found.hit = true;
                break;
            }
        }
    }
    // The grid is asked only when nothing else was hit, so walls can stay false although a solid
    // cell is met too. Map -1, the party slot, never reaches the grid.
    if (!found.hit && tests(kinds, QueryKinds::Walls) && map >= 0 && hasCells(m) &&
        math.intersectArrayRect(mathGrid(m.collisionGrid), shape.rect, angle, floorLevel(z))) {
        found.hit = found.walls = true;
    }
    return found;
}

QueryHit findLineCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map,
                             const MathYebLineSegment& segment, float z, QueryKinds kinds, const QueryIgnore& ignore) {
    // A segment without length meets nothing, even inside a solid.
    if (segment.x1 == segment.x2 && segment.y1 == segment.y2) return QueryHit{};
    Map& m = world.state.maps[map];
    MathLibrary& math = world.math;
    const QueryReach bounds = reachOf(segment);
    const QueryReach reach = mode == ScanMode::Reach ? bounds : QueryReach{};
    const SegmentShape shape{math, bounds, segment, ignore};
    if (!(z <= MoverReach)) kinds = without(kinds, QueryKinds::Characters | QueryKinds::Doors);
    QueryHit found = scanObjects(world.data, m, reach, z, kinds, ignore, shape);

    if (tests(kinds, QueryKinds::Zones)) {
        for (const std::int32_t i : candidates(m, IndexedKind::Zone, reach)) {
            const Zone& zone = m.zones[static_cast<std::size_t>(i)];
            // Unlike the rectangle query, a segment ignores zones that do not block and never
            // reports them.
            if (zone.noRect == 0 && zone.block != 0 && shape.meets(zone.rect)) {
                found.hit = true;
                found.zone = i;
                break;
            }
        }
    }
    if (!tests(kinds, QueryKinds::Walls)) return found;
    // Tested even when an object was already hit, so walls can be set beside that object; the grid
    // below is skipped in that case.
    for (const std::int32_t i : candidates(m, IndexedKind::BlockingRect, reach)) {
        if (shape.meets(m.blockingRects[static_cast<std::size_t>(i)].rect)) {
            found.hit = found.walls = true;
            return found;
        }
    }
    // The level comes from roundLevel here but from floorLevel in the rectangle query, so the two
    // can read the grid at different levels for the same z.
    if (!found.hit && map >= 0 && hasCells(m) &&
        math.intersectArrayLine(mathGrid(m.collisionGrid), segment, roundLevel(z))) {
        found.hit = found.walls = true;
    }
    return found;
}

QueryHit findRectCollision(const WorldContext& world, std::int32_t map, const Rect& rect, float angle, float z,
                           QueryKinds kinds, const QueryIgnore& ignore) {
    // The lambda builds its result afresh from the arguments on each call, so a run in one mode
    // leaves nothing behind for a run in another.
    return checkedQuery(u"rectangle", [&](ScanMode mode) {
        return findRectCollisionBy(mode, world, map, rect, angle, z, kinds, ignore);
    });
}

QueryHit findLineCollision(const WorldContext& world, std::int32_t map, const MathYebLineSegment& segment, float z,
                           QueryKinds kinds, const QueryIgnore& ignore) {
    return checkedQuery(
        u"segment", [&](ScanMode mode) { return findLineCollisionBy(mode, world, map, segment, z, kinds, ignore); });
}

}  // namespace yeb
