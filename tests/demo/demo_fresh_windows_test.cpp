// What the menu windows show right after the game changed under them, played by the program on copies of the
// demo: the menu behind a load and no level-up of the game before it, the purse behind a night at the inn, the
// description of the item just bought, and taps of Return and of the arrows shorter than a frame.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

// The window numbers the digest names.
const std::string MainMenuWindow = "window[8]";
const std::string MoneyWindow = "window[40]";
const std::string ShopItemWindow = "window[29]";
const std::string LevelUpMessageWindow = "window[7]";

// A copy of the demo whose new game, the elder already met, ends in lines.
DemoRun playEndingIn(const std::string& lines, const Story& story) {
    const DemoSourcesCopy copy;
    const std::string placement = "Char(\"P0\")." + NewGamePlacement;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", placement, "SET TalkedToElder = 1\n" + placement + "\n" + lines));
    const DemoRun run = playDemo(copy.path, story.script, story.ends);
    EXPECT_EQ(run.snapshots.size(), story.ends.size()) << "play ended early:\n" << run.lastDigest;
    return run;
}

TEST(DemoFreshWindows, BehindGameLoadedTheMenuShowsTheLoadedGame) {
    // Saved with 40 in the purse, loaded with 7: the menu behind the outcome greys Magic and shows the 40.
    Story story;
    // Saved; the outcome and the menu close.
    story.add(partyKeys().press("Escape").wait(20).saveInFirstSlot().press("Return").wait(10).press("Escape").wait(10));
    // The purse drops to 7 while the game runs again.
    story.add(partyKeys().wait(120));
    story.add(partyKeys().press("Escape").wait(20).loadFirstSlot());
    const DemoRun run = playEndingIn("SET Main.Money = 40\nPause(1500)\nSET Main.Money = 7", story);
    ASSERT_EQ(run.snapshots.size(), 3u);
    EXPECT_EQ(digestValue(run.snapshots[0].state, "game", "saveCount"), "1");
    EXPECT_EQ(digestValue(run.snapshots[1].state, "player[0]", "money"), "70000");
    const std::string& loaded = run.snapshots[2].state;
    EXPECT_EQ(digestValue(loaded, "game", "currentScreen"), "21") << loaded;
    EXPECT_EQ(digestValue(loaded, MainMenuWindow, "shown"), "-1");
    EXPECT_EQ(digestValue(loaded, MainMenuWindow, "greyed"), "1");
    EXPECT_EQ(digestValue(loaded, MoneyWindow, "shows"), "$40.00");
}

// A level-up that comes while the menu is open waits behind it, as every screen does; a game loaded from the menu
// then is another game, and neither it nor its next level-up shows the lines of the game before.
TEST(DemoFreshWindows, ALevelUpWaitingBehindTheMenuIsLeftWithItsGameByALoad) {
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\").", "SET TalkedToElder = 1\nChar(\"P0\")."));
    // The draught raises its drinker to level 2, once for each game.
    ASSERT_TRUE(copy.replace("scripts/draught_used.txt", "Sound.Play",
                             "SET Main.Member(0).Experience = Main.Member(0).Experience + 40\nSound.Play"));
    // The menu, Items, the draught, Ayla: the draught is used and the party list stays.
    const StoryKeys drink =
        partyKeys().press("Escape").wait(10).press("Return").wait(10).press("Return").wait(10).press("Return").wait(10);
    Story story;
    // Saved; the outcome and the menu close.
    story.add(partyKeys().press("Escape").wait(20).saveInFirstSlot().press("Return").wait(10).press("Escape").wait(10));
    // Drunk; back in the menu from the party list and the items, the level-up waiting behind it.
    story.add(StoryKeys(drink).press("Escape", 2).wait(10));
    // Loaded; the outcome closes with the menu.
    story.add(partyKeys().loadFirstSlot().press("Return").wait(10));
    // Drunk in the loaded game; out of the menu, its level-up shows.
    story.add(StoryKeys(drink).press("Escape", 3).wait(10));
    const DemoRun run = playDemo(copy.path, story.script, story.ends);
    ASSERT_EQ(run.snapshots.size(), 4u) << "play ended early:\n" << run.lastDigest;
    const auto aylasLevel = [&](std::size_t step) {
        return digestValue(run.snapshots[step].state, "player[0].party[0]", "level");
    };
    EXPECT_EQ(digestValue(run.snapshots[1].state, "game", "currentScreen"), "8") << run.snapshots[1].state;
    EXPECT_EQ(aylasLevel(1), "2");
    const std::string& loaded = run.snapshots[2].state;
    EXPECT_EQ(aylasLevel(2), "1");
    EXPECT_EQ(digestValue(loaded, "game", "currentScreen"), "0") << loaded;
    EXPECT_FALSE(digestValue(loaded, LevelUpMessageWindow, "shown").has_value()) << loaded;
    const std::string& again = run.snapshots[3].state;
    EXPECT_EQ(aylasLevel(3), "2");
    EXPECT_EQ(digestValue(again, "game", "currentScreen"), "7") << again;
    // Six lines, the first of them and the last of them once.
    const std::string shown = digestValue(again, LevelUpMessageWindow, "shows").value_or("");
    EXPECT_TRUE(shown.starts_with("Congratulations!")) << shown;
    EXPECT_EQ(shown.find("Congratulations!", 1), std::string::npos) << shown;
}

