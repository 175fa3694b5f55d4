#pragma once
// The world queries with the way they scan made explicit: within the shape's reach (what the world uses)
// or over every object of the map (the plain scan the reach must agree with). Tests and benchmarks call
// both; a checked build (YEB_CHECKED_QUERIES) runs the plain scan beside every query and stops the program
// at the first difference.
#include <array>
#include <cstdint>
#include <string_view>

#include "world/world_context.h"

namespace yeb {

enum class ScanMode { Reach, Full };

bool findRectCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, const Rect& rect, float angle,
                         std::int32_t querier, std::int32_t& outCharacter, std::int32_t skipDoor, std::int32_t& outDoor,
                         std::int32_t skipVehicle, std::int32_t& outVehicle, std::int32_t skipScenery,
                         std::int32_t& outScenery, std::int32_t skipMapItem, std::int32_t& outMapItem,
                         std::int32_t skipTurret, std::int32_t& outTurret, std::int32_t& outZone, float z,
                         bool skipMovers);

bool findLineCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, const MathYebLineSegment& segment,
                         std::int32_t& walls, std::int32_t skipCharacter, std::int32_t skipCharacter2,
                         std::int32_t skipTeam, std::int32_t& outCharacter, std::int32_t skipDoor,
                         std::int32_t& outDoor, std::int32_t skipVehicle, std::int32_t& outVehicle,
                         std::int32_t skipScenery, std::int32_t& outScenery, std::int32_t skipMapItem,
                         std::int32_t& outMapItem, std::int32_t skipTurret, std::int32_t& outTurret, std::int32_t zones,
                         float z);

bool findVehicleCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, float angle, float x, float y,
                            float z, std::int32_t vehicle, std::int32_t skipCharacter, std::int32_t& outCharacter,
                            std::int32_t skipDoor, std::int32_t& outDoor, std::int32_t& outVehicle,
                            std::int32_t skipScenery, std::int32_t& outScenery, std::int32_t skipMapItem,
                            std::int32_t& outMapItem, std::int32_t skipTurret, std::int32_t& outTurret);

// The in/out values of one query, whatever its kind.
using QueryOuts = std::array<std::int32_t, 7>;

// Stops the program: a query within its reach disagreed with the plain scan.
[[noreturn]] void queryMismatch(std::u16string_view query);

// Runs run(ScanMode::Reach, outs); in a checked build also run(ScanMode::Full, ...) on a copy of the values
// passed in, and stops at any difference in the result or the out values.
template <class Run>
bool checkedQuery([[maybe_unused]] std::u16string_view query, QueryOuts& outs, Run run) {
#ifdef YEB_CHECKED_QUERIES
    QueryOuts full = outs;
    const bool fullResult = run(ScanMode::Full, full);
    const bool result = run(ScanMode::Reach, outs);
    if (result != fullResult || outs != full) queryMismatch(query);
    return result;
#else
    return run(ScanMode::Reach, outs);
#endif
}

}  // namespace yeb
