// What the menus show once the window grows under them, played by the program on copies of the demo: a text
// laid out while the screen was too small to show it whole shows whole on the grown screen, the selection
// unchanged.
#include <gtest/gtest.h>

#include <string>

#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

// The demo's shop with its wares and selling on.
const std::string ShopTalk =
    "SET Main.Money = 100\nShop.Show(\"What will it be?\", \"Anything else?\", \"Buy\", \"Sell\", \"Leave\", "
    "\"My wares.\", \"How many? \", \"A fine choice!\", \"What will you part with?\", \"How many? \", \"Done.\", "
    "\"False\", \"Healing draught\", \"Stone\")";

TEST(DemoGrownScreen, AMenuTextCutOnASmallScreenShowsWholeOnceTheScreenGrows) {
    struct Case {
        const char* name;
        std::string ending;  // the new game's last lines
        StoryKeys keys;      // from the small screen's first pass to the screen that shows the text
        const char* screen;
        const char* window;  // the digest's line of the window that shows the text
        const char* field;   // "shows" for the window's text, "items" for its entries
        std::string whole;   // as the digest writes it, its line breaks escaped
    };
    const StoryKeys small = partyKeys().resize(80, 60).wait(30);
    const StoryKeys menu = StoryKeys(small).press("Escape").wait(30);
    // Down moves to Equipment, then Status: Magic, greyed, is passed over. The party list then chooses Ayla.
    const StoryKeys items = StoryKeys(menu).press("Return").wait(30);
    const StoryKeys status =
        StoryKeys(menu).press("Down", 2).wait(30).press("Return").wait(30).press("Return").wait(30);
    const StoryKeys equipment =
        StoryKeys(menu).press("Down").wait(30).press("Return").wait(30).press("Return").wait(30);
    const StoryKeys buying = StoryKeys(small).wait(30).press("Return").wait(30);
    const StoryKeys selling = StoryKeys(small).wait(30).press("Down").wait(30).press("Return").wait(30);
    const std::string carried = R"(Healing draught\nStone)";
    const Case cases[] = {
        {"the selected item's description", "", items, "10", "window[24]", "shows",
         "Heals 20 hit points, not the fallen."},
        {"the carried items' names", "", items, "10", "window[10]", "items", carried},
        {"a member's status", "", status, "12", "window[12]", "shows",
         R"(Name: Ayla\nLevel: 1\n\nExperience: 0\nNext Level: 35)"},
        {"the worn weapon's description", "", equipment, "14", "window[24]", "shows",
         "Throws stones at whatever is too far to reach."},
        {"a ware's description in the shop", ShopTalk, buying, "27", "window[29]", "shows",
         "Heals 20 hit points, not the fallen."},
        {"the carried items' names in the shop", ShopTalk, selling, "28", "window[28]", "items", carried},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DemoSourcesCopy copy;
        const std::string placement = "Char(\"P0\")." + NewGamePlacement;
        ASSERT_TRUE(
            copy.replace("scripts/new_game.txt", placement, "SET TalkedToElder = 1\n" + placement + "\n" + c.ending));
        Story story;
        story.add(c.keys);
        story.add(partyKeys().resize(800, 600).wait(10));
        const DemoRun run = playDemo(copy.path, story.script, story.ends);
        ASSERT_EQ(run.snapshots.size(), 2u) << "play ended early:\n" << run.lastDigest;
        for (const SessionSnapshot& snapshot : run.snapshots) {
            EXPECT_EQ(digestValue(snapshot.state, "game", "currentScreen"), c.screen);
        }
        EXPECT_NE(digestValue(run.snapshots[0].state, c.window, c.field), c.whole) << "whole on the small screen";
        EXPECT_EQ(digestValue(run.snapshots[1].state, c.window, c.field), c.whole);
    }
}

}  // namespace
}  // namespace yeb::test
