#pragma once
// The in-game main menu: Menu opens it over the party list and the money, marking what cannot be chosen now;
// Action runs the chosen entry, Menu closes it again.
#include "interface/interface_context.h"

namespace yeb {

// Menu pressed with no screen open and no window shown.
void openMainMenu(const InterfaceContext& context, Player& player);
// The entries marked and the purse written as the player's game now stands: on opening, and after a load has
// put another game behind the open menu.
void markMainMenu(const InterfaceContext& context, const Player& player);
// One frame of screen 8.
void runMainMenu(const InterfaceContext& context, Player& player);
// The item screen takes the focus from the main menu or the party screen: the menu's windows hide, the item
// list and the item text show, and the menu screens' hook fills the list from the inventory.
void openItemsScreen(const InterfaceContext& context, Player& player);

}  // namespace yeb
