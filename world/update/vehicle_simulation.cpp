#include "world/update/vehicle_simulation.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "data/numeric.h"
#include "mathlib/binding/poly_rect_meeting.h"
#include "world/combat_access.h"
#include "world/damage.h"
#include "world/tile_grid.h"
#include "world/update/event_scripts.h"
#include "world/update/local_character.h"
#include "world/vehicle_collision.h"
#include "world/vehicle_damage.h"
#include "world/world_numbers.h"
#include "world/world_objects.h"

namespace yeb {
namespace {

// movementFlags bits as this stage reads them.
constexpr std::int32_t GroundFloorFlag = 1;   // never below height 0; met by objects at its own height
constexpr std::int32_t SurfaceFlag = 2;       // held at the surface; together with GroundFloorFlag no floor at all
constexpr std::int32_t LowSurfaceFlag = 8;    // with SurfaceFlag held at -1; met by objects at its own height
constexpr std::int32_t DriverHoverFlag = 16;  // climbs and hovers under its driver at any speed
constexpr std::int32_t HoldHeightFlag = 32;   // keeps its height without climbing

constexpr std::int32_t ScriptMovedBit = 1;
constexpr double Ceiling = 256.0;
constexpr double LowestSpeedFactor = 0.6666667;  // however damaged or short of fuel, two thirds of the limits
constexpr double FuelPerMs = 0.01;               // at full forward speed
constexpr double LargestTurn = QuarterTurn;      // per frame
constexpr double ClimbRate = 20.0;               // times turnRate, pixels per ms
constexpr double SinkRate = 100.0;

double sign(double value) {
    return static_cast<double>((value > 0.0) - (value < 0.0));
}

// Hit points and, where fuel is used, a fuel tank under a third full slow the vehicle down.
double speedFactor(const Vehicle& v) {
    double f = v.maxHp <= 0 ? 1.0 : static_cast<double>(v.hp) / v.maxHp;
    if (v.maxGas > 0.0f) f *= std::clamp(static_cast<double>(v.gas) * 3.0 / v.maxGas, 0.0, 1.0);
    return std::clamp(f, LowestSpeedFactor, 1.0);
}

// The share of full-speed consumption: a type that cannot go forward burns as at full speed whenever it moves,
// rather than dividing by its zero limit.
double fuelShare(double speed, double f, double forwardLimit) {
    if (forwardLimit == 0.0) return speed != 0.0 ? 1.0 : 0.0;
    return std::fabs(speed / (f * forwardLimit));
}

void limitSpeed(Vehicle& v, const VehicleType& type, double e) {
    const double f = speedFactor(v);
    double speed = v.velocity;
    if (f * type.reverseLimit > speed) {
        speed = f * type.reverseLimit;
    } else if (f * type.forwardLimit < speed) {
        speed = f * type.forwardLimit;
    }
    if (v.z >= 1.0f && speed < 0.0) speed = 0.0;  // off the ground there is no reverse
    v.velocity = static_cast<float>(speed);
    if (v.maxGas > 0.0f) {
        const double gas = v.gas - fuelShare(v.velocity, f, type.forwardLimit) * FuelPerMs * e;
        v.gas = static_cast<float>(std::max(gas, 0.0));
    }
}

// Throttle into speed, then the limits and the fuel it costs.
void applyThrottle(Vehicle& v, const VehicleType& type, double e) {
    if (v.maxGas > 0.0f && v.gas <= 0.0f) v.throttle = v.steer = v.climb = 0;
    const double a = type.acceleration;
    const double speed = v.velocity;
    if (v.throttle == 1) {
        v.velocity = static_cast<float>(speed + a * e);
    } else if (v.throttle == -1) {
        v.velocity = static_cast<float>(speed > 0.0 ? speed - 2.0 * a * e : speed - a * e / 2.0);
    } else {
        // Coasting slows toward a stop and never past it; a vehicle at rest on the ground is left alone.
        if (speed < 0.0) v.velocity = static_cast<float>(std::min(speed + a * e / 2.0, 0.0));
        if (speed > 0.0) v.velocity = static_cast<float>(std::max(speed - a * e / 2.0, 0.0));
        if (v.velocity == 0.0f && v.z < 1.0f) return;
    }
    limitSpeed(v, type, e);
}

// The turn of one frame: it grows with speed up to a third of the forward limit, then shrinks again as the
// vehicle gets faster, and is held from two thirds on. It takes the sign of the speed, so a reversing
// vehicle turns the other way.
double turnOf(const Vehicle& v, const VehicleType& type, double e) {
    const double speed = v.velocity;
    const double forward = type.forwardLimit;
    const double s = std::fabs(speed);
    double r = 0.0;
    if (s < forward / 3.0) {
        r = e * speed * type.turnRate;
    } else if (s <= 2.0 * forward / 3.0) {
        r = sign(speed) * (forward - s) * e * type.turnRate;
    } else {
        r = sign(speed) * (2.0 * forward / 3.0) * e * type.turnRate;
    }
    return std::min(r, LargestTurn);
}

double heightChange(const Vehicle& v, const VehicleType& type, double e) {
    const double h = type.turnRate;
    const bool hovers = (type.movementFlags & DriverHoverFlag) != 0 && (v.driver >= 0 || v.z <= 0.0f);
    const bool underControl = hovers || v.velocity > type.forwardLimit / 3.0;
    if (underControl && v.climb == -1) return -(h * e * ClimbRate);
    if (underControl && v.climb == 1) return h * e * ClimbRate;
    if (underControl && (type.movementFlags & HoldHeightFlag) != 0) return 0.0;
    return -(h * e * SinkRate);
}

double floorRule(double z, std::int32_t flags) {
    const bool ground = (flags & GroundFloorFlag) != 0;
    const bool surface = (flags & SurfaceFlag) != 0;
    if (ground && surface) return z;
    if (ground) return std::max(z, 0.0);
    if (surface && (flags & LowSurfaceFlag) != 0) return std::min(z, -1.0);
    if (surface) return std::max(z, 0.0);
    return z;
}

// The place the controls ask for this frame.
struct Proposal {
    double x;
    double y;
    double z;
    double angle;  // not yet reduced
};

Proposal propose(const Vehicle& v, const VehicleType& type, double e) {
    const double r = turnOf(v, type, e);
    Proposal p{v.x, v.y, v.z, v.angle};
    if (v.steer == -1) p.angle = v.angle + static_cast<double>(FullTurn) - r;
    if (v.steer == 1) p.angle = v.angle + r;
    p.x = v.x + std::cos(p.angle) * v.velocity * e;
    p.y = v.y + std::sin(p.angle) * v.velocity * e;
    p.z = v.z + heightChange(v, type, e);
    p.z = p.z > Ceiling ? Ceiling : floorRule(p.z, type.movementFlags);
    return p;
}

bool unchanged(const Vehicle& v, const Proposal& p) {
    return static_cast<float>(p.x) == v.x && static_cast<float>(p.y) == v.y && static_cast<float>(p.angle) == v.angle &&
           static_cast<float>(p.z) == v.z;
}

// What a move runs into; the blows go to its character and vehicle (-1 none).
QueryHit testMove(const WorldContext& world, std::int32_t map, std::int32_t index, const VehicleType& type,
                  const Proposal& p) {
    const bool atOwnHeight = (type.movementFlags & (GroundFloorFlag | LowSurfaceFlag)) != 0;
    const float height = atOwnHeight ? static_cast<float>(p.z) : -1.0f;
    return findVehicleCollision(world, map, index, reduceHeading(p.angle), static_cast<float>(p.x),
                                static_cast<float>(p.y), height);
}

bool drivenByLocalPlayer(const WorldContext& world, std::int32_t map, const Vehicle& v) {
    return v.driver >= 0 && v.driver == localCharacterOn(world, map);
}

void followWithCamera(const WorldContext& world, std::int32_t map, std::int32_t index, const Vehicle& v) {
    const GameState& s = world.state;
    const bool followed =
        s.cameraFollowMap == map && s.cameraFollowKind == FollowVehicle && s.cameraFollowIndex == index;
    if (followed || drivenByLocalPlayer(world, map, v)) world.services.updateCameraTarget();
}

bool outlineMeets(const WorldContext& world, const Vehicle& v, const Rect& rect) {
    const VehicleType* type = solidVehicleType(world.data, v);
    if (type == nullptr) return false;
    const PlacedOutline o = placeOutline(*type, v.x, v.y, v.angle);
    return polyMeetsRect(world.math, o.polygon, o.angle, o.left, o.top, o.width, o.height, mathRect(rect));
}

// Enter and leave events as the outline starts and stops meeting zones; a zone switched off counts as left.
// Scripts may change any list, so the vehicle and each zone are looked up anew.
void trackZones(const WorldContext& world, std::int32_t map, std::int32_t index) {
    const bool local = drivenByLocalPlayer(world, map, world.state.maps[map].vehicles[static_cast<std::size_t>(index)]);
    const std::int32_t enters = local ? ZoneLocalVehicleEntersEvent : ZoneVehicleEntersEvent;
    const std::int32_t leaves = local ? ZoneLocalVehicleLeavesEvent : ZoneVehicleLeavesEvent;
    const std::size_t count = world.state.maps[map].zones.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (map > world.state.maps.upper()) return;
        Map& m = world.state.maps[map];
        if (i >= m.zones.size()) return;
        const Zone& zone = m.zones[i];
        Vehicle& v = m.vehicles[static_cast<std::size_t>(index)];
        if (!hasScript(zone.scripts, enters) && !hasScript(zone.scripts, leaves)) continue;
        const auto z = static_cast<std::int32_t>(i);
        const bool meets = zone.noRect == 0 && outlineMeets(world, v, zone.rect);
        if (meets == (v.vehicleZone == z)) continue;
        v.vehicleZone = meets ? z : -1;
        const std::int32_t event = meets ? enters : leaves;
        if (!hasScript(zone.scripts, event)) continue;
        ScriptRun run;
        run.ownerKind = ScriptOwnerKind::zone;
        run.ownerIndex = z;
        run.event = event;
        run.map = map;
        run.relateCharacter = v.driver;
        run.relateVehicle = index;
        raiseEvent(world, run);
    }
}

// The blows of a blocked move: the struck character, the bounce, the struck vehicle and the vehicle itself. A
// character the blow leaves without hit points stops nothing: no bounce and no harm to the vehicle.
void takeBlows(const WorldContext& world, std::int32_t map, std::int32_t index, QueryHit c) {
    if (c.character >= 0) {
        vehicleHitsCharacter(world, map, c.character, index);
        const Character* struck = entryOrNull(world.state.maps[map].characters, c.character);
        if (struck != nullptr && !struck->stats.empty() && struck->stats[HitPoints].current <= 0) c.hit = false;
    }
    Vehicle& v = world.state.maps[map].vehicles[static_cast<std::size_t>(index)];
    if (c.hit) v.velocity = -v.velocity / 2.0f;
    if (c.vehicle >= 0) vehicleHitsVehicle(world, map, c.vehicle, index);
    if (c.hit && map <= world.state.maps.upper()) vehicleHitsVehicle(world, map, index, index);
}

void updateVehicle(const WorldContext& world, std::int32_t map, std::int32_t index, double e) {
    Vehicle& v = world.state.maps[map].vehicles[static_cast<std::size_t>(index)];
    const VehicleType* found = entryOrNull(world.data.vehicleTypes, v.vehicleType);
    if (found == nullptr || v.canMove != 1 || v.nonExistent != 0) return;
    const VehicleType& type = *found;
    bool zoneCheck = (v.movedByScript & ScriptMovedBit) != 0;
    QueryHit collision;
    applyThrottle(v, type, e);
    const Proposal p = propose(v, type, e);
    if (!withinWorld(p.x, p.y, p.z)) {
        v.velocity = 0.0f;  // stopped at the edge of the world
    } else if (!unchanged(v, p)) {
        if (v.noRect != 1 && v.wrecked != 1) {
            zoneCheck = true;
            collision = testMove(world, map, index, type, p);
        }
        if (!collision.hit) {
            v.x = static_cast<float>(p.x);
            v.y = static_cast<float>(p.y);
            v.z = static_cast<float>(p.z);
            v.angle = reduceHeading(p.angle);
            followWithCamera(world, map, index, v);
        }
    }
    if (v.hurtTimer >= 0) v.hurtTimer -= static_cast<std::int32_t>(e);
    if (zoneCheck) {
        v.movedByScript &= ~ScriptMovedBit;
        if (v.wrecked == 0) trackZones(world, map, index);
    }
    if (collision.hit && map <= world.state.maps.upper()) takeBlows(world, map, index, collision);
}

}  // namespace

void updateMapVehicles(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    // Vehicles appended by a script meanwhile move from the next frame on.
    const auto count = static_cast<std::int32_t>(world.state.maps[map].vehicles.size());
    for (std::int32_t i = count - 1; i >= 0; --i) {
        if (map > world.state.maps.upper()) return;
        updateVehicle(world, map, i, frameElapsedMs);
    }
}

}  // namespace yeb
