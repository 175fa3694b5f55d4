/*
 * Runs the in-game main menu from its opening to the chosen entry. openMainMenu shows the menu,
 * the money box and the party list; runMainMenu then takes one frame at a time, marks the entries,
 * lets the window update move the focus, and closes the menu or hands the entry to runEntry.
 * Control passes to another screen by writing its window number to currentScreen. A button counts
 * only while its latch on the player is 0, and the code that uses the press sets the latch to -1,
 * so that one press does not act twice.
 */
#include "interface/main_menu.h"

#include <algorithm>

#include "base/stored_flag.h"
#include "data/numeric.h"
#include "interface/builtin_windows.h"
#include "interface/menu_screens/menu_support.h"
#include "interface/menu_screens/save_load_screens.h"
#include "interface/screens.h"
#include "interface/window_text.h"
#include "interface/window_update.h"

namespace yeb {
namespace {

using Id = InterfaceWindowId;

// These values index the menu window's items, so their order must stay that of the entries in the
// menu.
enum MenuEntry : std::int32_t { Items, Magic, Equipment, Status, Restart, SaveGame, LoadGame, QuitGame };

// The characters of the party that exist, by member.
template <typename Visit>
void forEachMember(const GameState& state, const Player& player, Visit visit) {
    // A player on no valid map has no members to visit. The callback gets the position in the
    // party, not the character's index on the map, and positions of skipped members leave gaps in
    // the numbers.
    if (player.mapIndex < 0 || player.mapIndex > state.maps.upper()) return;
    const std::vector<Character>& characters = state.maps[player.mapIndex].characters;
    for (std::size_t m = 0; m < player.party.size(); ++m) {
        const std::int32_t index = player.party[m].character;
        if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) continue;
        const Character& character = characters[static_cast<std::size_t>(index)];
        if (character.nonExistent == 0) visit(static_cast<std::int32_t>(m), character);
    }
}

// Only slots that are both in the game's areas and in the character's own list count; a negative
// item type is an empty slot.
bool anyMemberWears(const InterfaceContext& context, const Player& player) {
    const std::size_t areas = context.data().equipmentAreas.size();
    bool wears = false;
    forEachMember(context.state(), player, [&](std::int32_t, const Character& character) {
        for (std::size_t area = 0; area < std::min(areas, character.equipment.size()); ++area) {
            wears = wears || character.equipment[area].itemType >= 0;
        }
    });
    return wears;
}

// A character without a hit-point statistic counts as living.
bool anyMemberDown(const GameState& state, const Player& player) {
    bool down = false;
    forEachMember(state, player, [&](std::int32_t, const Character& character) {
        down = down || (!character.stats.empty() && character.stats.front().current <= 0);
    });
    return down;
}

void markEntries(const InterfaceContext& context, const Player& player) {
    InterfaceWindow& menu = context.window(Id::mainMenu);
    // The marks go in by fixed index, so a menu with fewer than the eight entries of MenuEntry is
    // left as it is.
    if (menu.items.size() <= QuitGame) return;
    const bool carriesNothing = player.inventory.empty();
    menu.items[Items].disabled = storedFlag(carriesNothing);
    menu.items[Magic].disabled = -1;
    // With an empty inventory the equipment screen still has a use while something is worn,
    // because its blank entry takes an item off.
    menu.items[Equipment].disabled = storedFlag(carriesNothing && !anyMemberWears(context, player));
    const bool noSaving =
        context.state().saveDisabled != 0 || anyMemberDown(context.state(), player) || savingBarred(context);
    menu.items[SaveGame].disabled = storedFlag(noSaving);
}

// The list gets room for the whole party, but existing members are packed at the front with their
// party position as value. In a party of three whose second member does not exist, the values are
// 0 and 2 and itemsUpper is 1; the third item stays unused behind it.
void fillPartyList(const InterfaceContext& context, const Player& player) {
    InterfaceWindow& party = context.window(Id::partyList);
    party.shown = -1;
    party.noCursor = -1;
    party.items.assign(player.party.size(), ListItem{});
    std::int32_t next = 0;
    forEachMember(context.state(), player, [&](std::int32_t member, const Character&) {
        party.items[static_cast<std::size_t>(next++)].value = member;
    });
    party.itemsUpper = next - 1;
}

void closeMenuWindows(const InterfaceContext& context) {
    context.window(Id::mainMenu).shown = 0;
    context.window(Id::moneyBox).shown = 0;
    context.window(Id::partyList).shown = 0;
}

// Setting cursorRow along with selectedItem puts the cursor on the default entry at once, with no
// way to travel. Only the party list is hidden; the menu and the money box stay shown.
void openSlotScreen(const InterfaceContext& context, Id id) {
    context.state().currentScreen = windowNumber(id);
    InterfaceWindow& window = context.window(id);
    showWindow(window);
    window.selectedItem = window.defaultItem;
    window.cursorRow = static_cast<float>(window.defaultItem);
    context.window(Id::partyList).shown = 0;
}

// Restart throws away all play since the last save as Quit does, so both ask first, in the same box; its answer
// does what was asked.
void askBeforeLeaving(const InterfaceContext& context, bool restart) {
    // The flag is stored first because leavingQuestion words its text from context.windows, which
    // holds it.
    context.windows.restartAsked = storedFlag(restart);
    context.window(Id::quitConfirm).glyphs = layoutLine(context.data(), leavingQuestion(context.windows));
    openSlotScreen(context, Id::quitConfirm);
}

void runEntry(const InterfaceContext& context, Player& player, std::int32_t entry) {
    switch (entry) {
        case Items:
            openItemsScreen(context, player);
            break;
        case Magic:
        case Equipment:
        case Status:
            // The party screen reads the menu's selection to know what the chosen member is for.
            context.state().currentScreen = windowNumber(Id::partyList);
            // fillPartyList showed the list without a cursor; from here on the player picks a
            // member in it.
            context.window(Id::partyList).noCursor = 0;
            break;
        case Restart:
            askBeforeLeaving(context, true);
            break;
        case SaveGame:
            showSlotNames(context);
            openSlotScreen(context, Id::saveSlots);
            break;
        case LoadGame:
            showSlotNames(context);
            openSlotScreen(context, Id::loadSlots);
            break;
        case QuitGame:
            askBeforeLeaving(context, false);
            break;
        default:
            break;
    }
}

}  // namespace

