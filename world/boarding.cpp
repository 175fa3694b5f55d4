/*
 * Keeps the links between characters and what they board. A driver or gunner is linked at both
 * ends: the character's vehicleIndex or turretIndex, and the vehicle's driver or the turret's
 * mannedBy, with -1 for none. Entering tests both ends before it writes either. Party riders are
 * linked from their own side only.
 */
#include "world/boarding.h"

#include "world/spatial_index.h"
#include "world/world_numbers.h"

namespace yeb {

namespace {

void updateCamera(const WorldContext& world) {
    world.services.updateCameraTarget();
}

}  // namespace

void enterVehicle(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t vehicle) {
    Map& m = world.state.maps[map];
    Character& driver = element(m.characters, character);
    Vehicle& v = element(m.vehicles, vehicle);
    if (driver.vehicleIndex != -1 || driver.turretIndex != -1 || v.driver != -1) return;
    driver.vehicleIndex = vehicle;
    // Follows the change of vehicleIndex, so the spatial index is told of the character's new
    // state; riders get the same below.
    notePlaced(m, IndexedKind::Character, character);
    if (driver.playerIndex >= 0) {
        for (const PartyMember& member : element(world.state.players, driver.playerIndex).party) {
            Character& rider = element(m.characters, member.character);
            // One manning a turret stays there, and one out of play takes no seat.
            if (rider.turretIndex >= 0 || rider.nonExistent != 0) continue;
            rider.vehicleIndex = vehicle;
            notePlaced(m, IndexedKind::Character, member.character);
        }
    }
    v.driver = character;
    updateCamera(world);
}

void enterTurret(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t turret) {
    Map& m = world.state.maps[map];
    Character& c = element(m.characters, character);
    Turret& t = element(m.turrets, turret);
    if (c.vehicleIndex != -1 || c.turretIndex != -1 || t.mannedBy != -1 || t.playerUsable != 1) return;
    c.turretIndex = turret;
    t.mannedBy = character;
    updateCamera(world);
}

void exitTurret(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t turret) {
    Map& m = world.state.maps[map];
    // A given character decides, and its turretIndex replaces the turret argument: if character 5
    // mans turret 2, turret 2 is freed whatever number was passed.
    if (character >= 0) {
        turret = element(m.characters, character).turretIndex;
    } else if (turret >= 0) {
        character = element(m.turrets, turret).mannedBy;
    } else {
        return;
    }
    // A character manning nothing, or a turret nobody mans, ends here, before -1 could serve as an
    // index.
    if (turret == -1 || character == -1) return;
    element(m.turrets, turret).mannedBy = -1;
    element(m.characters, character).turretIndex = -1;
}

}  // namespace yeb
