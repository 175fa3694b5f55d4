#pragma once
// The world queries with the way they scan made explicit: within the shape's reach (what the world uses)
// or over every object of the map (the plain scan the reach must agree with). Tests and benchmarks call
// both; a checked build (YEB_CHECKED_QUERIES) runs the plain scan beside every query and stops the program
// at the first difference.
#include <cstdint>
#include <string_view>

#include "world/collision_queries.h"
#include "world/world_context.h"

namespace yeb {

enum class ScanMode { Reach, Full };

QueryHit findRectCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, const Rect& rect, float angle,
                             float z, QueryKinds kinds, const QueryIgnore& ignore);

QueryHit findLineCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map,
                             const MathYebLineSegment& segment, float z, QueryKinds kinds, const QueryIgnore& ignore);

QueryHit findVehicleCollisionBy(ScanMode mode, const WorldContext& world, std::int32_t map, std::int32_t vehicle,
                                float angle, float x, float y, float z, QueryKinds kinds, const QueryIgnore& ignore);

// Stops the program: a query within its reach disagreed with the plain scan.
[[noreturn]] void queryMismatch(std::u16string_view query);

// Runs run(ScanMode::Reach); in a checked build also run(ScanMode::Full) and stops at any difference.
template <class Run>
QueryHit checkedQuery([[maybe_unused]] std::u16string_view query, Run run) {
#ifdef YEB_CHECKED_QUERIES
    const QueryHit full = run(ScanMode::Full);
    const QueryHit found = run(ScanMode::Reach);
    if (!(found == full)) queryMismatch(query);
    return found;
#else
    return run(ScanMode::Reach);
#endif
}

}  // namespace yeb
