// Texts as long as a script can make them, shown by the menus of the program on copies of the demo: a frame
// with a party member's name of three million characters over the main menu, or an item's description as long
// on the Items screen, draws no more than a frame with the short text does, give or take a screen's width of
// glyphs (one quad a draw call, two with the shadow).
#include <gtest/gtest.h>

#include <string>

#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

// "ab " doubled twenty times: 3,145,728 characters.
std::string longText() {
    std::string lines = "LOCAL t\nSET t = \"ab \"\n";
    for (int i = 0; i < 20; ++i) lines += "SET t = t & t\n";
    return lines;
}

// The draw calls of a frame with the screen keys opened, the new game ending in lines (the elder already met).
std::uint64_t callsPerFrame(const std::string& lines, const StoryKeys& keys, const std::string& screen) {
    const DemoSourcesCopy copy;
    const std::string placement = "Char(\"P0\")." + NewGamePlacement;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", placement, "SET TalkedToElder = 1\n" + placement + "\n" + lines));
    Story story;
    story.add(keys);
    story.add(partyKeys().wait(10));
    const DemoRun run = playDemo(copy.path, story.script, story.ends);
    if (run.snapshots.size() != 2) {
        ADD_FAILURE() << "play ended early:\n" << run.lastDigest;
        return 0;
    }
    EXPECT_EQ(digestValue(run.snapshots[1].state, "game", "currentScreen"), screen);
    return (run.snapshots[1].drawCalls - run.snapshots[0].drawCalls) / 10;
}

TEST(DemoLongTexts, AMenuShowingATextAsLongAsAScriptMakesCostsAFrameWhatAShortOneDoes) {
    struct Case {
        const char* name;
        std::string shortText;
        std::string longText;
        StoryKeys keys;
        const char* screen;
    };
    const StoryKeys menu = partyKeys().wait(30).press("Escape").wait(30);
    const Case cases[] = {
        {"a member's name over the main menu", "SET Main.Member(0).Name = \"ab \"",
         longText() + "SET Main.Member(0).Name = t", menu, "8"},
        {"an item's description on the Items screen", "SET Item(\"Healing draught\").Description = \"ab \"",
         longText() + "SET Item(\"Healing draught\").Description = t", StoryKeys(menu).press("Return").wait(30), "10"},
    };
    constexpr std::uint64_t ScreenOfGlyphs = 2 * 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t usual = callsPerFrame(c.shortText, c.keys, c.screen);
        EXPECT_LE(callsPerFrame(c.longText, c.keys, c.screen), usual + ScreenOfGlyphs);
    }
}

}  // namespace
}  // namespace yeb::test
