#pragma once
// The steps the party, item, status and equipment screens hand each other. Each opener ends the frame's
// screen step: its caller runs nothing after it.
#include "interface/interface_context.h"

namespace yeb {

// Screen 9: the party list, for a member to look at, to equip or to give an item to.
void runPartyScreen(const InterfaceContext& context, Player& player);
// The party screen in item mode for the item selected in the item list.
void openItemUseScreen(const InterfaceContext& context, Player& player);

// The item list filled from the inventory, after the item screen took the focus.
void fillItemList(const InterfaceContext& context, Player& player);
// Screen 10: the inventory.
void runItemsScreen(const InterfaceContext& context, Player& player);
// The status of the member chosen in the party list.
void openStatusScreen(const InterfaceContext& context, const Player& player);
// Screen 12: the status, until Cancel.
void runStatusScreen(const InterfaceContext& context, Player& player);

// The equipment slots of the member chosen in the party list.
void openEquipmentScreen(const InterfaceContext& context, Player& player);
// Screen 14: the slots, with the candidates for the highlighted one.
void runEquipmentSlots(const InterfaceContext& context, Player& player);
// Screen 15: a candidate for the highlighted slot, with what it would change.
void runEquipmentChoice(const InterfaceContext& context, Player& player);

}  // namespace yeb
