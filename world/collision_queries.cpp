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

constexpr float DoorFloor = -50.0f;
constexpr std::int32_t DoorQuerierHeight = 64;
constexpr std::int32_t VehicleQuerierHeight = 54;

struct Querier {
    std::int32_t height = 0;
    std::int32_t team = -1;
    bool excluded = false;
    bool aiDriven = false;
};

Querier describeQuerier(const WorldContext& world, const Map& m, std::int32_t querier, std::int32_t skipDoor,
                        std::int32_t skipVehicle) {
    Querier q;
    if (querier == -1) {
        q.height = skipDoor >= 0 ? DoorQuerierHeight : (skipVehicle >= 0 ? VehicleQuerierHeight : 0);
        return q;
    }
    const Character& c = element(m.characters, querier);
    q.height = standingHeight(world.data, c);
    q.team = c.team;
    q.excluded = c.vehicleIndex >= 0 || c.noRect == 1 || c.state == DeadState || c.nonExistent == 1;
    q.aiDriven = (c.aiEnabled & 1) != 0;
    return q;
}

bool characterIsSolid(const GameData& data, const Character& c) {
    return bodyPieceOf(data, c) != nullptr && c.nonExistent == 0 && c.noRect == 0 && c.vehicleIndex == -1 &&
           c.state != DeadState;
}

}  // namespace

bool findRectCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, const Rect& rect, float angle,
                         std::int32_t querier, std::int32_t& outCharacter, std::int32_t skipDoor, std::int32_t& outDoor,
                         std::int32_t skipVehicle, std::int32_t& outVehicle, std::int32_t skipScenery,
                         std::int32_t& outScenery, std::int32_t skipMapItem, std::int32_t& outMapItem,
                         std::int32_t skipTurret, std::int32_t& outTurret, std::int32_t& outZone, float z,
                         bool skipMovers) {
    outCharacter = outDoor = outVehicle = outScenery = outMapItem = outTurret = outZone = -1;
    Map& m = world.state.maps[map];
    const GameData& data = world.data;
    MathLibrary& math = world.math;
    const MathYebRect shape = mathRect(rect);
    const QueryReach reach = mode == ScanMode::Reach ? reachOf(rect, angle) : QueryReach{};
    const auto hitsBox = [&](const Rect& box) {
        return reach.mayMeet(box) && math.intersectRectRect(mathRect(box), 0.0f, shape, angle);
    };
    const Querier q = describeQuerier(world, m, querier, skipDoor, skipVehicle);
    bool result = false;

    if (!q.excluded && !skipMovers) {
        outCharacter = firstHit(
            m.characters, candidates(m, IndexedKind::Character, reach), querier,
            [&](const Character& c) {
                if (!reach.mayMeet(c.collisionBox) && !(q.aiDriven && reach.mayMeet(c.reservedBox))) return false;
                if (c.team != -1 && c.team == q.team) return false;
                if (!characterIsSolid(data, c)) return false;
                const float d = c.z - z;
                return (d >= 0.0f && d <= static_cast<float>(q.height)) ||
                       (-d >= 0.0f && -d <= static_cast<float>(standingHeight(data, c)));
            },
            [&](const Character& c) { return (q.aiDriven && hitsBox(c.reservedBox)) || hitsBox(c.collisionBox); });
        if (z >= DoorFloor && z <= MoverReach) {
            outDoor = firstHit(
                m.doors, candidates(m, IndexedKind::Door, reach), skipDoor,
                [&](const Door& d) { return doorCounts(data, d); }, [&](const Door& d) { return hitsBox(d.rect); });
        }
        outVehicle = firstHit(
            m.vehicles, candidates(m, IndexedKind::Vehicle, reach), skipVehicle,
            [&](const Vehicle& v) { return vehicleCounts(data, v, z); },
            [&](const Vehicle& v) {
                const PlacedOutline o = placeOutline(*solidVehicleType(data, v), v.x, v.y, v.angle);
                return reach.mayMeet(centreX(o), centreY(o), outlineRadius(o)) &&
                       math.intersectPolyRect(o.polygon, o.angle, o.left, o.top, o.width, o.height, shape, angle);
            });
        result = outCharacter >= 0 || outDoor >= 0 || outVehicle >= 0;
    }
    outScenery = firstHit(
        m.sceneries, candidates(m, IndexedKind::Scenery, reach), skipScenery,
        [&](const Scenery& s) { return sceneryCounts(data, s, z); }, [&](const Scenery& s) { return hitsBox(s.rect); });
    outMapItem = firstHit(
        m.mapItems, candidates(m, IndexedKind::MapItem, reach), skipMapItem,
        [&](const MapItem& item) { return mapItemCounts(item, z); },
        [&](const MapItem& item) { return hitsBox(item.rect); });
    outTurret = firstHit(
        m.turrets, candidates(m, IndexedKind::Turret, reach), skipTurret,
        [&](const Turret& t) { return turretCounts(data, t, z); }, [&](const Turret& t) { return hitsBox(t.rect); });
    result = result || outScenery >= 0 || outMapItem >= 0 || outTurret >= 0;

    for (const std::int32_t i : candidates(m, IndexedKind::BlockingRect, reach)) {
        if (hitsBox(m.blockingRects[static_cast<std::size_t>(i)].rect)) {
            result = true;
            break;
        }
    }
    for (const std::int32_t i : candidates(m, IndexedKind::Zone, reach)) {
        const Zone& zone = m.zones[static_cast<std::size_t>(i)];
        if (zone.noRect != 0 || !hitsBox(zone.rect)) continue;
        outZone = i;
        if (zone.block != 0) {
            result = true;
            break;
        }
    }
    if (!result && map >= 0 && hasCells(m)) {
        result = math.intersectArrayRect(mathGrid(m.collisionGrid), shape, angle, floorLevel(z));
    }
    return result;
}

