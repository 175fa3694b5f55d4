#pragma once
// The world queries called with their many arguments named: each call states only what it changes from
// "nothing skipped, everything tested", and gets every out value back.
#include <cstdint>

#include "world/collision_queries.h"
#include "world/vehicle_collision.h"

namespace yeb::test {

struct QueryHits {
    bool blocked = false;
    std::int32_t character = -1, door = -1, vehicle = -1, scenery = -1, mapItem = -1, turret = -1, zone = -1;
    std::int32_t walls = 0;
    friend bool operator==(const QueryHits&, const QueryHits&) = default;
};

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
    RectQuery& withoutMovers() {
        skipMovers = true;
        return *this;
    }

    QueryHits run(const WorldContext& world) const {
        QueryHits h;
        h.blocked = findRectCollision(world, map, rect, angle, querier, h.character, skipDoor, h.door, skipVehicle,
                                      h.vehicle, -1, h.scenery, -1, h.mapItem, -1, h.turret, h.zone, z, skipMovers);
        return h;
    }

    Rect rect;
    std::int32_t map = 0;
    float angle = 0.0f;
    std::int32_t querier = -1;
    std::int32_t skipDoor = -1;
    std::int32_t skipVehicle = -1;
    float z = 0.0f;
    bool skipMovers = false;
};

struct LineQuery {
    explicit LineQuery(const MathYebLineSegment& s) : segment(s) {}
    LineQuery& on(std::int32_t m) {
        map = m;
        return *this;
    }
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
    LineQuery& zonesOff() {
        zones = NotTested;
        return *this;
    }
    LineQuery& at(float height) {
        z = height;
        return *this;
    }
    LineQuery& from(const QueryHits& values) {
        in = values;
        return *this;
    }  // the in/out values on entry

    QueryHits run(const WorldContext& world) const {
        QueryHits h = in;
        h.blocked =
            findLineCollision(world, map, segment, h.walls, skipCharacter, skipCharacter2, skipTeam, h.character, -1,
                              h.door, skipVehicle, h.vehicle, -1, h.scenery, -1, h.mapItem, -1, h.turret, zones, z);
        return h;
    }

    MathYebLineSegment segment;
    std::int32_t map = 0;
    std::int32_t skipCharacter = -1;
    std::int32_t skipCharacter2 = -1;
    std::int32_t skipTeam = -1;
    std::int32_t skipVehicle = -1;
    std::int32_t zones = -1;
    float z = 0.0f;
    QueryHits in;
};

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

    QueryHits run(const WorldContext& world) const {
        QueryHits h;
        h.blocked = findVehicleCollision(world, map, angle, x, y, z, vehicle, -1, h.character, -1, h.door, h.vehicle,
                                         -1, h.scenery, -1, h.mapItem, -1, h.turret);
        return h;
    }

    std::int32_t vehicle;
    float x;
    float y;
    std::int32_t map = 0;
    float angle = 0.0f;
    float z = 0.0f;
};

}  // namespace yeb::test
