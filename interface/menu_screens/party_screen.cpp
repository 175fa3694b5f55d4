#include "base/stored_flag.h"
#include "base/text.h"
#include "interface/main_menu.h"
#include "interface/menu_screens/menu_lookup.h"
#include "interface/menu_screens/menu_steps.h"
#include "interface/window_text.h"
#include "interface/window_update.h"
#include "world/inventories.h"
#include "world/item_use.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

enum MenuEntry : std::int32_t { Items, Magic, Equipment, Status };

void hideMenuWindows(const InterfaceContext& context) {
    context.window(Id::mainMenu).shown = 0;
    context.window(Id::moneyBox).shown = 0;
    context.window(Id::partyList).shown = 0;
}

// The item in use: the one of the inventory entry selected in the item list.
std::int32_t itemInUse(const InterfaceContext& context, const Player& player) {
    const InventoryEntry* entry = inventoryAt(player, context.window(Id::itemList).selectedItem);
    if (entry == nullptr || itemTypeAt(context.data(), entry->itemType) == nullptr) return -1;
    return entry->itemType;
}

bool mayReceive(const Character& character, const ItemType& item) {
    return (item.itemFlags & (isLiving(character) ? UsableOnLiving : UsableOnDead)) != 0;
}

// A whole-party item: one unit, then every present member it suits, in party order. The party is looked up
// again for each member, since the item's script may change it.
void giveToParty(const InterfaceContext& context, std::int32_t item) {
    GameState& state = context.state();
    if (changeInventoryCount(context.world, state.localPlayer, item, -1, false) == 0) return;
    const ItemType& type = *itemTypeAt(context.data(), item);
    for (std::int32_t m = 0;; ++m) {
        const Player* player = localPlayer(state);
        if (player == nullptr || m > upperOf(player->party.size())) return;
        const Character* c = characterOfMember(state, *player, m);
        if (c == nullptr || c->nonExistent != 0 || !mayReceive(*c, type)) continue;
        useItem(context.world, item, player->mapIndex, player->party[static_cast<std::size_t>(m)].character, -1, -1,
                -1);
    }
}

// Returns false when nothing was given: the member refuses the item, or the party no longer carries it.
bool giveToMember(const InterfaceContext& context, Player& player, std::int32_t item, const ChosenMember& chosen) {
    if (!mayReceive(characterOf(context, chosen), *itemTypeAt(context.data(), item))) {
        openItemUseScreen(context, player);
        return false;
    }
    if (changeInventoryCount(context.world, context.state().localPlayer, item, -1, false) == 0) return false;
    useItem(context.world, item, chosen.map, chosen.character, -1, -1, -1);
    return true;
}

void giveItem(const InterfaceContext& context, Player& player) {
    player.actionLatch = -1;
    const std::int32_t item = itemInUse(context, player);
    if (item < 0) return;
    if (context.window(Id::partyList).noCursor != 0) {
        giveToParty(context, item);
    } else {
        const std::optional<ChosenMember> chosen = chosenMember(context, player);
        if (!chosen || !giveToMember(context, player, item, *chosen)) return;
    }
    Player* after = localPlayer(context.state());
    if (after == nullptr) return;
    // The item's script may have reordered the inventory: the selection follows the item in use.
    for (std::int32_t i = 0; i <= upperOf(after->inventory.size()); ++i) {
        if (after->inventory[static_cast<std::size_t>(i)].itemType != item) continue;
        context.window(Id::itemList).selectedItem = i;
        openItemUseScreen(context, *after);
        return;
    }
    context.window(Id::partyList).noCursor = -1;
    context.window(Id::itemInUse).shown = 0;
    openItemsScreen(context, *after);
}

}  // namespace

void openItemUseScreen(const InterfaceContext& context, Player& player) {
    const std::int32_t item = itemInUse(context, player);
    InterfaceWindow& party = context.window(Id::partyList);
    party.shown = -1;
    const ItemType* type = itemTypeAt(context.data(), item);
    party.noCursor = storedFlag(type != nullptr && (type->itemFlags & WholeParty) != 0);
    InterfaceWindow& inUse = context.window(Id::itemInUse);
    inUse.shown = -1;
    // An entry that names no item shows a blank line, as its description does, never the item shown before.
    if (type == nullptr) {
        showLine(context.data(), context.view, inUse, u" ");
    } else {
        const InventoryEntry& entry = *inventoryAt(player, context.window(Id::itemList).selectedItem);
        showLine(context.data(), context.view, inUse, type->name + u"\u00B6Quantity: " + toText(entry.count));
    }
    player.actionLatch = -1;
}

void runPartyScreen(const InterfaceContext& context, Player& player) {
    updateInterfaceWindow(context, windowNumber(Id::partyList));
    InterfaceWindow& party = context.window(Id::partyList);
    const std::int32_t task = context.window(Id::mainMenu).selectedItem;
    if (player.menuLatch == 0 && player.menuButton != 0) {
        party.noCursor = -1;
        player.menuLatch = -1;
        if (task == Items) {
            party.shown = 0;
            context.window(Id::itemInUse).shown = 0;
            openItemsScreen(context, player);
        } else if (task >= Magic && task <= Status) {
            context.state().currentScreen = windowNumber(Id::mainMenu);
        }
        return;
    }
    if (party.cursorRow != static_cast<float>(party.selectedItem)) return;
    if (player.actionLatch != 0 || player.actionButton == 0) return;
    // With nobody listed there is no one to act for: the press is only taken.
    if (party.selectedItem < 0 || party.selectedItem > party.itemsUpper) {
        player.actionLatch = -1;
        return;
    }
    // Looking at or equipping needs a member that is still there.
    if ((task == Status || task == Equipment) && !chosenMember(context, player)) {
        player.actionLatch = -1;
        return;
    }
    switch (task) {
        case Status:
            hideMenuWindows(context);
            openStatusScreen(context, player);
            context.state().currentScreen = windowNumber(Id::status);
            player.actionLatch = -1;
            break;
        case Equipment:
            hideMenuWindows(context);
            openEquipmentScreen(context, player);
            break;
        case Items:
            giveItem(context, player);
            break;
        default:
            player.actionLatch = -1;
            break;
    }
}

}  // namespace yeb