bool findLineCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, const MathYebLineSegment& segment,
                         std::int32_t& walls, std::int32_t skipCharacter, std::int32_t skipCharacter2,
                         std::int32_t skipTeam, std::int32_t& outCharacter, std::int32_t skipDoor,
                         std::int32_t& outDoor, std::int32_t skipVehicle, std::int32_t& outVehicle,
                         std::int32_t skipScenery, std::int32_t& outScenery, std::int32_t skipMapItem,
                         std::int32_t& outMapItem, std::int32_t skipTurret, std::int32_t& outTurret, std::int32_t zones,
                         float z) {
    if (segment.x1 == segment.x2 && segment.y1 == segment.y2) return false;
    Map& m = world.state.maps[map];
    const GameData& data = world.data;
    MathLibrary& math = world.math;
    const QueryReach reach = mode == ScanMode::Reach ? reachOf(segment) : QueryReach{};
    const auto touches = [&](const Rect& box) {
        return reach.mayMeet(box) && math.intersectRectLine(mathRect(box), 0.0f, segment);
    };
    bool result = false;
    // A kind asked for (out not below -1) is reset and scanned; the first hit makes the result true.
    const auto scan = [&result](std::int32_t& out, auto search) {
        if (out < -1) return;
        out = search();
        result = result || out >= 0;
    };

    if (z <= MoverReach) {
        scan(outCharacter, [&] {
            return firstHit(
                m.characters, candidates(m, IndexedKind::Character, reach), skipCharacter,
                [&](const Character& c) {
                    const auto index = static_cast<std::int32_t>(&c - m.characters.data());
                    return index != skipCharacter2 && c.team != skipTeam && c.nonExistent == 0 && c.noRect == 0 &&
                           c.vehicleIndex == -1 && c.state != DeadState;
                },
                [&](const Character& c) { return touches(c.collisionBox); });
        });
        scan(outDoor, [&] {
            return firstHit(
                m.doors, candidates(m, IndexedKind::Door, reach), skipDoor,
                [&](const Door& d) { return doorCounts(data, d); }, [&](const Door& d) { return touches(d.rect); });
        });
    }
    scan(outVehicle, [&] {
        return firstHit(
            m.vehicles, candidates(m, IndexedKind::Vehicle, reach), skipVehicle,
            [&](const Vehicle& v) { return vehicleCounts(data, v, z); },
            [&](const Vehicle& v) {
                const PlacedOutline o = placeOutline(*solidVehicleType(data, v), v.x, v.y, v.angle);
                return reach.mayMeet(centreX(o), centreY(o), outlineRadius(o)) &&
                       math.intersectPolyLine(o.polygon, o.angle, o.left, o.top, o.width, o.height, segment);
            });
    });
    scan(outScenery, [&] {
        return firstHit(
            m.sceneries, candidates(m, IndexedKind::Scenery, reach), skipScenery,
            [&](const Scenery& s) { return sceneryCounts(data, s, z); },
            [&](const Scenery& s) { return touches(s.rect); });
    });
    scan(outMapItem, [&] {
        return firstHit(
            m.mapItems, candidates(m, IndexedKind::MapItem, reach), skipMapItem,
            [&](const MapItem& item) { return mapItemCounts(item, z); },
            [&](const MapItem& item) { return touches(item.rect); });
    });
    scan(outTurret, [&] {
        return firstHit(
            m.turrets, candidates(m, IndexedKind::Turret, reach), skipTurret,
            [&](const Turret& t) { return turretCounts(data, t, z); },
            [&](const Turret& t) { return touches(t.rect); });
    });
    if (walls < -1 && zones < -1) return result;
    if (zones >= -1) {
        for (const std::int32_t i : candidates(m, IndexedKind::Zone, reach)) {
            const Zone& zone = m.zones[static_cast<std::size_t>(i)];
            if (zone.noRect == 0 && zone.block != 0 && touches(zone.rect)) {
                result = true;
                break;
            }
        }
    }
    if (walls < -1) return result;
    for (const std::int32_t i : candidates(m, IndexedKind::BlockingRect, reach)) {
        if (touches(m.blockingRects[static_cast<std::size_t>(i)].rect)) {
            walls = -1;
            return true;
        }
    }
    if (!result && map >= 0 && hasCells(m) &&
        math.intersectArrayLine(mathGrid(m.collisionGrid), segment, roundLevel(z))) {
        walls = -1;
        result = true;
    }
    return result;
}

