/*
 * Turns the local player's keys and buttons into vehicle controls or turret movement. The vehicle
 * path only stores throttle, steer and climb, which the vehicle stage turns into motion; the
 * turret path changes the barrel angle directly and fires along it. Both finish with an exit step
 * guarded by the player's action latch, and fetch records anew after the exit call instead of
 * keeping references across it.
 */
#include "world/update/vehicle_turret_control.h"

#include "base/geometry.h"
#include "data/numeric.h"
#include "game/map_records.h"
#include "game/players.h"
#include "world/boarding.h"
#include "world/vehicle_exit.h"
#include "world/weapons.h"

namespace yeb {
namespace {

// Vehicle types that can change height get a climb control.
constexpr std::int32_t ClimbingTypes = 4 | 8;

// Both callers set the latch to -1 after acting, so a held button does not act again while the
// latch stays nonzero.
bool freshAction(const Player& player) {
    return player.actionButton != 0 && player.actionLatch == 0;
}

// -1, 0 or 1 from a pair of keys, nothing when both or neither are held.
std::int16_t axis(std::int32_t keys, std::int32_t less, std::int32_t more) {
    // Masking first lets the two axes be read independently: Up with Left gives throttle 1 and
    // steer -1.
    const std::int32_t held = keys & (less | more);
    if (held == less) return -1;
    if (held == more) return 1;
    return 0;
}

bool canClimb(const GameData& data, const Vehicle& vehicle) {
    const VehicleType* type = entryOrNull(data.vehicleTypes, vehicle.vehicleType);
    return type != nullptr && (type->movementFlags & ClimbingTypes) != 0;
}

void turnBarrel(Turret& turret, std::int32_t keys, std::int32_t elapsedMs) {
    const bool limited = !turnsWithoutLimits(turret);
    const float turn = turret.rotationSpeed * static_cast<float>(elapsedMs);
    if (keys == LeftKey) {
        turret.direction = turret.direction - turn;
        // At either limit the barrel takes the exact bound, and sweepState records which end was
        // reached: 0 for angleMin, 1 for angleMax.
        if (limited && turret.direction < turret.angleMin) {
            turret.direction = turret.angleMin;
            turret.sweepState = 0;
        }
    } else {
        turret.direction = turret.direction + turn;
        if (limited && turret.direction > turret.angleMax) {
            turret.direction = turret.angleMax;
            turret.sweepState = 1;
        }
    }
    // Without limits the angle wraps: from 0.01, a left turn of 0.03 gives -0.02, stored as about
    // 6.26.
    if (!limited) turret.direction = reduceHeading(turret.direction);
}

}  // namespace

void controlVehicle(const LocalControl& control) {
    const std::int32_t index = control.controlled().vehicleIndex;
    Player& player = control.localPlayer();
    {
        Vehicle& vehicle = element(control.world.state.maps[control.map].vehicles, index);
        const std::int32_t keys = player.directionBits;
        vehicle.throttle = axis(keys, DownKey, UpKey);  // up drives forward
        vehicle.steer = axis(keys, LeftKey, RightKey);
        if (vehicle.throttle != 0 || vehicle.steer != 0) player.moveLatch = -1;
        if (canClimb(control.world.data, vehicle)) {
            // With both item keys held, previous wins and climb is -1.
            if (player.itemPrevButton != 0) {
                vehicle.climb = -1;
            } else if (player.itemNextButton != 0) {
                vehicle.climb = 1;
            } else {
                vehicle.climb = 0;
            }
            // The item keys steer the climb here, so they do not also change the weapon.
            if (vehicle.climb != 0) player.itemSwitchLatch = -1;
        }
    }
    if (!freshAction(player)) return;
    exitVehicle(control.world, control.map, -1, index, false);
    control.localPlayer().actionLatch = -1;
    // Without room outside the character stays in, and the press is used up all the same.
    if (control.controlled().vehicleIndex != -1) return;
    // The index was read before the exit, because the character's own vehicleIndex is -1 by now
    // and no longer names the vehicle.
    if (hasEventScript(
            control.world.state.maps[control.map].vehicles[static_cast<std::size_t>(index)].scripts[DriverLeftEvent])) {
        raiseControlEvent(control, ScriptOwnerKind::vehicle, index, DriverLeftEvent, index);
    }
}

void controlTurret(const LocalControl& control) {
    const std::int32_t index = control.controlled().turretIndex;
    {
        Turret& turret = element(control.world.state.maps[control.map].turrets, index);
        if (turret.playerUsable != 1) return;
        if (turret.canMove != 0) {
            const std::int32_t keys = control.localPlayer().directionBits;
            // The whole key set must equal Left or Right, so adding Up or Down stops the turn,
            // unlike the masked vehicle axes.
            if (keys == LeftKey || keys == RightKey) turnBarrel(turret, keys, control.frameElapsedMs);
            const float angle = turret.direction;
            fireTurret(control.world, control.map, index, control.player, angle, 1.0f);
        }
    }
    if (!freshAction(control.localPlayer())) return;
    exitTurret(control.world, control.map, -1, index);
    control.localPlayer().actionLatch = -1;
}

}  // namespace yeb
