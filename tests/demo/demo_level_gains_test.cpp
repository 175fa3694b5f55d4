// Gains no ordinary game makes, played by the program on copies of the demo: a level table of 8000 rows climbed in
// one gain, and a level for a member whose name is millions of characters. The level-up window keeps six
// window-fulls of its four rows and a closing line that tells the levels in all; each Return moves it on by a
// window-full, so six Returns get past it and Escape then opens the menu.
#include <gtest/gtest.h>

#include <string>

#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

const std::string LevelUpWindow = "window[7]";

// Lines that set t to text doubled twenty times, a million times as long.
std::string doubledTwentyTimes(const std::string& text) {
    std::string lines = "LOCAL t\nSET t = \"" + text + "\"\n";
    for (int i = 0; i < 20; ++i) lines += "SET t = t & t\n";
    return lines;
}

// A copy of the demo whose new game, the elder already met, ends in lines, Ayla's level range and experience in
// game.json replaced by levels unless it is empty.
DemoRun playGain(const std::string& levels, const std::string& lines, const Story& story) {
    const DemoSourcesCopy copy;
    if (!levels.empty()) {
        EXPECT_TRUE(
            copy.replace("game.json", R"("levels": [1, 10], "experienceBase": 20, "experienceStep": 15)", levels));
    }
    const std::string placement = "Char(\"P0\")." + NewGamePlacement;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", placement, "SET TalkedToElder = 1\n" + placement + "\n" + lines));
    return playDemo(copy.path, story.script, story.ends);
}

// What the window shows, in the digest's form ("\n" between lines): six window-fulls at most, the first line
// first and the closing line last.
void expectCut(const std::string& state, const std::string& closing) {
    EXPECT_EQ(digestValue(state, "game", "currentScreen"), "7");
    const std::string shown = digestValue(state, LevelUpWindow, "shows").value_or("");
    std::size_t lines = 1;
    for (std::size_t at = shown.find("\\n"); at != std::string::npos; at = shown.find("\\n", at + 2)) ++lines;
    EXPECT_LE(lines, 6u * 4u + 1u) << shown.substr(0, 2000);
    EXPECT_TRUE(shown.starts_with("Congratulations!\\n")) << shown.substr(0, 2000);
    EXPECT_TRUE(shown.ends_with(closing + "\\n")) << shown.substr(0, 2000);
}

// Each Return comes once the window-full in sight is revealed (a character each 15 ms).
TEST(DemoLevelGains, TheLevelUpOfAGainOfAnySizeIsGotPastInSixReturns) {
    const struct {
        const char* what;
        std::string levels;
        std::string lines;
        const char* level;  // Ayla's after the gain
        std::string closing;
        std::int64_t reading;  // passes a window-full takes to reveal, and a few more
    } cases[] = {
        {"8000 levels of a table that asks no experience for any",
         R"("levels": [1, 8000], "experienceBase": 0, "experienceStep": 0)", "SET Main.Member(0).Experience = 1",
         "8000", "... and so on: 7999 levels in all.", 100},
        {"a level for a member whose name is a million lines", "",
         doubledTwentyTimes("Ayla¶") + "SET Main.Member(0).Name = t\nSET Main.Member(0).Experience = 40", "2",
         "... and so on: 1 level in all.", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Story story;
        story.add(partyKeys().wait(120));
        story.add(partyKeys().press("Return", 6, 2, c.reading));
        story.add(partyKeys().press("Escape").wait(20));
        const DemoRun run = playGain(c.levels, c.lines, story);
        ASSERT_EQ(run.snapshots.size(), 3u) << "play ended early:\n" << run.lastDigest;
        EXPECT_EQ(digestValue(run.snapshots[0].state, "player[0].party[0]", "level"), c.level);
        expectCut(run.snapshots[0].state, c.closing);
        EXPECT_EQ(digestValue(run.snapshots[1].state, "game", "currentScreen"), "0");
        EXPECT_EQ(digestValue(run.snapshots[2].state, "game", "currentScreen"), "8") << "the menu opens";
    }
}

// A name of three million characters in words: their wrapped lines are cut as the name's own lines are.
TEST(DemoLevelGains, ANameWrappedOverThousandsOfLinesShowsSixWindowFulls) {
    Story story;
    story.add(partyKeys().wait(30));
    const DemoRun run = playGain(
        "", doubledTwentyTimes("ab ") + "SET Main.Member(0).Name = t\nSET Main.Member(0).Experience = 40", story);
    ASSERT_EQ(run.snapshots.size(), 1u) << "play ended early:\n" << run.lastDigest;
    expectCut(run.snapshots[0].state, "... and so on: 1 level in all.");
}

}  // namespace
}  // namespace yeb::test
