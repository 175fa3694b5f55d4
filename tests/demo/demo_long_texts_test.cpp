// Texts as long as a script can make them, shown by the menus of the program on copies of the demo: a frame
// with a party member's name of three million characters over the main menu or on the Equipment screen, an
// item's description or name as long on the Items screen, the item-in-use window or the shop's buy list, or a
// shop's or an inn's words as long, draws no more than a frame with the short text does, give or take a screen's
// width of glyphs (one quad a draw call, two with the shadow), and holds less than the whole text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/bounded_text.h"
#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

// Lines that set t to "ab " doubled as many times: 3,145,728 characters after twenty.
std::string textOf(int doublings) {
    std::string lines = "LOCAL t\nSET t = \"ab \"\n";
    for (int i = 0; i < doublings; ++i) lines += "SET t = t & t\n";
    return lines;
}

// A frame with the screen keys opened, the new game ending in lines (the elder already met): its draw calls and
// the digest of the session's state.
struct Frame {
    std::uint64_t drawCalls = 0;
    std::string state;
};

Frame frameOf(const std::string& lines, const StoryKeys& keys, const std::string& screen) {
    const DemoSourcesCopy copy;
    const std::string placement = "Char(\"P0\")." + NewGamePlacement;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", placement, "SET TalkedToElder = 1\n" + placement + "\n" + lines));
    Story story;
    story.add(keys);
    story.add(partyKeys().wait(10));
    const DemoRun run = playDemo(copy.path, story.script, story.ends);
    if (run.snapshots.size() != 2) {
        ADD_FAILURE() << "play ended early:\n" << run.lastDigest;
        return {};
    }
    EXPECT_EQ(digestValue(run.snapshots[1].state, "game", "currentScreen"), screen);
    return {(run.snapshots[1].drawCalls - run.snapshots[0].drawCalls) / 10, run.snapshots[1].state};
}

TEST(DemoLongTexts, AMenuShowingATextAsLongAsAScriptMakesCostsAFrameWhatAShortOneDoes) {
    struct Case {
        const char* name;
        std::string shows;  // lines that show t
        StoryKeys keys;
        const char* screen;
        const char* window;  // the digest's line of the window that shows t (none for the party panel)
        const char* field;   // "shows" for the window's text, "items" for its entries
    };
    const StoryKeys menu = partyKeys().wait(30).press("Escape").wait(30);
    const StoryKeys items = StoryKeys(menu).press("Return").wait(30);
    const std::string itemName = "SET Item(\"Healing draught\").Name = t\n";
    // The demo's shop greeting with t, asking how many with t and selling the draught under the name t.
    const std::string shop =
        itemName +
        "Shop.Show(t, \"Anything else?\", \"Buy\", \"Sell\", \"Leave\", \"My wares.\", t, "
        "\"A fine choice!\", \"What will you part with?\", \"How many? \", \"Done.\", \"False\", t)";
    const StoryKeys buying = partyKeys().wait(30).press("Return").wait(30);
    const Case cases[] = {
        {"a member's name over the main menu", "SET Main.Member(0).Name = t", menu, "8", nullptr, nullptr},
        {"a member's name on the Equipment screen", "SET Main.Member(0).Name = t",
         StoryKeys(menu).press("Down").wait(30).press("Return").wait(30).press("Return").wait(30), "14", "window[13]",
         "shows"},
        {"an item's description on the Items screen", "SET Item(\"Healing draught\").Description = t", items, "10",
         "window[24]", "shows"},
        {"an item's name in the item-in-use window", itemName, StoryKeys(items).press("Return").wait(30), "9",
         "window[11]", "shows"},
        {"the shop's greeting", shop, partyKeys().wait(30), "25", "window[25]", "shows"},
        {"an item's name in the shop's buy list", shop, buying, "27", "window[27]", "items"},
        {"the shop's question of how many", shop, StoryKeys(buying).press("Return").wait(30), "30", "window[30]",
         "shows"},
        {"the inn's greeting",
         "SET Main.Money = 12\nInn.Show(t, 5, \"Stay the night\", \"Not now\", \"Rested.\", \"Too poor.\")",
         partyKeys().wait(30), "37", "window[37]", "shows"},
    };
    constexpr std::uint64_t ScreenOfGlyphs = 2 * 800;
    constexpr std::size_t WholeText = 3 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t usual = frameOf(textOf(0) + c.shows, c.keys, c.screen).drawCalls;
        const Frame frame = frameOf(textOf(20) + c.shows, c.keys, c.screen);
        EXPECT_LE(frame.drawCalls, usual + ScreenOfGlyphs);
        // A window that draws only what fits its frame may still have laid the whole text out.
        if (c.window == nullptr) continue;
        const std::optional<std::string> shown = digestValue(frame.state, c.window, c.field);
        ASSERT_TRUE(shown.has_value());
        EXPECT_LT(shown->size(), WholeText) << "laid out whole";
    }
}

