#pragma once
// The tiny game with the game's menu screens bound and the Main, Inn and Shop namespaces registered:
// item types of every price kind, an unresolved inventory entry, a script engine to call the openers
// through the member dispatch, and saving and loading that record their calls and succeed or fail on demand.
#include <optional>

#include "interface/menu_screens/game_menu_screens.h"
#include "scripted_interface_fixture.h"

namespace yeb::test {

struct MenuScreensFixture : ScriptedInterfaceFixture {
    // Item types of the fixture, by index.
    enum Item : std::int32_t { Herb = 0, Sword = 1, Gem = 2, Pebble = 3 };

    // Saves and loads are kept; they succeed or fail as the fixture says.
    struct Saves final : SaveLoadCalls {
        explicit Saves(MenuScreensFixture& fixture) : fixture(fixture) {}
        void save(const std::filesystem::path& path) override;
        LoadResult load(const std::filesystem::path& path) override;
        void reportFailure(std::u16string_view why) override { fixture.failures.emplace_back(why); }
        MenuScreensFixture& fixture;
    };

    Saves calls{*this};
    GameMenuScreens gameScreens{calls};
    std::vector<std::filesystem::path> saves;
    std::vector<std::filesystem::path> loads;
    std::vector<std::u16string> failures;
    std::vector<std::pair<bool, bool>>& viewRecalcs = worldServices.viewRecalcs;
    std::optional<Error> saveFails;  // raised by the next saves
    LoadResult loadResult;           // what loads give; a success also raises the save count to 40

    MenuScreensFixture();

    // Puts the focused list's cursor at rest on an entry and presses Action.
    void choose(InterfaceWindowId list, std::int32_t entry);
    std::int32_t carried(std::int32_t itemType) const;
};

Variant text(std::u16string value);
Variant number(double value);

}  // namespace yeb::test