TEST(DemoFreshWindows, AfterTheNightIsPaidTheMoneyBoxShowsWhatIsLeft) {
    Story story;
    story.add(partyKeys().wait(60));
    story.add(partyKeys().press("Return").wait(20));
    const DemoRun run = playEndingIn(
        "SET Main.Money = 12\nInn.Show(\"A bed?\", 5, \"Stay the night\", \"Not now\", \"Rested.\", \"Too poor.\")",
        story);
    ASSERT_EQ(run.snapshots.size(), 2u);
    EXPECT_EQ(digestValue(run.snapshots[0].state, MoneyWindow, "shows"), "$12.00") << run.snapshots[0].state;
    const std::string& paid = run.snapshots[1].state;
    EXPECT_EQ(digestValue(paid, "player[0]", "money"), "70000") << paid;
    EXPECT_EQ(digestValue(paid, MoneyWindow, "shows"), "$7.00");
}

TEST(DemoFreshWindows, AfterAPurchaseTheItemStillSelectedIsStillDescribed) {
    Story story;
    // Buy, the first ware (a healing draught), one of it.
    story.add(partyKeys().wait(60).press("Return").wait(30).press("Return").wait(30));
    story.add(partyKeys().press("Return").wait(10));
    const DemoRun run = playEndingIn(
        "SET Main.Money = 100\nShop.Show(\"What will it be?\", \"Anything else?\", \"Buy\", \"Sell\", \"Leave\", "
        "\"My wares.\", \"How many? \", \"A fine choice!\", \"What will you part with?\", \"How many? \", "
        "\"Done.\", \"False\", \"Healing draught\", \"Stone\")",
        story);
    ASSERT_EQ(run.snapshots.size(), 2u);
    const std::string description = "Heals 20 hit points, not the fallen.";
    EXPECT_EQ(digestValue(run.snapshots[0].state, ShopItemWindow, "shows"), description) << run.snapshots[0].state;
    // Back on the list, the draught bought and still selected.
    EXPECT_EQ(digestValue(run.snapshots[1].state, "game", "currentScreen"), "27");
    EXPECT_EQ(digestValue(run.snapshots[1].state, ShopItemWindow, "shows"), description) << run.snapshots[1].state;
}