bool findRectCollision(const WorldContext& world, std::int32_t map, const Rect& rect, float angle, std::int32_t querier,
                       std::int32_t& outCharacter, std::int32_t skipDoor, std::int32_t& outDoor,
                       std::int32_t skipVehicle, std::int32_t& outVehicle, std::int32_t skipScenery,
                       std::int32_t& outScenery, std::int32_t skipMapItem, std::int32_t& outMapItem,
                       std::int32_t skipTurret, std::int32_t& outTurret, std::int32_t& outZone, float z,
                       bool skipMovers) {
    const auto run = [&](ScanMode mode, QueryOuts& o) {
        return findRectCollisionBy(mode, world, map, rect, angle, querier, o[0], skipDoor, o[1], skipVehicle, o[2],
                                   skipScenery, o[3], skipMapItem, o[4], skipTurret, o[5], o[6], z, skipMovers);
    };
    QueryOuts outs{};
    const bool result = checkedQuery(u"rectangle", outs, run);
    outCharacter = outs[0], outDoor = outs[1], outVehicle = outs[2], outScenery = outs[3], outMapItem = outs[4];
    outTurret = outs[5], outZone = outs[6];
    return result;
}

bool findLineCollision(const WorldContext& world, std::int32_t map, const MathYebLineSegment& segment,
                       std::int32_t& walls, std::int32_t skipCharacter, std::int32_t skipCharacter2,
                       std::int32_t skipTeam, std::int32_t& outCharacter, std::int32_t skipDoor, std::int32_t& outDoor,
                       std::int32_t skipVehicle, std::int32_t& outVehicle, std::int32_t skipScenery,
                       std::int32_t& outScenery, std::int32_t skipMapItem, std::int32_t& outMapItem,
                       std::int32_t skipTurret, std::int32_t& outTurret, std::int32_t zones, float z) {
    const auto run = [&](ScanMode mode, QueryOuts& o) {
        return findLineCollisionBy(mode, world, map, segment, o[6], skipCharacter, skipCharacter2, skipTeam, o[0],
                                   skipDoor, o[1], skipVehicle, o[2], skipScenery, o[3], skipMapItem, o[4], skipTurret,
                                   o[5], zones, z);
    };
    QueryOuts outs{outCharacter, outDoor, outVehicle, outScenery, outMapItem, outTurret, walls};
    const bool result = checkedQuery(u"segment", outs, run);
    outCharacter = outs[0], outDoor = outs[1], outVehicle = outs[2], outScenery = outs[3], outMapItem = outs[4];
    outTurret = outs[5], walls = outs[6];
    return result;
}

}  // namespace yeb
