// Numbers as a game author writes them, played by the program on a copy of the demo whose new game uses them
// after placing the party: a leading point, an exponent, a dotted name inside a call's arguments, and times
// far beyond the range at both ends. A number no script can mean stops the demo from packing.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "demo_digest.h"
#include "demo_testing.h"
#include "pack/demo_sources.h"
#include "pack/packer.h"

namespace yeb::test {
namespace {

TEST(DemoNumbers, ValuesWrittenAsNumbersReachThePlayAndTimesAreHeldAtBothEnds) {
    const DemoSourcesCopy copy;
    // The purse of 12.345 rounds to 12.34 (halves to even); the pause far below 0 runs out at the next frame;
    // the fade, the interpolation and the last pause far beyond the range take the longest time there is.
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                             "Char(\"P0\")." + NewGamePlacement + R"(
SET Main.Money = 12.345
SET Char("P0").X = Math.Round(Main.Money, 2) * 50 + .5
Pause(0 - 1E+300)
SET Char("P0").Y = 1E+3 - 2.5E1
Screen.Hide("normal", 0, 1E+300)
LERP 1E+300
SET Char("P0").Z = 0
Pause(1E+300)
SET Char("P0").X = 0)"));
    const std::vector<std::int64_t> passes{30};
    const DemoRun run = playDemo(copy.path, "", passes);
    ASSERT_EQ(run.snapshots.size(), passes.size()) << "play ended early:\n" << run.lastDigest;
    const std::string& state = run.snapshots[0].state;
    EXPECT_EQ(state.find("Script Error"), std::string::npos) << state;
    const std::optional<std::string> leader = digestPathNamed(state, "map[0].character[", "P0");
    ASSERT_TRUE(leader.has_value());
    EXPECT_EQ(digestValue(state, *leader, "x"), "0x1.34cp+9");  // 617.5
    EXPECT_EQ(digestValue(state, *leader, "y"), "0x1.e78p+9");  // 975
    const std::string longest = std::to_string(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(digestValue(state, "game", "fadeDuration"), longest);
    EXPECT_EQ(digestValue(state, "lerp[0]", "durationMs"), longest);
    // The new game's script (a system script, owner kind 0) still waits on its last pause, which has run for
    // less than a second.
    std::istringstream lines(state);
    std::string line;
    std::optional<std::string> left;
    while (std::getline(lines, line)) {
        if (line.starts_with("wait[") && line.find(" ownerKind=0 ") != std::string::npos) {
            left = digestValue(line, line.substr(0, line.find(' ')), "waitMs");
        }
    }
    ASSERT_TRUE(left.has_value()) << state;
    EXPECT_GT(std::stoll(*left), std::numeric_limits<std::int32_t>::max() - 1000LL);
}

TEST(DemoNumbers, AScriptWithAMalformedNumberStopsThePackAndNamesItsFile) {
    const DemoGame game;  // the pictures and sounds to pack
    for (const char* line : {"SET Char(\"P0\").X = 2x", "Pause(1E+)", "SET Char(\"P0\").X = * 5"}) {
        SCOPED_TRACE(line);
        const DemoSourcesCopy copy;
        ASSERT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                                 "Char(\"P0\")." + NewGamePlacement + "\n" + line));
        try {
            demo::packDemo(copy.path, game.assets);
            ADD_FAILURE() << "packed";
        } catch (const demo::SourceError& error) {
            EXPECT_NE(std::string(error.what()).find("new_game.txt"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace yeb::test
