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

}  // namespace

bool findVehicleCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, float angle, float x, float y,
                            float z, std::int32_t vehicle, std::int32_t skipCharacter, std::int32_t& outCharacter,
                            std::int32_t skipDoor, std::int32_t& outDoor, std::int32_t& outVehicle,
                            std::int32_t skipScenery, std::int32_t& outScenery, std::int32_t skipMapItem,
                            std::int32_t& outMapItem, std::int32_t skipTurret, std::int32_t& outTurret) {
    outCharacter = outDoor = outVehicle = outScenery = outMapItem = outTurret = -1;
    Map& m = world.state.maps[map];
    const GameData& data = world.data;
    MathLibrary& math = world.math;
    const VehicleType* type = solidVehicleType(data, element(m.vehicles, vehicle));
    if (type == nullptr) return false;
    const PlacedOutline o = placeOutline(*type, x, y, angle);
    const QueryReach reach = mode == ScanMode::Reach ? around(centreX(o), centreY(o), outlineRadius(o)) : QueryReach{};
    const auto crosses = [&](const Rect& box) {
        return reach.mayMeet(box) &&
               math.intersectPolyRect(o.polygon, o.angle, o.left, o.top, o.width, o.height, mathRect(box), 0.0f);
    };

    if (z >= LowestReach && z <= MoverReach) {
        outCharacter = firstHit(
            m.characters, candidates(m, IndexedKind::Character, reach), skipCharacter,
            [](const Character& c) {
                return c.nonExistent == 0 && c.noRect == 0 && c.vehicleIndex == -1 && c.state != DeadState;
            },
            [&](const Character& c) { return crosses(c.collisionBox); });
        outDoor = firstHit(
            m.doors, candidates(m, IndexedKind::Door, reach), skipDoor,
            [&](const Door& d) { return doorCounts(data, d); }, [&](const Door& d) { return crosses(d.rect); });
    }
    outVehicle = firstHit(
        m.vehicles, candidates(m, IndexedKind::Vehicle, reach), vehicle,
        [&](const Vehicle& v) { return vehicleCounts(data, v, z); },
        [&](const Vehicle& v) {
            const PlacedOutline other = placeOutline(*solidVehicleType(data, v), v.x, v.y, v.angle);
            return reach.mayMeet(centreX(other), centreY(other), outlineRadius(other)) &&
                   math.intersectPolyPoly(o.polygon, o.angle, o.left, o.top, o.width, o.height, other.polygon,
                                          other.angle, other.left, other.top, other.width, other.height);
        });
    outScenery = firstHit(
        m.sceneries, candidates(m, IndexedKind::Scenery, reach), skipScenery,
        [&](const Scenery& s) { return sceneryCounts(data, s, z); }, [&](const Scenery& s) { return crosses(s.rect); });
    outMapItem = firstHit(
        m.mapItems, candidates(m, IndexedKind::MapItem, reach), skipMapItem,
        [&](const MapItem& item) { return mapItemCounts(item, z); },
        [&](const MapItem& item) { return crosses(item.rect); });
    outTurret = firstHit(
        m.turrets, candidates(m, IndexedKind::Turret, reach), skipTurret,
        [&](const Turret& t) { return turretCounts(data, t, z); }, [&](const Turret& t) { return crosses(t.rect); });
    if (outCharacter >= 0 || outDoor >= 0 || outVehicle >= 0 || outScenery >= 0 || outMapItem >= 0 || outTurret >= 0) {
        return true;
    }
    for (const std::int32_t i : candidates(m, IndexedKind::BlockingRect, reach)) {
        const BlockingRect& blocker = m.blockingRects[static_cast<std::size_t>(i)];
        if (!(z > blocker.height) && crosses(blocker.rect)) return true;
    }
    for (const std::int32_t i : candidates(m, IndexedKind::Zone, reach)) {
        const Zone& zone = m.zones[static_cast<std::size_t>(i)];
        if (zone.block != 0 && zone.noRect == 0 && crosses(zone.rect)) return true;
    }
    if (map < 0 || !hasCells(m)) return false;
    const MathYebTileGrid grid = mathGrid(m.collisionGrid);
    if (math.intersectArrayPoly(grid, o.polygon, o.angle, roundLevel(z), o.left, o.top, o.width, o.height)) return true;
    if (z == 0.0f && (type->movementFlags & KeepsOffSunkenGround) != 0) {
        return !math.intersectArrayPoly(grid, o.polygon, o.angle, GroundLevel, o.left, o.top, o.width, o.height);
    }
    return false;
}

bool findVehicleCollision(const WorldContext& world, std::int32_t map, float angle, float x, float y, float z,
                          std::int32_t vehicle, std::int32_t skipCharacter, std::int32_t& outCharacter,
                          std::int32_t skipDoor, std::int32_t& outDoor, std::int32_t& outVehicle,
                          std::int32_t skipScenery, std::int32_t& outScenery, std::int32_t skipMapItem,
                          std::int32_t& outMapItem, std::int32_t skipTurret, std::int32_t& outTurret) {
    const auto run = [&](ScanMode mode, QueryOuts& o) {
        return findVehicleCollisionBy(mode, world, map, angle, x, y, z, vehicle, skipCharacter, o[0], skipDoor, o[1],
                                      o[2], skipScenery, o[3], skipMapItem, o[4], skipTurret, o[5]);
    };
    QueryOuts outs{};
    const bool result = checkedQuery(u"vehicle outline", outs, run);
    outCharacter = outs[0], outDoor = outs[1], outVehicle = outs[2], outScenery = outs[3], outMapItem = outs[4];
    outTurret = outs[5];
    return result;
}

}  // namespace yeb
