/*
 * Runs the inventory list and the member status display. The list rows are built in inventory
 * order, so one selected index serves for the row and for the inventory entry behind it. Each
 * frame of the items screen updates the window, refreshes the description, then handles Cancel and
 * Action; an item meant for a member goes on to the party screen, any other is taken from the
 * inventory and used at once. The status display fills three windows when opened and then waits
 * for Cancel to take them down. Presses are latched once acted on, so a held button does not act
 * again.
 */
#include "base/stored_flag.h"
#include "data/numeric.h"
#include "game/map_objects.h"
#include "interface/menu_screens/menu_lookup.h"
#include "interface/menu_screens/menu_steps.h"
#include "interface/menu_screens/menu_support.h"
#include "interface/menu_screens/menu_texts.h"
#include "interface/window_text.h"
#include "interface/window_update.h"
#include "world/inventories.h"
#include "world/item_use.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

// Both conditions must hold: an item with the flag but of another kind is still listed as
// disabled.
bool menuUsable(const ItemType& item) {
    return (item.itemFlags & MenuUsable) != 0 && item.kind == UsableItem;
}

// Leaves currentScreen to the caller, because the items screen goes back to the main menu and the
// status screen to the party list.
void showMenuWindows(const InterfaceContext& context) {
    context.window(Id::mainMenu).shown = -1;
    context.window(Id::moneyBox).shown = -1;
    context.window(Id::partyList).shown = -1;
}

void closeItemsScreen(const InterfaceContext& context, Player& player) {
    context.window(Id::itemList).shown = 0;
    context.window(Id::itemText).shown = 0;
    context.state().currentScreen = windowNumber(Id::mainMenu);
    showMenuWindows(context);
    showMoney(context, player);
    // Without the latch the button, still held, would count as a new press in the next frame.
    player.menuLatch = -1;
}

// The description of the selected entry, shown whole at once; an entry that names no item shows none.
void describeSelection(const InterfaceContext& context, const Player& player) {
    InterfaceWindow& itemText = context.window(Id::itemText);
    const InventoryEntry* entry = inventoryAt(player, context.window(Id::itemList).selectedItem);
    const ItemType* item = entry != nullptr ? itemTypeAt(context.data(), entry->itemType) : nullptr;
    if (item == nullptr) {
        showLine(context.data(), context.view, itemText, u" ");
        return;
    }
    showLine(context.data(), context.view, itemText, descriptionOf(*item));
    itemText.revealClock = Unlimited;
}

// Works out the grid cell of the selected entry: with 2 columns, entry 5 lies in column 1, row 2.
// A column count of 0 or less is taken as 1, which also avoids dividing by zero. The comparison is
// exact, so the cursor must have landed on the cell, not just near it.
bool cursorAtRest(const InterfaceWindow& list) {
    const std::int32_t columns = list.columns > 0 ? list.columns : 1;
    return list.cursorCol == static_cast<float>(list.selectedItem % columns) &&
           list.cursorRow == static_cast<float>(list.selectedItem / columns);
}

}  // namespace

void fillItemList(const InterfaceContext& context, Player& player) {
    InterfaceWindow& list = context.window(Id::itemList);
    // The index of the last row, so an empty inventory gives -1 and no selection passes the range
    // check in runItemsScreen.
    list.itemsUpper = upperOf(player.inventory.size());
    list.items.assign(player.inventory.size(), ListItem{});
    for (std::size_t i = 0; i < player.inventory.size(); ++i) {
        const InventoryEntry& entry = player.inventory[i];
        const ItemType* item = itemTypeAt(context.data(), entry.itemType);
        // An entry that names no item (one a load could not resolve) is listed blank and cannot be chosen.
        if (item == nullptr) {
            list.items[i].disabled = -1;
            continue;
        }
        fillItemEntry(context, list.items[i], entry.itemType, entry.count);
        // Items the menu cannot use keep their row, so row and inventory indexes stay equal;
        // runItemsScreen ignores Action on them.
        list.items[i].disabled = storedFlag(!menuUsable(*item));
    }
    // Marks Action as spent, so a press still held from opening the list cannot also choose an
    // entry.
    player.actionLatch = -1;
}

