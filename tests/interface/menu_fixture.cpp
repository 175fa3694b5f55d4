/*
 * Extends the tiny game with named statistics, areas and members, nine item types and an
 * inventory, and binds the real menu screens to it. The helpers work the screens by placing the
 * cursor directly and pressing buttons, and read the outcome from the inventory and from the
 * recorded script runs. The first nine inventory entries follow the order of the item types, so
 * until an entry is removed an item's type is also its inventory index.
 */
#include "menu_fixture.h"

#include "game/item_type_file.h"

namespace yeb::test {

MenuFixture::MenuFixture() {
    const char16_t* statNames[] = {u"HP", u"MP", u"Str"};
    for (std::size_t i = 0; i < 3; ++i) {
        data.statDefinitions[i].name = statNames[i];
        data.statDefinitions[i].iconTexture = textureToken(100 + i);
    }
    const char16_t* areaNames[] = {u"Hand", u"Arm", u"Head", u"Body", u"Feet"};
    for (std::size_t i = 0; i < 5; ++i) {
        data.equipmentAreas[i].name = areaNames[i];
        data.equipmentAreas[i].iconTexture = textureToken(200 + i);
    }
    // The modifiers follow the order of the statistics: HP, MP, Str.
    struct Item {
        const char16_t* name;
        const char16_t* description;
        std::int32_t kind, weaponKind, flags, useFlags;
        std::vector<std::int32_t> modifiers;
    };
    // The rows must keep the order of MenuItem, because the loop below copies row i into item type
    // i and the tests address the types by those names.
    const Item items[] = {
        {u"Sword", u"Sharp.", WeaponItem, 0, 0, 0, {0, 0, 3}},
        {u"Potion", u"Heals.", UsableItem, 0, 2 | 8, 1, {5, 0, 0}},
        {u"Revive", u"", UsableItem, 0, 2 | 16, 1, {4, 0, 0}},
        {u"Feast", u"For all.", UsableItem, 0, 2 | 8 | 32, 1, {2, 2, 0}},
        {u"Bomb", u"Loud.", UsableItem, 0, 2 | 1, 0, {0, 0, 7}},
        {u"Helmet", u"Hard.", 1, 2, 0, 0, {3, 0, -2}},
        {u"Gauntlet", u"Iron.", 1, 0, 0, 0, {0, 0, 2}},
        {u"Rock", u"Heavy.", 3, 0, 2, 0, {0, 0, 0}},
        {u"Key", u"Opens.", UsableItem, 0, 8, 0, {0}},  // a short modifier table counts 0 for the rest
    };
    // Replaces the two unnamed types the base fixture made.
    data.itemTypes.resize(MenuItemCount);
    for (std::size_t i = 0; i < MenuItemCount; ++i) {
        ItemType& t = data.itemTypes[i];
        t.name = items[i].name;
        t.description = items[i].description;
        t.kind = items[i].kind;
        t.weaponKind = items[i].weaponKind;
        t.itemFlags = items[i].flags;
        t.useFlags = items[i].useFlags;
        t.statModifiers = items[i].modifiers;
        t.soundIndex = -1;
    }
    data.textures.largeItemTextures = {textureToken(300), textureToken(301), textureToken(302)};

    Player& p = player();
    const char16_t* names[] = {u"Ann", u"Bob", u"Cy"};
    for (std::size_t m = 0; m < 3; ++m) {
        p.party[m].name = names[m];
        // Links each character back to its player and party place, the reverse of the character
        // index the party entry holds.
        state.maps[0].characters[m].playerIndex = 0;
        state.maps[0].characters[m].member = static_cast<std::int32_t>(m);
    }
    // Drops the entry the base fixture added, so that the sword lands at index 0.
    p.inventory.clear();
    // The last entry has type -2, which matches no item type; tests use it to see that such an
    // entry is passed over.
    for (const auto& [type, count] : std::initializer_list<std::pair<std::int32_t, std::int32_t>>{{Sword, 1},
                                                                                                  {Potion, 2},
                                                                                                  {Revive, 1},
                                                                                                  {Feast, 3},
                                                                                                  {Bomb, 2},
                                                                                                  {Helmet, 1},
                                                                                                  {Gauntlet, 1},
                                                                                                  {Rock, 4},
                                                                                                  {Key, 1},
                                                                                                  {-2, 5}}) {
        InventoryEntry entry;
        entry.itemType = type;
        entry.count = count;
        p.inventory.push_back(entry);
    }
    // The base constructor ran with the screens that do nothing; from here on the context reaches
    // the real ones.
    menuScreens.chosen = &gameScreens;
}

// An item that is not carried counts as 0, so callers need no check of their own.
std::int32_t MenuFixture::countOf(std::int32_t itemType) const {
    const std::int32_t i = entryOf(itemType);
    return i < 0 ? 0 : state.players[0].inventory[static_cast<std::size_t>(i)].count;
}

// Returns the first match, so a second entry of the same type would not be seen.
std::int32_t MenuFixture::entryOf(std::int32_t itemType) const {
    const auto& inventory = state.players[0].inventory;
    for (std::size_t i = 0; i < inventory.size(); ++i) {
        if (inventory[i].itemType == itemType) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::vector<std::array<std::int32_t, 3>> MenuFixture::itemEvents() const {
    std::vector<std::array<std::int32_t, 3>> events;
    for (const ScriptRun& run : doorScripts) {
        // The recorder holds the runs of doors and other owners too; only those owned by items are
        // kept, in the order they ran.
        if (run.ownerKind == ScriptOwnerKind::item) events.push_back({run.ownerIndex, run.event, run.relateCharacter});
    }
    return events;
}

// Cursor and selection are set to the same cell, so no slide is left to play. Entry 5 in a list of
// two columns gives column 1, row 2. No frame runs here; the change is seen in the next one.
void MenuFixture::restOn(InterfaceWindowId id, std::int32_t entry) {
    InterfaceWindow& w = window(id);
    // Guards the division: a window with no columns set counts as a single column.
    const std::int32_t columns = w.columns > 0 ? w.columns : 1;
    w.selectedItem = entry;
    w.cursorCol = static_cast<float>(entry % columns);
    w.cursorRow = static_cast<float>(entry / columns);
}

// Call it with no screen open, since inside the screens Menu goes back instead of opening the main
// menu.
void MenuFixture::chooseInMenu(std::int32_t entry) {
    press(Menu);
    restOn(InterfaceWindowId::mainMenu, entry);
    press(Action);
}

void MenuFixture::useFromItems(std::int32_t inventoryEntry) {
    chooseInMenu(0);
    restOn(InterfaceWindowId::itemList, inventoryEntry);
    press(Action);
}

}  // namespace yeb::test
