/*
 * Runs the two steps of changing a member's equipment: choosing a slot, then choosing the item for
 * it. openEquipmentScreen fills the statistics, slot, choice and item text windows and makes the
 * slot list current; runEquipmentSlots and runEquipmentChoice then each handle one frame of their
 * list. The selected row of the slot list is the equipment area, and a candidate's value is its
 * index in the inventory, or -1 for the blank entry. Both confirming and cancelling a choice go
 * back through openEquipmentScreen, which builds the windows anew, and without a chosen member
 * control returns to the party screen.
 */
#include "game/map_objects.h"
#include "interface/menu_screens/menu_lookup.h"
#include "interface/menu_screens/menu_steps.h"
#include "interface/menu_screens/menu_texts.h"
#include "interface/window_text.h"
#include "interface/window_update.h"
#include "world/equipment.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

constexpr std::int32_t EquipmentItem = 1;

// The weapon slot takes every weapon, and usable items that carry the SelectableAsWeapon flag. For
// an equipment item weaponKind holds the area it belongs to: with weaponKind 2 it fits area 2 and
// no other.
bool fitsArea(const ItemType& item, std::int32_t area) {
    if (area == WeaponSlot && item.kind == WeaponItem) return true;
    if (area == WeaponSlot && item.kind == UsableItem && (item.itemFlags & SelectableAsWeapon) != 0) return true;
    return item.kind == EquipmentItem && item.weaponKind == area;
}

void showMenuWindows(const InterfaceContext& context) {
    context.window(Id::mainMenu).shown = -1;
    context.window(Id::moneyBox).shown = -1;
    context.window(Id::partyList).shown = -1;
}

// Hides the four equipment windows and brings back those of the main menu, as the party screen is
// drawn among them. The latch keeps the Menu press that left this screen from also acting on the
// party screen.
void leaveToPartyScreen(const InterfaceContext& context, Player& player) {
    for (const Id id : {Id::statLines, Id::equipSlots, Id::equipChoice, Id::itemText}) context.window(id).shown = 0;
    context.state().currentScreen = windowNumber(Id::partyList);
    showMenuWindows(context);
    player.menuLatch = -1;
}

// The carried items that fit the area, in inventory order, then a blank entry that empties it. Entries that
// name no item type are never offered.
void buildCandidates(const InterfaceContext& context, const Player& player, std::int32_t area) {
    InterfaceWindow& choice = context.window(Id::equipChoice);
    // Room for the case that every carried item fits, plus the blank entry; the list is cut to its
    // real length at the end. If only entries 1 and 4 of five fit, the values are 1, 4 and -1 and
    // itemsUpper is 2.
    choice.items.assign(player.inventory.size() + 1, ListItem{});
    std::size_t next = 0;
    for (std::size_t i = 0; i < player.inventory.size(); ++i) {
        const InventoryEntry& entry = player.inventory[i];
        const ItemType* item = itemTypeAt(context.data(), entry.itemType);
        // A skipped item does not advance next, so the candidates stay without gaps while their
        // values still point at the right inventory entries.
        if (item == nullptr || !fitsArea(*item, area)) continue;
        ListItem& candidate = choice.items[next++];
        candidate.value = static_cast<std::int32_t>(i);
        fillItemEntry(context, candidate, entry.itemType, entry.count);
    }
    ListItem& blank = choice.items[next];
    blank.value = -1;
    blank.glyphs = layoutLine(context.data(), u" ");
    blank.secondGlyphs = blank.glyphs;
    choice.items.resize(next + 1);
    choice.itemsUpper = static_cast<std::int32_t>(next);
}

void describeWorn(const InterfaceContext& context, const Character& character, std::int32_t area) {
    InterfaceWindow& itemText = context.window(Id::itemText);
    const ItemType* worn = itemTypeAt(context.data(), wornItem(context.data(), character, area));
    if (worn == nullptr) {
        showLine(context.data(), context.view, itemText, u" ");
        return;
    }
    showLine(context.data(), context.view, itemText, descriptionOf(*worn));
    // The description stands complete at once instead of appearing glyph by glyph.
    itemText.revealClock = Unlimited;
}

