/*
 * Changes a vehicle's hit points, raises the hurt events, then acts on the hit points those events
 * left: hurt timer, repair or wreck. Collisions come in through vehicleHitsVehicle, which works
 * out an amount and passes it to damageVehicle. Since events run scripts that may change the map,
 * vehicles are looked up anew after them.
 */
#include "world/vehicle_damage.h"

#include <cmath>

#include "base/geometry.h"
#include "data/held_sums.h"
#include "world/collision_queries.h"
#include "world/combat_access.h"
#include "world/damage.h"
#include "world/spatial_index.h"
#include "world/vehicle_exit.h"

namespace yeb {

namespace {

// System scripts are picked by owner index, and the vehicle's index travels in the event field.
constexpr std::int32_t VehicleHurtScript = 6;
constexpr std::int32_t VehicleDestroyedScript = 9;
constexpr std::int32_t ExitRoom = 24;

// Whether the driver has room to get out: a 24 x 24 box at the vehicle, tested against what stands still.
bool driverHasRoom(const WorldContext& world, std::int32_t map, std::int32_t vehicle, std::int32_t driver, float x,
                   float y) {
    // For a vehicle at x 100 the box runs from 88 to 112. It is tested at height 0, whatever the
    // vehicle's own height.
    const Rect room = makeRectWH(roundPixel(x - 12.0f), roundPixel(y - 12.0f), ExitRoom, ExitRoom);
    return !findRectCollision(world, map, room, 0.0f, {.character = driver, .vehicle = vehicle}).hit;
}

// The wreck: the driver gets out, or dies in its seat when there is no room.
void wreck(const WorldContext& world, std::int32_t map, std::int32_t vehicle, const Attacker& by) {
    const Vehicle& v = vehicleOf(world, map, vehicle);
    const float x = v.x;
    const float y = v.y;
    const float z = v.z;
    // Copied now because exitVehicle sets the vehicle's driver to -1.
    const std::int32_t driver = v.driver;
    if (driver >= 0) {
        if (driverHasRoom(world, map, vehicle, driver, x, y)) {
            // With -1 as character the driver is taken from the vehicle, and the exit at the
            // vehicle's own position cannot be refused for want of a free side.
            exitVehicle(world, map, -1, vehicle, true);
        } else {
            Character& d = characterOf(world, map, driver);
            d.x = x;
            d.y = y;
            d.z = z;
            // Follows the move, so that the spatial index takes the new position.
            notePlaced(world, map, IndexedKind::Character, driver);
            Attacker trapped = by;  // the driver is blamed for its own death, with the blow's other objects
            trapped.character = driver;
            damageCharacter(world, map, driver, element(d.stats, 0).current, trapped);
        }
    }
    Vehicle& wrecked = vehicleOf(world, map, vehicle);
    wrecked.hurtTimer = 0;
    // Set before the destroyed events: a script that damages the vehicle again then finds it
    // wrecked and does not start a second wreck.
    wrecked.wrecked = 1;
    notePlaced(world, map, IndexedKind::Vehicle, vehicle);
    raiseEvent(
        world,
        aboutAttack(
            {.ownerKind = ScriptOwnerKind::vehicle, .ownerIndex = vehicle, .event = VehicleDestroyedEvent, .map = map},
            by));
    raiseEvent(
        world,
        aboutAttack(
            {.ownerKind = ScriptOwnerKind::system, .ownerIndex = VehicleDestroyedScript, .event = vehicle, .map = map},
            by));
}

}  // namespace

void damageVehicle(const WorldContext& world, std::int32_t map, std::int32_t vehicle, std::int32_t amount,
                   const Attacker& by) {
    {
        Vehicle& v = vehicleOf(world, map, vehicle);
        if (v.maxHp <= 0) return;
        // Hit points of 30 less 50 end at 0; an amount of -20 gives 50. Healing is not capped at
        // maxHp here.
        const std::int32_t left = wholeDifference(v.hp, amount);
        v.hp = left <= 0 ? 0 : left;
    }
    // Raised for healing and for an amount of 0 as well, and for hits on a wreck.
    raiseEvent(
        world,
        aboutAttack(
            {.ownerKind = ScriptOwnerKind::system, .ownerIndex = VehicleHurtScript, .event = vehicle, .map = map}, by));
    if (by.character >= 0) {
        const bool byParty = characterOf(world, map, by.character).playerIndex >= 0;
        raiseEvent(world, aboutAttack({.ownerKind = ScriptOwnerKind::vehicle,
                                       .ownerIndex = vehicle,
                                       .event = byParty ? VehicleHitByPartyEvent : VehicleHitByOtherEvent,
                                       .map = map},
                                      by));
    }

    // The hurt scripts may have repaired or wrecked it: decide on what they left.
    Vehicle& v = vehicleOf(world, map, vehicle);
    if (v.hp > 0) {
        // Healing starts the timer too; only an amount of 0 leaves it alone.
        if (amount != 0) v.hurtTimer = HurtTimeMs;
        if (v.wrecked == 1) {
            v.wrecked = 0;
            notePlaced(world, map, IndexedKind::Vehicle, vehicle);
        }
        return;
    }
    // Further hits on a wreck stop here, so its driver and destroyed events are handled once per
    // wreck.
    if (v.wrecked == 1) return;
    wreck(world, map, vehicle, by);
}

void vehicleHitsVehicle(const WorldContext& world, std::int32_t map, std::int32_t vehicle, std::int32_t other) {
    const Vehicle& o = vehicleOf(world, map, other);
    const float height = o.z > 0.0f ? o.z : 0.0f;
    // A height of 64 and a velocity of 0.5 or -0.5 give 2 + 5 = 7. Heights below 0 add nothing.
    const std::int32_t amount = roundPixel(height / 32.0f + std::fabs(o.velocity) * 10.0f);
    // With no driver the character is -1, and damageVehicle then skips the vehicle's own hit
    // event.
    damageVehicle(world, map, vehicle, amount, {.character = o.driver, .vehicle = other});
}

}  // namespace yeb
