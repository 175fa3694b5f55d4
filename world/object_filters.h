#pragma once
// Which objects of a map a collision query considers at a height, shared by the rectangle, segment and
// outline queries, and the scan that finds the first one hit.
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/game/game_data.h"
#include "data/game/map.h"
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
// -1 none.
template <class T, class Counts, class Hit>
std::int32_t firstHit(const std::vector<T>& list, const std::vector<std::int32_t>& among, std::int32_t skip,
                      Counts counts, Hit hit) {
    for (const std::int32_t index : among) {
        const T& entry = list[static_cast<std::size_t>(index)];
        if (index == skip || !counts(entry)) continue;
        if (hit(entry)) return index;
    }
    return -1;
}

}  // namespace yeb