// The item type of the highlighted candidate; -1 for the blank entry.
std::int32_t highlightedCandidate(const InterfaceContext& context, const Player& player) {
    // -1 also comes back for a selection outside the list and for an inventory entry that no
    // longer names an item type. runEquipmentChoice hands the result straight to equipItem, where
    // -1 empties the area. The values are inventory indices, so they hold only as long as the
    // inventory is the one the list was built from.
    const InterfaceWindow& choice = context.window(Id::equipChoice);
    const std::int32_t selected = choice.selectedItem;
    if (selected < 0 || static_cast<std::size_t>(selected) >= choice.items.size()) return -1;
    const InventoryEntry* entry = inventoryAt(player, choice.items[static_cast<std::size_t>(selected)].value);
    if (entry == nullptr || itemTypeAt(context.data(), entry->itemType) == nullptr) return -1;
    return entry->itemType;
}

// Each statistic's maximum as it would be with the candidate worn in place of the area's item.
void compareCandidate(const InterfaceContext& context, const Character& character, std::int32_t candidate,
                      std::int32_t area) {
    const GameData& data = context.data();
    const ItemType* item = itemTypeAt(data, candidate);
    const ItemType* worn = itemTypeAt(data, wornItem(data, character, area));
    InterfaceWindow& itemText = context.window(Id::itemText);
    showLine(data, context.view, itemText, item != nullptr ? descriptionOf(*item) : u" ");
    itemText.revealClock = Unlimited;
    InterfaceWindow& stats = context.window(Id::statLines);
    for (std::int32_t i = 0; i <= upperOf(data.statDefinitions.size()); ++i) {
        // The statistics window may have fewer lines than the game has statistics; the rest are
        // not compared.
        if (static_cast<std::size_t>(i) >= stats.items.size()) break;
        const std::int32_t bonus = modifierOf(item, i);
        // A statistic the character lacks stays blank unless the candidate adds to it: with a
        // maximum of 0 and a bonus of 5 the line is shown.
        const bool blank = statOf(character, i).maximum == 0 && bonus == 0;
        stats.items[static_cast<std::size_t>(i)].glyphs =
            layoutLine(data, blank ? u" " : comparisonLine(data, character, i, bonus, modifierOf(worn, i)));
    }
}

}  // namespace

// Serves both as the entry from the party screen and as the refresh after a choice, so it must set
// every window itself and not count on what an earlier visit left.
void openEquipmentScreen(const InterfaceContext& context, Player& player) {
    const std::optional<ChosenMember> chosen = chosenMember(context, player);
    if (!chosen) {
        leaveToPartyScreen(context, player);
        return;
    }
    const Character& character = characterOf(context, *chosen);
    const GameData& data = context.data();

    InterfaceWindow& stats = context.window(Id::statLines);
    fillStatLines(context, stats, character);
    showLine(data, context.view, stats, player.party[static_cast<std::size_t>(chosen->member)].name);
    stats.noText = 0;
    stats.shown = -1;
    stats.revealClock = Unlimited;
    // rows is the index of the last row, not a count: with six statistics it is 7, which makes the
    // window eight cells high.
    stats.rows = static_cast<std::int32_t>(data.statDefinitions.size()) + 1;

    InterfaceWindow& slots = context.window(Id::equipSlots);
    fillSlotLines(context, slots, character);
    slots.shown = -1;
    slots.seen = 0;
    slots.revealClock = Unlimited;
    slots.noCursor = 0;

    InterfaceWindow& choice = context.window(Id::equipChoice);
    // The choice list is shown empty and without a cursor; runEquipmentSlots fills it for the
    // selected slot and gives it the cursor once Action picks that slot.
    choice.shown = -1;
    choice.noCursor = -1;
    choice.itemsUpper = -1;

    InterfaceWindow& itemText = context.window(Id::itemText);
    itemText.shown = -1;
    showLine(data, context.view, itemText, u" ");

    context.state().currentScreen = windowNumber(Id::equipSlots);
    // The Action press that led here must not also pick the first slot.
    player.actionLatch = -1;
}

