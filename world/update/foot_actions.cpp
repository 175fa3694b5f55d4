/*
 * Serves the controlled character's Action press and its shot. A fresh press goes through the
 * doors first and then the map items, each tested against the player's probe rectangle. Door
 * scripts can run in between, so the state is looked up again from the world on every pass instead
 * of being kept. The result tells whether anything was used.
 */
#include "world/update/foot_actions.h"

#include "base/geometry.h"
#include "data/numeric.h"
#include "world/doors.h"
#include "world/pickup.h"
#include "world/weapons.h"

namespace yeb {
namespace {

// A facing (PathDirection) as an angle in single precision: west -pi, north -pi/2, east 0, south pi/2.

void showLockedPopup(const WorldContext& world) {
    InterfaceWindow& popup = world.windows[InterfaceWindowId::locked];
    popup.shown = -1;
    popup.revealClock = 0;
}

// The keypad asks for this door's code, starting empty on its default key.
void openKeypad(const LocalControl& control, std::int32_t door) {
    Player& player = control.localPlayer();
    // The map is kept beside the door because a door index means something only within its own
    // map.
    player.keypadMap = control.map;
    player.keypadDoor = door;
    InterfaceWindow& keypad = control.world.windows[InterfaceWindowId::codeKeypad];
    keypad.shown = -1;
    keypad.inputText.clear();
    keypad.inputGlyphs.clear();  // the digits shown are the entered text's
    keypad.selectedItem = keypad.defaultItem;
    keypad.cursorCol = 0.0f;
    keypad.cursorRow = 0.0f;
    keypad.revealClock = 0;
}

// The door's Action script runs first and may hand out the key or change the door: the lock is read after it.
void operateDoor(const LocalControl& control, std::int32_t index) {
    if (hasEventScript(
            control.world.state.maps[control.map].doors[static_cast<std::size_t>(index)].scripts[DoorActionEvent])) {
        raiseControlEvent(control, ScriptOwnerKind::door, index, DoorActionEvent);
    }
    const Door& door = element(control.world.state.maps[control.map].doors, index);
    switch (doorLock(door, control.localPlayer().inventory)) {
        case DoorLock::Key:
            showLockedPopup(control.world);
            return;
        case DoorLock::Code:
            openKeypad(control, index);
            return;
        case DoorLock::None:
            break;
    }
    // Reached only when neither a key nor a code is asked for; the character's facing goes along
    // with the request.
    setDoorMotion(control.world, control.map, index, control.controlled().direction, control.character);
}

// The latch is only read here, so holding the button counts as fresh until other code sets it.
bool freshAction(const Player& player) {
    return player.actionButton != 0 && player.actionLatch == 0;
}

}  // namespace

// A door that answers with the popup or the keypad counts as used too.
bool serveDoorsAndContainers(const LocalControl& control) {
    if (!freshAction(control.localPlayer())) return false;
    bool used = false;
    const std::size_t doorCount = control.world.state.maps[control.map].doors.size();
    for (std::size_t i = 0; i < doorCount; ++i) {
        // An earlier door's script may have taken the party away; what was already used is still
        // reported.
        if (!control.partyStillHere()) return used;
        const Player& player = control.localPlayer();
        const std::vector<Door>& doors = control.world.state.maps[control.map].doors;
        // The count was taken before the loop, so doors added meanwhile are not visited, and the
        // bound check covers a list that has shrunk.
        if (i >= doors.size() || doors[i].noRect != 0 || !rectsMeet(doors[i].rect, player.probeRect)) continue;
        operateDoor(control, static_cast<std::int32_t>(i));
        used = true;
    }
    const std::size_t itemCount = control.world.state.maps[control.map].mapItems.size();
    for (std::size_t i = 0; i < itemCount; ++i) {
        // Also catches what the last door's script did, since the door loop checks only at the
        // start of a pass.
        if (!control.partyStillHere()) return used;
        const std::vector<MapItem>& items = control.world.state.maps[control.map].mapItems;
        // An item with a negative look or a respawn counter still above zero is passed over.
        if (i >= items.size() || items[i].look < 0 || items[i].respawnCounter > 0) continue;
        if (!rectsMeet(items[i].rect, control.localPlayer().probeRect)) continue;
        pickUpMapItem(control.world, control.map, control.character, static_cast<std::int32_t>(i));
        used = true;
    }
    return used;
}

void fireOnFoot(const LocalControl& control) {
    // Facing north, for example, gives -pi/2.
    const float angle = directionAngle(control.controlled().direction);
    fireCharacterWeapon(control.world, control.map, control.character, angle, false, 1.0f);
}

}  // namespace yeb