// The draught west of the party lies drawn, so that Ayla walks up to it and takes it with a press, which tells
// what it held in the found-item window; its name is "ab " doubled sixteen times, then 2^16 line breaks. The
// window holds the name's start with its length, not the whole name, and a press closes it.
TEST(DemoLongTexts, TheFoundItemWindowShowsALongNameCutAndClosesAtAPress) {
    const DemoSourcesCopy copy;
    EXPECT_TRUE(copy.replace("maps/village.json", "\"item\": \"Healing draught\",",
                             "\"item\": \"Healing draught\", \"look\": \"Sling stone\","));
    std::string lines = "SET TalkedToElder = 1\n" + textOf(16) + "LOCAL breaks\nSET breaks = \"\u00B6\"\n";
    for (int i = 0; i < 16; ++i) lines += "SET breaks = breaks & breaks\n";
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                             lines + "SET Item(\"Healing draught\").Name = t & breaks\n" +
                                 "Char(\"P0\").Position(\"village\", 576, 960, 0, \"west\")"));
    Story story;
    story.add(partyKeys().wait(5).walk("Left", 40).press("Return").wait(5));
    story.add(partyKeys().press("Return").wait(5));
    const DemoRun run = playDemo(copy.path, story.script, story.ends);
    ASSERT_EQ(run.snapshots.size(), 2u) << run.lastDigest;
    const std::optional<std::string> found = digestValue(run.snapshots[0].state, "window[1]", "shows");
    ASSERT_TRUE(found.has_value()) << "the window shows as the draught is taken";
    EXPECT_TRUE(found->starts_with("You found an ab ab")) << found->substr(0, 40);
    EXPECT_NE(found->find("... (" + std::to_string(13 + (3 << 16)) + " characters)"), std::string::npos);
    EXPECT_LT(found->size(), MaxShownLines * (MaxShownLineLength + 2)) << "laid out whole";
    EXPECT_EQ(digestValue(run.snapshots[1].state, "window[1]", "shown"), std::nullopt) << "still shown after presses";
}

// The hud's purse, drawn to the right of its box, shows a member's name of "ab " doubled sixteen times instead: the
// field holds the name's start, as every shown text does, so that a frame does not walk the whole name to find
// where its end is drawn.
TEST(DemoLongTexts, AHudFieldKeepsALongTextToTheBoundOfAShownText) {
    const DemoSourcesCopy copy;
    const std::string placement = "Char(\"P0\")." + NewGamePlacement;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", placement,
                             "SET TalkedToElder = 1\n" + textOf(16) + "SET Main.Member(0).Name = t\n" + placement));
    EXPECT_TRUE(copy.replace("scripts/hud_money.txt", "LOCAL purse\n", "LOCAL purse\nReturn(Main.Member(0).Name)\n"));
    const DemoRun run = playDemo(copy.path, "", {10});
    ASSERT_EQ(run.snapshots.size(), 1u) << run.lastDigest;
    const std::optional<std::string> glyphs = digestValue(run.snapshots[0].state, "map[1].field[1].runtime", "glyphs");
    ASSERT_TRUE(glyphs.has_value());
    EXPECT_GT(std::stoul(*glyphs), MaxShownLineLength / 2) << "the name's start shows";
    EXPECT_LE(std::stoul(*glyphs), MaxShownLineLength) << "laid out whole";
}

}  // namespace
}  // namespace yeb::test
