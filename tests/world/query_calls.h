/*
 * Builders that collect the arguments of a collision query and pass them on to the world's find
 * functions. Setters return the builder itself, so calls can be chained in any order and end with
 * run, which changes nothing and can be repeated. Each setter overwrites the earlier value, and an
 * index of -1 means that nothing is skipped.
 */
#pragma once
// The world queries built step by step: each call states only what it changes from "nothing skipped,
// everything tested", and gets everything found back.
#include <cstdint>

#include "world/collision_queries.h"
#include "world/vehicle_collision.h"

namespace yeb::test {

struct RectQuery {
    explicit RectQuery(const Rect& r) : rect(r) {}
    RectQuery& on(std::int32_t m) {
        map = m;
        return *this;
    }
    RectQuery& turned(float a) {
        angle = a;
        return *this;
    }
    // The querier is passed as the character to ignore, so it does not collide with itself.
    RectQuery& by(std::int32_t c) {
        querier = c;
        return *this;
    }
    RectQuery& skippingDoor(std::int32_t d) {
        skipDoor = d;
        return *this;
    }
    RectQuery& skippingVehicle(std::int32_t v) {
        skipVehicle = v;
        return *this;
    }
    RectQuery& at(float height) {
        z = height;
        return *this;
    }
    // Starts again from All, so it replaces the set of kinds instead of narrowing it.
    RectQuery& withoutMovers() {
        kinds = without(QueryKinds::All, QueryKinds::Movers);
        return *this;
    }

    QueryHit run(const WorldContext& world) const {
        return findRectCollision(world, map, rect, angle, z, kinds,
                                 {.character = querier, .door = skipDoor, .vehicle = skipVehicle});
    }

    Rect rect;
    std::int32_t map = 0;
    float angle = 0.0f;
    std::int32_t querier = -1;
    std::int32_t skipDoor = -1;
    std::int32_t skipVehicle = -1;
    float z = 0.0f;
    QueryKinds kinds = QueryKinds::All;
};

struct LineQuery {
    explicit LineQuery(const MathYebLineSegment& s) : segment(s) {}
    LineQuery& on(std::int32_t m) {
        map = m;
        return *this;
    }
    // Sets both characters at once; pass -1 as the second to skip just one.
    LineQuery& skipping(std::int32_t c, std::int32_t c2) {
        skipCharacter = c;
        skipCharacter2 = c2;
        return *this;
    }
    LineQuery& passingTeam(std::int32_t t) {
        skipTeam = t;
        return *this;
    }
    LineQuery& skippingVehicle(std::int32_t v) {
        skipVehicle = v;
        return *this;
    }
    // Replaces the whole set, so several kinds have to be joined with | in a single call.
    LineQuery& testing(QueryKinds k) {
        kinds = k;
        return *this;
    }
    LineQuery& at(float height) {
        z = height;
        return *this;
    }

    QueryHit run(const WorldContext& world) const {
        return findLineCollision(
            world, map, segment, z, kinds,
            {.character = skipCharacter, .otherCharacter = skipCharacter2, .team = skipTeam, .vehicle = skipVehicle});
    }

    MathYebLineSegment segment;
    std::int32_t map = 0;
    std::int32_t skipCharacter = -1;
    std::int32_t skipCharacter2 = -1;
    std::int32_t skipTeam = -1;
    std::int32_t skipVehicle = -1;
    float z = 0.0f;
    QueryKinds kinds = QueryKinds::All;
};

// Asks what a vehicle's outline would meet at a given place. Position and angle come from the
// query, not from where the vehicle stands, and the angle is 0 unless turned is called.
struct OutlineQuery {
    OutlineQuery(std::int32_t v, float atX, float atY) : vehicle(v), x(atX), y(atY) {}
    OutlineQuery& on(std::int32_t m) {
        map = m;
        return *this;
    }
    OutlineQuery& turned(float a) {
        angle = a;
        return *this;
    }
    OutlineQuery& at(float height) {
        z = height;
        return *this;
    }

    QueryHit run(const WorldContext& world) const { return findVehicleCollision(world, map, vehicle, angle, x, y, z); }

    std::int32_t vehicle;
    float x;
    float y;
    std::int32_t map = 0;
    float angle = 0.0f;
    float z = 0.0f;
};

}  // namespace yeb::test
