/*
 * Sets up a small game for screens opened by scripts: four priced items, an inventory with one
 * unresolved entry, and the Main, Inn and Shop namespaces registered on the script engine. Saving
 * and loading are replaced by recorders that note the path and give the outcome the test asked
 * for.
 */
#include "menu_screens_fixture.h"

#include "interface/interface_namespaces.h"

namespace yeb::test {

MenuScreensFixture::MenuScreensFixture() {
    const struct {
        const char16_t* name;
        const char16_t* description;
        std::int64_t price;
    } types[] = {{u"Herb", u"Heals a little.", 100000},
                 {u"Sword", u"", 6250},
                 {u"Gem", u"Free for the taking.", 0},
                 {u"Pebble", u"A round stone.", 10000}};
    data.itemTypes.resize(std::size(types));
    for (std::size_t i = 0; i < std::size(types); ++i) {
        data.itemTypes[i].name = types[i].name;
        data.itemTypes[i].description = types[i].description;
        // Prices are in ten-thousandths: 100000 is 10 and 6250 is 0.625.
        data.itemTypes[i].price = Currency{types[i].price};
    }
    player().inventory = {{Herb, {}, 0, 2}, {-2, {}, 0, 1}, {Pebble, {}, 0, 5}};
    for (Character& c : state.maps[0].characters) c.name = u"Member";

    context.gameFolder = folder.path();
    menuScreens.chosen = &gameScreens;
    registerMainNamespace(engine, context);
    registerInnNamespace(engine, context);
    registerShopNamespace(engine, context);
}

void MenuScreensFixture::Saves::save(const std::filesystem::path& path) {
    fixture.saves.push_back(path);
    // The path is noted first, so a failed attempt is recorded too, while the save count stays as
    // it was.
    if (fixture.saveFails) throw *fixture.saveFails;
    ++fixture.state.saveCount;
}

LoadResult MenuScreensFixture::Saves::load(const std::filesystem::path& path) {
    fixture.loads.push_back(path);
    // A successful load leaves a mark in the state, a save count of 40; a failed one changes
    // nothing.
    if (fixture.loadResult.number == 0) fixture.state.saveCount = 40;
    return fixture.loadResult;
}

// Sets only the row of the cursor, which is enough for lists of one column.
void MenuScreensFixture::choose(InterfaceWindowId list, std::int32_t entry) {
    InterfaceWindow& w = window(list);
    w.selectedItem = entry;
    w.cursorRow = static_cast<float>(entry);
    press(Action);
}

std::int32_t MenuScreensFixture::carried(std::int32_t itemType) const {
    for (const InventoryEntry& e : state.players[0].inventory) {
        if (e.itemType == itemType) return e.count;
    }
    return 0;
}

Variant text(std::u16string value) {
    return Variant::fromString(std::move(value));
}

Variant number(double value) {
    return Variant::fromDouble(value);
}

}  // namespace yeb::test