void openItemsScreen(const InterfaceContext& context, Player& player) {
    closeMenuWindows(context);
    InterfaceWindow& itemText = context.window(Id::itemText);
    showLine(context.data(), context.view, itemText, u"");
    showWindow(itemText);
    context.state().currentScreen = windowNumber(Id::itemList);
    InterfaceWindow& list = context.window(Id::itemList);
    list.shown = -1;
    list.seen = 0;
    list.selectedItem = list.defaultItem;
    list.cursorCol = 0.0f;
    list.cursorRow = 0.0f;
    // An empty inventory gives -1, the mark of a list without entries. The list has its size
    // before the hook in context.screens runs, which then fills the entries.
    list.itemsUpper = static_cast<std::int32_t>(player.inventory.size()) - 1;
    list.items.resize(player.inventory.size());
    context.screens.openItemsScreen(context, player);
}

void markMainMenu(const InterfaceContext& context, const Player& player) {
    markEntries(context, player);
    showMoney(context, player);
}

void openMainMenu(const InterfaceContext& context, Player& player) {
    if (player.menuLatch != 0 || player.menuButton == 0) return;
    context.state().currentScreen = windowNumber(Id::mainMenu);
    InterfaceWindow& menu = context.window(Id::mainMenu);
    showWindow(menu);
    // The marks must be in place before firstFocusableEntry looks for an entry that is not greyed.
    markMainMenu(context, player);
    menu.selectedItem = firstFocusableEntry(menu, menu.defaultItem);
    menu.cursorRow = static_cast<float>(menu.selectedItem);
    context.window(Id::moneyBox).shown = -1;
    fillPartyList(context, player);
    // Without this latch the Menu press that opened the menu would close it again in runMainMenu
    // while the button is still down.
    player.menuLatch = -1;
    // A Return held with the Escape that opened the menu is spent on the opening: it chooses no entry.
    if (player.actionButton != 0) player.actionLatch = -1;
}

void runMainMenu(const InterfaceContext& context, Player& player) {
    // Marked afresh on every frame, so that the menu shown again after a screen (Items, Equipment, Status, a
    // failed load, a question answered No) greys what that screen changed; the focus leaves an entry just greyed.
    markEntries(context, player);
    InterfaceWindow& shown = context.window(Id::mainMenu);
    if (greyedMenuEntry(shown, shown.selectedItem)) {
        shown.selectedItem = firstFocusableEntry(shown, shown.selectedItem);
    }
    updateInterfaceWindow(context, windowNumber(Id::mainMenu));
    // Menu is tested before Action and before the cursor has settled, so it closes the menu at any
    // moment and wins when both buttons are down.
    if (player.menuLatch == 0 && player.menuButton != 0) {
        context.state().currentScreen = 0;
        closeMenuWindows(context);
        player.menuLatch = -1;
        return;
    }
    const InterfaceWindow& menu = context.window(Id::mainMenu);
    // While the cursor is still on its way to the selected row, Action is ignored but not latched,
    // so a button held down takes effect on arrival.
    if (menu.cursorRow != static_cast<float>(menu.selectedItem)) return;
    if (player.actionLatch != 0 || player.actionButton == 0) return;
    // The press is spent before the entry is tested, so Action on a greyed entry does nothing,
    // even if the entry becomes available while the button is held.
    player.actionLatch = -1;
    const std::int32_t entry = menu.selectedItem;
    if (entry < 0 || static_cast<std::size_t>(entry) >= menu.items.size()) return;
    if (menu.items[static_cast<std::size_t>(entry)].disabled != 0) return;
    runEntry(context, player, entry);
}

}  // namespace yeb
