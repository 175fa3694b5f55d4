// A saved game loaded from the start menu, played in the program's own session: the game opens on the
// "Game loaded successfully." popup, drawn over the game, and Action takes it away and resumes play.
#include <gtest/gtest.h>

#include "base/text.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

TEST(DemoLoad, AStartMenuLoadShowsTheLoadedPopupUntilAction) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const std::filesystem::path save = game.saveToFirstSlot();
    const DemoRun run = game.play("20 key Return down\n22 key Return up\n", {12, 30}, save);
    ASSERT_EQ(run.snapshots.size(), 2u) << run.lastDigest;
    const SessionSnapshot& popup = run.snapshots[0];
    const SessionSnapshot& resumed = run.snapshots[1];
    EXPECT_NE(popup.state.find("currentScreen=21"), std::string::npos);
    EXPECT_NE(resumed.state.find("currentScreen=0"), std::string::npos);
    ASSERT_FALSE(popup.screen.pixels.empty());
    EXPECT_NE(popup.screen.pixels, resumed.screen.pixels) << "the popup is on the screen until Action";
    EXPECT_TRUE(matchesReviewed(popup.screen, "loaded-at-the-start"));
}

}  // namespace
}  // namespace yeb::test
