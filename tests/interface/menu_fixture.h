#pragma once
// The tiny game of the window tests with the screens behind the main menu bound, and an inventory of every
// kind of item: a weapon, usable items for the living, for the dead, for the whole party and for nobody in
// particular (that one may also be wielded), armour for the head and for the weapon hand, an item that is not
// usable, one usable only outside the menu and an entry a load could not resolve.
#include "interface/menu_screens/game_menu_screens.h"
#include "interface/window_text.h"
#include "interface_fixture.h"

namespace yeb::test {

// Item types of the fixture, by index.
enum MenuItem : std::int32_t { Sword, Potion, Revive, Feast, Bomb, Helmet, Gauntlet, Rock, Key, MenuItemCount };

inline constexpr Buttons Both{true, true, 0, 16};

struct MenuFixture : InterfaceFixture {
    NoSaves saves;  // the party screens never save or load
    GameMenuScreens gameScreens{saves};

    MenuFixture();

    GlyphCodes laid(std::u16string_view text) const { return layoutLine(data, text); }
    std::int32_t countOf(std::int32_t itemType) const;
    // The item scripts that ran, as (item, event, character).
    std::vector<std::array<std::int32_t, 3>> itemEvents() const;

    // Opens the main menu and runs one of its entries, the cursor at rest on it.
    void chooseInMenu(std::int32_t entry);
    // Puts a list's selection and cursor at rest on an entry.
    void restOn(InterfaceWindowId id, std::int32_t entry);
    // Opens the item screen and presses OK on an inventory entry.
    void useFromItems(std::int32_t inventoryEntry);
    // The inventory index of an item type; -1 when not carried.
    std::int32_t entryOf(std::int32_t itemType) const;
};

}  // namespace yeb::test
