#pragma once
// What the shop, inn and slot screens share: the presses they act on (a button held while its latch is clear;
// acting on one sets the latch, which input reading clears once the button is up, so one press acts once),
// the item types their lists show, the purse the money box shows, and the party leader freed when a screen
// closes.
#include <cstdint>

#include "game/game_data.h"
#include "game/game_state.h"
#include "game/interface_windows.h"
#include "interface/interface_context.h"

namespace yeb {

inline bool actionPressed(const Player& player) {
    return player.actionButton != 0 && player.actionLatch == 0;
}
inline bool menuPressed(const Player& player) {
    return player.menuButton != 0 && player.menuLatch == 0;
}
// A list takes Action only once its gliding cursor has reached the selected entry.
inline bool cursorSettled(const InterfaceWindow& window) {
    return window.cursorRow == static_cast<float>(window.selectedItem);
}
// A window brought up at its default entry with its reveal started again.
inline void openAtDefault(InterfaceWindow& window) {
    window.shown = -1;
    window.revealClock = 0;
    window.selectedItem = window.defaultItem;
    window.cursorRow = static_cast<float>(window.defaultItem);
}

// The item type an entry names; none for an unresolved entry (negative) or one beyond the table.
const ItemType* knownItemType(const GameData& data, std::int32_t itemType);
// The entry's picture: a quarter of the large item texture that holds four item types in a 2 x 2 grid.
void setItemIcon(const GameData& data, ListItem& entry, std::int32_t itemType);
// The money box shows the player's purse as it is now.
void showMoney(const InterfaceContext& context, const Player& player);
// The controlled member's character moves again; a player without one leaves every character as it was.
void releaseControlledMember(GameState& state, const Player& player);

}  // namespace yeb