void runItemsScreen(const InterfaceContext& context, Player& player) {
    if (updateInterfaceWindow(context, windowNumber(Id::itemList))) describeSelection(context, player);
    // Cancel is tested before Action: with both pressed in one frame the screen closes and no item
    // is used.
    if (player.menuLatch == 0 && player.menuButton != 0) {
        closeItemsScreen(context, player);
        return;
    }
    InterfaceWindow& list = context.window(Id::itemList);
    if (!cursorAtRest(list) || player.actionLatch != 0 || player.actionButton == 0) return;
    // Latched before the checks below, so a press on a disabled row is spent too and is not tried
    // again while held.
    player.actionLatch = -1;
    const std::int32_t selected = list.selectedItem;
    if (selected < 0 || selected > list.itemsUpper || static_cast<std::size_t>(selected) >= list.items.size() ||
        list.items[static_cast<std::size_t>(selected)].disabled != 0) {
        return;
    }
    // The rows are a snapshot made by fillItemList, so the entry and its type are looked up again
    // in the inventory itself.
    const InventoryEntry* entry = inventoryAt(player, selected);
    const ItemType* item = entry != nullptr ? itemTypeAt(context.data(), entry->itemType) : nullptr;
    if (item == nullptr) return;
    list.shown = 0;
    context.window(Id::itemText).shown = 0;
    // Either flag is enough to ask for a member. Nothing is taken from the inventory on this path.
    if ((item->itemFlags & (UsableOnLiving | UsableOnDead)) != 0) {
        context.state().currentScreen = windowNumber(Id::partyList);
        openItemUseScreen(context, player);
        return;
    }
    // Used at once by nobody in particular: the menu closes and the world runs again.
    context.state().currentScreen = 0;
    // Copied out first, since entry points into the inventory that the next call changes and may
    // not be valid afterwards.
    const std::int32_t type = entry->itemType;
    // The item is used only when the count change returns non-zero, so a failed removal has no
    // effect on the world.
    if (changeInventoryCount(context.world, context.state().localPlayer, type, -1, false) != 0) {
        useItem(context.world, type, player.mapIndex, -1, -1, -1, -1);
    }
}

// Returns before touching a window when no member with a character is chosen. It does not set
// currentScreen.
void openStatusScreen(const InterfaceContext& context, const Player& player) {
    const std::optional<ChosenMember> chosen = chosenMember(context, player);
    if (!chosen) return;
    const Character& character = characterOf(context, *chosen);
    InterfaceWindow& status = context.window(Id::status);
    showLine(context.data(), context.view, status, statusText(player.party[static_cast<std::size_t>(chosen->member)]));
    status.shown = -1;
    status.revealClock = Unlimited;

    InterfaceWindow& stats = context.window(Id::statLines);
    fillStatLines(context, stats, character);
    stats.noText = -1;
    stats.shown = -1;
    stats.revealClock = Unlimited;
    // One row for each statistic defined, matching the entries fillStatLines writes.
    stats.rows = static_cast<std::int32_t>(context.data().statDefinitions.size());

    InterfaceWindow& slots = context.window(Id::equipSlots);
    fillSlotLines(context, slots, character);
    slots.shown = -1;
    slots.revealClock = Unlimited;
    // The same window takes the slot choice on the equipment screen; here it is only read, so it
    // has no cursor.
    slots.noCursor = -1;
}

void runStatusScreen(const InterfaceContext& context, Player& player) {
    if (player.menuLatch != 0 || player.menuButton == 0) return;
    context.window(Id::status).shown = 0;
    context.window(Id::statLines).shown = 0;
    context.window(Id::equipSlots).shown = 0;
    context.state().currentScreen = windowNumber(Id::partyList);
    showMenuWindows(context);
    player.menuLatch = -1;
    // Action is latched as well, so a button held while leaving does not choose a member in the
    // party list.
    player.actionLatch = -1;
}

}  // namespace yeb
