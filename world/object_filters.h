#pragma once
// Which objects of a map a collision query considers at a height, and the one scan of the object kinds that
// the rectangle, segment and outline queries share, each with its own shape test.
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/game_data.h"
#include "game/map.h"
#include "world/collision_queries.h"
#include "world/query_reach.h"
#include "world/spatial_index.h"
#include "world/world_numbers.h"
#include "world/world_objects.h"

namespace yeb {

// Doors are as tall as this; characters, map items and turrets stand within 0 .. this.
inline constexpr float MoverReach = 64.0f;
inline constexpr float VehicleReach = 54.0f;  // vehicles meet what lies at most this far above or below them

inline bool vehicleCounts(const GameData& data, const Vehicle& v, float z) {
    if (v.noRect != 0 || v.nonExistent != 0 || v.wrecked == 1) return false;
    if (!(std::fabs(v.z - z) <= VehicleReach)) return false;
    return solidVehicleType(data, v) != nullptr;
}

inline bool sceneryCounts(const GameData& data, const Scenery& s, float z) {
    const SceneryType* type = entryOrNull(data.sceneryTypes, s.sceneryType);
    return type != nullptr && !(z > static_cast<float>(type->height));
}

inline bool mapItemCounts(const MapItem& item, float z) {
    return item.passable == 0 && item.look >= 0 && z >= 0.0f && z <= MoverReach;
}

inline bool turretCounts(const GameData& data, const Turret& t, float z) {
    return t.noRect == 0 && entryOrNull(data.turretTypes, t.turretType) != nullptr && z >= 0.0f && z <= MoverReach;
}

inline bool doorCounts(const GameData& data, const Door& d) {
    return d.noRect == 0 && entryOrNull(data.doorTypes, d.doorType) != nullptr;
}

// The first of the candidate indices (ascending) of list, other than skip, whose entry counts and is hit;
// -1 none. counts takes the entry and its index.
template <class T, class Counts, class Hit>
std::int32_t firstHit(const std::vector<T>& list, const std::vector<std::int32_t>& among, std::int32_t skip,
                      Counts counts, Hit hit) {
    for (const std::int32_t index : among) {
        const T& entry = list[static_cast<std::size_t>(index)];
        if (index == skip || !counts(entry, index)) continue;
        if (hit(entry)) return index;
    }
    return -1;
}

// The objects of the kinds asked for, in the order every query keeps: characters, doors, vehicles,
// sceneries, map items, turrets; the first hit of each and whether any was hit. The caller has already
// taken out the kinds its height rules leave out. Shape answers:
//   counts(const Character&, index)  the query's own rule for characters (ignore.character is passed over)
//   meets(const Character&)          whether it meets that character
//   meets(const Rect&)               whether it meets an object's box
//   meets(const PlacedOutline&)      whether it meets a vehicle's placed outline
template <class Shape>
QueryHit scanObjects(const GameData& data, Map& m, const QueryReach& reach, float z, QueryKinds kinds,
                     const QueryIgnore& ignore, const Shape& shape) {
    QueryHit found;
    const auto byBox = [&shape](const auto& entry) { return shape.meets(entry.rect); };
    // Characters are the many: the index's own boxes leave out those that cannot meet the reach before their
    // records are opened. The other kinds are few and their rectangles tested where they lie.
    if (tests(kinds, QueryKinds::Characters)) {
        found.character = firstHit(
            m.characters, candidatesMeeting(m, IndexedKind::Character, reach), ignore.character,
            [&shape](const Character& c, std::int32_t index) { return shape.counts(c, index); },
            [&shape](const Character& c) { return shape.meets(c); });
    }
    if (tests(kinds, QueryKinds::Doors)) {
        found.door = firstHit(
            m.doors, candidates(m, IndexedKind::Door, reach), ignore.door,
            [&data](const Door& d, std::int32_t) { return doorCounts(data, d); }, byBox);
    }
    if (tests(kinds, QueryKinds::Vehicles)) {
        found.vehicle = firstHit(
            m.vehicles, candidates(m, IndexedKind::Vehicle, reach), ignore.vehicle,
            [&data, z](const Vehicle& v, std::int32_t) { return vehicleCounts(data, v, z); },
            [&](const Vehicle& v) { return shape.meets(placeOutline(*solidVehicleType(data, v), v.x, v.y, v.angle)); });
    }
    if (tests(kinds, QueryKinds::Sceneries)) {
        found.scenery = firstHit(
            m.sceneries, candidates(m, IndexedKind::Scenery, reach), ignore.scenery,
            [&data, z](const Scenery& s, std::int32_t) { return sceneryCounts(data, s, z); }, byBox);
    }
    if (tests(kinds, QueryKinds::MapItems)) {
        found.mapItem = firstHit(
            m.mapItems, candidates(m, IndexedKind::MapItem, reach), ignore.mapItem,
            [z](const MapItem& item, std::int32_t) { return mapItemCounts(item, z); }, byBox);
    }
    if (tests(kinds, QueryKinds::Turrets)) {
        found.turret = firstHit(
            m.turrets, candidates(m, IndexedKind::Turret, reach), ignore.turret,
            [&data, z](const Turret& t, std::int32_t) { return turretCounts(data, t, z); }, byBox);
    }
    found.hit = found.character >= 0 || found.door >= 0 || found.vehicle >= 0 || found.scenery >= 0 ||
                found.mapItem >= 0 || found.turret >= 0;
    return found;
}

}  // namespace yeb