void runEquipmentSlots(const InterfaceContext& context, Player& player) {
    const InterfaceWindow& slots = context.window(Id::equipSlots);
    // Candidates and description follow the selected slot, but are built again only in a frame
    // where the window update returns true, not on each one.
    if (updateInterfaceWindow(context, windowNumber(Id::equipSlots))) {
        const std::optional<ChosenMember> chosen = chosenMember(context, player);
        if (chosen) {
            buildCandidates(context, player, slots.selectedItem);
            describeWorn(context, characterOf(context, *chosen), slots.selectedItem);
        }
    }
    // Leaving does not wait for the cursor to settle, and it comes before Action when both are
    // pressed.
    if (player.menuLatch == 0 && player.menuButton != 0) {
        leaveToPartyScreen(context, player);
        return;
    }
    if (slots.cursorRow != static_cast<float>(slots.selectedItem)) return;
    if (player.actionLatch != 0 || player.actionButton == 0) return;
    player.actionLatch = -1;
    // A game without equipment areas has no slot to fill.
    if (slots.selectedItem < 0 || slots.selectedItem > slots.itemsUpper) return;
    // The candidates for this slot are already in the choice window, so only the focus moves; the
    // cursor starts on the first of them, which is the blank entry when nothing fits.
    context.state().currentScreen = windowNumber(Id::equipChoice);
    InterfaceWindow& choice = context.window(Id::equipChoice);
    choice.seen = 0;
    choice.noCursor = 0;
    choice.selectedItem = 0;
    choice.cursorRow = 0.0f;
}

void runEquipmentChoice(const InterfaceContext& context, Player& player) {
    const std::int32_t area = context.window(Id::equipSlots).selectedItem;
    const std::optional<ChosenMember> chosen = chosenMember(context, player);
    if (!chosen) {
        leaveToPartyScreen(context, player);
        return;
    }
    if (updateInterfaceWindow(context, windowNumber(Id::equipChoice))) {
        compareCandidate(context, characterOf(context, *chosen), highlightedCandidate(context, player), area);
    }
    const InterfaceWindow& choice = context.window(Id::equipChoice);
    // Here Cancel waits for the cursor as Action does, since neither is read until the cursor
    // stands on the selected row.
    if (choice.cursorRow != static_cast<float>(choice.selectedItem)) return;
    const bool cancel = player.menuLatch == 0 && player.menuButton != 0;
    const bool ok = player.actionLatch == 0 && player.actionButton != 0;
    if (!cancel && !ok) return;
    // Action still held under a new Cancel equips as well.
    if (player.actionButton != 0) {
        // The highlighted candidate is read again at this moment, and the blank entry arrives as
        // -1, which takes off what the area holds.
        equipItem(context.world, chosen->map, chosen->character, area, highlightedCandidate(context, player), false);
    }
    // The player is looked up again after the world has changed instead of relying on the
    // reference passed in; with no local player the frame ends before any window is touched.
    Player* after = localPlayer(context.state());
    if (after == nullptr) return;
    context.window(Id::equipChoice).noCursor = -1;
    context.state().currentScreen = windowNumber(Id::equipSlots);
    context.window(Id::equipSlots).seen = 0;
    // Both latches are set whichever button ended the choice, so neither a held Menu nor a held
    // Action carries over into the slot list.
    after->menuLatch = -1;
    after->actionLatch = -1;
    // Rebuilds the statistics and slots from what is now worn, which after a cancel also removes
    // the comparison figures.
    openEquipmentScreen(context, *after);
}

}  // namespace yeb
