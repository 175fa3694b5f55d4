// A game saved from the slot screens and loaded back from them is the game that was saved.
#include "base/text.h"
#include "game/game_state_digest.h"
#include "interface/builtin_windows.h"
#include "interface/menu_screens/game_menu_screens.h"
#include "interface/screens.h"
#include "interface/window_update.h"
#include "saved_game_testing.h"

namespace yeb::test {
namespace {

// Both hooks act on the one running game, so a load overwrites the state the screens are working
// on, and the test compares that same object before and after.
class SlotScreensRoundTrip : public SavedGameFixture {
  protected:
    // The slot screens save and load the running game through the saved-game code itself.
    struct RunningSaves final : yeb::SaveLoadCalls {
        explicit RunningSaves(SlotScreensRoundTrip& fixture) : fixture(fixture) {}
        void save(const std::filesystem::path& path) override { saveGame(fixture.games(fixture.running), path); }
        LoadResult load(const std::filesystem::path& path) override {
            return loadGame(fixture.games(fixture.running), path);
        }
        // The reasons are kept so that the test can print the first one when the loaded screen
        // does not come up, and require at the end that there were none.
        void reportFailure(std::u16string_view why) override { fixture.failures.emplace_back(why); }
        SlotScreensRoundTrip& fixture;
    };

    Game running;
    View view;
    InterfaceWindows windows;
    // Members are built in declaration order, so slotCalls has to stand before menuScreens, which
    // is constructed from it.
    RunningSaves slotCalls{*this};
    GameMenuScreens menuScreens{slotCalls};
    std::vector<std::u16string> failures;

    // One press is two updates: the first sees the button at -1, the second sees it at 0 with the
    // latch cleared, so the next call counts as a new press.
    void press(const InterfaceContext& context) {
        Player& player = *localPlayer(running.state);
        player.actionButton = -1;
        updateInterfaceScreens(context);
        Player& after = *localPlayer(running.state);  // a load brings players of its own
        after.actionButton = 0;
        after.actionLatch = 0;
        updateInterfaceScreens(context);
    }
    // The saved digest is taken on the saved screen and the later one on the loaded screen, so the
    // screen number is set to 0 while describing and then put back. A default View keeps the
    // test's own view out of the text.
    std::string digest() {
        const std::int32_t screen = running.state.currentScreen;
        running.state.currentScreen = 0;
        std::string text = describeGameState(running.data, running.state, View{});
        running.state.currentScreen = screen;
        return text;
    }
};

TEST_F(SlotScreensRoundTrip, SaveFromTheScreenThenLoadGivesTheSameGame) {
    startGame(running);
    playGame(running);
    // press and the money change below dereference the local player unchecked.
    ASSERT_NE(localPlayer(running.state), nullptr);
    const WorldContext world{running.data, running.state, math, worldServices, view, windows};
    const InterfaceContext context{world, view, windows, saveFolder, DefaultTextInterval, menuScreens};
    view.screenWidth = 800;
    view.screenHeight = 600;
    initBuiltinWindows(context, true);

    using Id = InterfaceWindowId;
    running.state.currentScreen = windowNumber(Id::saveSlots);
    showWindow(windows[Id::saveSlots]);
    press(context);  // slot 0
    press(context);  // its name as it stands
    ASSERT_EQ(running.state.currentScreen, windowNumber(Id::saved));
    EXPECT_TRUE(std::filesystem::exists(slot(0)));
    // Taken after the save, so whatever saving itself changes in the state is part of what the
    // load must match.
    const std::string saved = digest();

    // Moves the running game away from the saved one, so that matching digests have to come from
    // the load and not from a game left untouched.
    localPlayer(running.state)->money.scaled += 10000;
    running.state.maps[0].characters[0].x += 32.0f;
    running.state.saveCount += 3;
    running.state.currentScreen = windowNumber(Id::loadSlots);
    showWindow(windows[Id::loadSlots]);
    press(context);
    ASSERT_EQ(running.state.currentScreen, windowNumber(Id::loaded)) << (failures.empty() ? "" : toUtf8(failures[0]));
    EXPECT_EQ(digest(), saved);
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace yeb::test
