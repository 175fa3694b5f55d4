// Message boxes of texts as long as a script makes them, shown by the program on copies of the demo whose new game
// ends by showing one and hiding it once the player has read it: the box waits for the typewriter only as far as
// a screen shows its text (its lines within the screen's height and its rows, of each the glyphs within the
// screen's width), so one Return gets past it once that much is revealed, as it gets past a short box.
#include <gtest/gtest.h>

#include <string>

#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

// Lines that set t to text doubled as many times.
std::string doubled(const std::string& text, int times) {
    std::string lines = "LOCAL t\nSET t = \"" + text + "\"\n";
    for (int i = 0; i < times; ++i) lines += "SET t = t & t\n";
    return lines;
}

TEST(DemoLongMessages, OneReturnGetsPastABoxOfAnyLengthOnceWhatTheScreenShowsOfItIsRevealed) {
    const struct {
        const char* what;
        std::string lines;  // that show t in a box
    } cases[] = {
        {"a million lines", doubled("Ayla¶", 20) + "MsgBox.Show(t)"},
        {"one word of two million characters", doubled("x", 21) + "MsgBox.Show(t)"},
        {"three million characters in words in a box of one row",
         doubled("ab ", 20) + R"(MsgBox.Show2(t, "", "False", 1, 0.1, 0, 1, "False", "False", "False", "", 0))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DemoSourcesCopy copy;
        const std::string placement = "Char(\"P0\")." + NewGamePlacement;
        ASSERT_TRUE(copy.replace("scripts/new_game.txt", placement,
                                 "SET TalkedToElder = 1\n" + placement + "\n" + c.lines + "\nMsgBox.Hide"));
        // A Return while the screenful is still being revealed is not the one the box waits for.
        Story story;
        story.add(partyKeys().wait(20).press("Return").wait(10));
        story.add(partyKeys().wait(100).press("Return").wait(10));
        const DemoRun run = playDemo(copy.path, story.script, story.ends);
        ASSERT_EQ(run.snapshots.size(), 2u) << "play ended early:\n" << run.lastDigest;
        EXPECT_EQ(digestValue(run.snapshots[0].state, "window[0]", "shown"), "-1");
        EXPECT_FALSE(digestValue(run.snapshots[1].state, "window[0]", "shown").has_value()) << "the box waits on";
    }
}

}  // namespace
}  // namespace yeb::test
