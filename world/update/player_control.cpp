#include "world/update/player_control.h"

#include "world/update/foot_actions.h"
#include "world/update/local_control.h"
#include "world/update/vehicle_turret_control.h"
#include "world/update/walking.h"
#include "world/update/weapon_leader_cycling.h"

namespace yeb {
namespace {

// The message box and the popups of finds, locks and codes: while one is up, the character waits.
constexpr InterfaceWindowId Popups[] = {InterfaceWindowId::messageBox,   InterfaceWindowId::foundItem,
                                        InterfaceWindowId::nothingElse,  InterfaceWindowId::codeKeypad,
                                        InterfaceWindowId::accessDenied, InterfaceWindowId::accessGranted,
                                        InterfaceWindowId::locked};

bool dyingOrDead(const Character& c) {
    return c.state == CharacterDying || c.state == CharacterDead;
}

bool popupShown(const InterfaceWindows& windows) {
    for (const InterfaceWindowId id : Popups) {
        if (windows[id].shown != 0) return true;
    }
    return false;
}

bool freeToAct(const Character& c, const InterfaceWindows& windows) {
    return c.canMove == 1 && c.commandQueueTop == -1 && !dyingOrDead(c) && c.nonExistent == 0 && !popupShown(windows);
}

// The step of the character's mode. An index that names no vehicle or turret of the map is no mode at all.
void controlMode(const LocalControl& control, PlayerFrame& frame) {
    const Character& c = control.controlled();
    const Map& m = control.world.state.maps[control.map];
    if (c.vehicleIndex == -1 && c.turretIndex == -1) {
        walkControlledCharacter(control, frame);
        if (!control.partyStillHere()) return;
        frame.actionUsed = serveDoorsAndContainers(control);
        if (!control.partyStillHere()) return;
        fireOnFoot(control);
    } else if (c.vehicleIndex >= 0) {
        if (entryOrNull(m.vehicles, c.vehicleIndex) != nullptr) controlVehicle(control);
    } else if (c.turretIndex >= 0) {
        if (entryOrNull(m.turrets, c.turretIndex) != nullptr) controlTurret(control);
    }
}

}  // namespace

PlayerFrame controlLocalPlayer(const WorldContext& world, std::int32_t frameElapsedMs, std::int32_t frameTicks) {
    GameState& state = world.state;
    const Player* player = entryOrNull(state.players, state.localPlayer);
    if (player == nullptr || player->controlledMember < 0) return {};
    const PartyMember* member = entryOrNull(player->party, player->controlledMember);
    const std::int32_t map = player->mapIndex;
    if (member == nullptr || map < 0 || map > state.maps.upper()) return {};
    if (entryOrNull(state.maps[map].characters, member->character) == nullptr) return {};

    PlayerFrame frame;
    frame.map = map;
    frame.character = member->character;
    const LocalControl control{world, state.localPlayer, map, member->character, frameElapsedMs, frameTicks};
    if (!freeToAct(control.controlled(), world.windows)) {
        control.controlled().walkFrame = 0;
        // A fallen leader cannot move, but the party keys still hand the lead to a member who can.
        if (dyingOrDead(control.controlled()) && !popupShown(world.windows)) cycleLeader(control);
        return frame;
    }
    controlMode(control, frame);
    // A script of the mode's step that took the party elsewhere ends the stage with it.
    if (!control.partyStillHere()) return frame;
    keepRemoteMineLatch(control);
    if (dyingOrDead(control.controlled())) return frame;
    cycleWeapon(control);
    cycleLeader(control);
    return frame;
}

}  // namespace yeb
