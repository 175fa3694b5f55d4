/*
 * Handles a key press on the door keypad. Digit keys add to the keypad window's inputText; OK has
 * enterCode compare that text with the code of the door named by the player's keypadMap and
 * keypadDoor, and show the granted or denied window. OK and Exit both end by closing the keypad
 * and emptying the text.
 */
#include "interface/code_keypad.h"

#include "interface/screens.h"
#include "interface/window_text.h"
#include "world/doors.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

constexpr std::int32_t OkKey = 9;
constexpr std::int32_t ZeroKey = 10;
constexpr std::int32_t ExitKey = 11;
constexpr std::int32_t FacingNone = 8;  // no member turned toward the door

// Null when the map or door number is out of range, which enterCode answers like a wrong code.
// upper() is itself a valid map index, hence the > in the test.
const Door* keypadDoor(const GameState& state, const Player& player) {
    if (player.keypadMap < 0 || player.keypadMap > state.maps.upper()) return nullptr;
    const std::vector<Door>& doors = state.maps[player.keypadMap].doors;
    if (player.keypadDoor < 0 || static_cast<std::size_t>(player.keypadDoor) >= doors.size()) return nullptr;
    return &doors[static_cast<std::size_t>(player.keypadDoor)];
}

// The controlled member's character in the player's map; none when the player controls nobody.
const Character* controlledCharacter(const GameState& state, const Player& player, std::int32_t& index) {
    if (player.controlledMember < 0 || static_cast<std::size_t>(player.controlledMember) >= player.party.size()) {
        return nullptr;
    }
    if (player.mapIndex < 0 || player.mapIndex > state.maps.upper()) return nullptr;
    // Written before its own range check, so the caller may use index only when the result is not
    // null; enterCode passes -1 otherwise.
    index = player.party[static_cast<std::size_t>(player.controlledMember)].character;
    const std::vector<Character>& characters = state.maps[player.mapIndex].characters;
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) return nullptr;
    return &characters[static_cast<std::size_t>(index)];
}

void enterCode(const InterfaceContext& context, Player& player) {
    InterfaceWindow& keypad = context.window(Id::codeKeypad);
    const Door* door = keypadDoor(context.state(), player);
    if (door != nullptr && keypad.inputText == door->accessCode) {
        showWindow(context.window(Id::accessGranted));
        std::int32_t index = -1;
        const Character* character = controlledCharacter(context.state(), player, index);
        if (character != nullptr) {
            setDoorMotion(context.world, player.keypadMap, player.keypadDoor, character->direction, index);
        } else {
            setDoorMotion(context.world, player.keypadMap, player.keypadDoor, FacingNone, -1);
        }
    } else {
        showWindow(context.window(Id::accessDenied));
    }
}

}  // namespace

void pressKeypadKey(const InterfaceContext& context, Player& player) {
    InterfaceWindow& keypad = context.window(Id::codeKeypad);
    const std::int32_t key = keypad.selectedItem;
    if ((key >= 0 && key < OkKey) || key == ZeroKey) {
        // Key 4 gives u'1' + 4, the digit 5. The digit 0 comes after OK in the list, so it needs
        // its own case.
        keypad.inputText += static_cast<char16_t>(key == ZeroKey ? u'0' : u'1' + key);
        keypad.inputGlyphs = layoutLine(context.data(), keypad.inputText);
        return;
    }
    if (key != OkKey && key != ExitKey) return;
    // Must come before the text is cleared below, because enterCode reads it.
    if (key == OkKey) enterCode(context, player);
    keypad.shown = 0;
    keypad.inputText.clear();
}

}  // namespace yeb