// Ayla reaches level 2: six lines in four rows, so the first tap moves the text on by a line and the second
// closes it.
TEST(DemoFreshWindows, ReturnTappedBetweenTwoFramesMovesOnAndClosesTheLevelUpMessage) {
    Story story;
    story.add(partyKeys().wait(200));
    story.add(partyKeys().press("Return", 1, 0, 100).press("Return", 1, 0, 10));
    const DemoRun run = playEndingIn("SET Main.Member(0).Experience = 40", story);
    ASSERT_EQ(run.snapshots.size(), 2u);
    EXPECT_EQ(digestValue(run.snapshots[0].state, "game", "currentScreen"), "7") << run.snapshots[0].state;
    EXPECT_EQ(digestValue(run.snapshots[1].state, "game", "currentScreen"), "0") << run.snapshots[1].state;
}

// The press that follows a tap, or a press released and pressed again between two frames, is as fresh as any:
// the first moves the text on by a line, the second closes the message. Each second press is held a while.
TEST(DemoFreshWindows, APressAfterAReleaseBetweenTwoFramesIsAFreshPress) {
    const struct {
        const char* what;
        StoryKeys keys;
    } cases[] = {
        {"a tap, then a press the frame after", partyKeys().press("Return", 1, 0, 1).press("Return", 1, 3, 10)},
        {"a press released and pressed again between two frames",
         partyKeys().press("Return", 1, 3, 0).press("Return", 1, 3, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Story story;
        story.add(partyKeys().wait(200));
        story.add(c.keys);
        const DemoRun run = playEndingIn("SET Main.Member(0).Experience = 40", story);
        ASSERT_EQ(run.snapshots.size(), 2u);
        EXPECT_EQ(digestValue(run.snapshots[0].state, "game", "currentScreen"), "7") << run.snapshots[0].state;
        EXPECT_EQ(digestValue(run.snapshots[1].state, "game", "currentScreen"), "0") << run.snapshots[1].state;
    }
}

// An arrow tapped between two frames moves a window's selection as a held one does: two taps of Down pass two
// choices in a message box, and two entries of the menu (over the greyed Magic to Status); two taps of Up count
// the shop's quantity up by two. Each case's lines run at the head of the second pass.
TEST(DemoFreshWindows, ArrowsTappedBetweenTwoFramesMoveTheSelection) {
    const struct {
        const char* what;
        std::u16string lines;
        StoryKeys keys;
        std::string window;
        std::string field;
        std::string value;
    } cases[] = {
        {"a choice box", u"MsgBox.Show(\"Which road?\\QNorth\\QSouth\\QEast\")",
         partyKeys().wait(100).press("Down", 2, 0, 20), "window[0]", "selectedItem", "2"},
        {"the menu", u"", partyKeys().wait(20).press("Escape").wait(20).press("Down", 2, 0, 20), MainMenuWindow,
         "selectedItem", "3"},
        {"the shop's quantity",
         u"SET Main.Money = 100\r\nShop.Show(\"What will it be?\", \"Anything else?\", \"Buy\", \"Sell\", "
         u"\"Leave\", \"My wares.\", \"How many? \", \"A fine choice!\", \"What will you part with?\", "
         u"\"How many? \", \"Done.\", \"False\", \"Healing draught\", \"Stone\")",
         partyKeys().wait(60).press("Return").wait(30).press("Return").wait(30).press("Up", 2, 0, 20), "window[30]",
         "input", "3"},
    };
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("scripts/village_arrival.txt", "IF TalkedToElder = 0", "IF TalkedToElder = 1"));
    DemoGame game;
    game.pack(copy.path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream keys(c.keys.scriptFrom(0));
        const auto last = static_cast<std::uint32_t>(c.keys.length());
        GameSession* session = nullptr;
        std::string state;
        ConsoleMessageBoxes console;
        CallingPlatform calling(console, {.input = readInputScript(keys), .frames = last},
                                [&](std::uint32_t pass, PlayedGame& played) {
                                    if (pass == 2 && !c.lines.empty()) {
                                        ASSERT_TRUE(session->runScript(c.lines));
                                    }
                                    if (pass == last) state = played.describeState();
                                });
        game.playOn(calling, [&session](GameSession& running) { session = &running; });
        EXPECT_EQ(digestValue(state, c.window, c.field), c.value) << state;
    }
}

}  // namespace
}  // namespace yeb::test
