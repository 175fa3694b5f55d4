// Message boxes a script sizes and places as far as its numbers allow, shown by the program on a copy of the demo
// whose new game ends by asking: each box stands where its numbers put it, however far past 32 bits that lies,
// and a frame with it shown draws no more than a frame with a box the screen holds, give or take what fits on
// three screens (one quad a draw call).
#include <gtest/gtest.h>

#include <string>

#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

// The passes between which the frames are counted: the box has long been shown at the first.
constexpr std::int64_t BoxShownPass = 20;
constexpr std::int64_t BoxCountedPass = 30;

struct AskedRun {
    std::string state;
    std::uint64_t callsPerFrame = 0;
};

// The new game's last line shows the box (the elder, already met, greets nobody over it).
AskedRun playAsking(const std::string& show) {
    const DemoSourcesCopy copy;
    const std::string placement = "Char(\"P0\")." + NewGamePlacement;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", placement, "SET TalkedToElder = 1\n" + placement + "\n" + show));
    const DemoRun run = playDemo(copy.path, "", {BoxShownPass, BoxCountedPass});
    if (run.snapshots.size() != 2) {
        ADD_FAILURE() << "play ended early:\n" << run.lastDigest;
        return {};
    }
    return {run.snapshots[1].state,
            (run.snapshots[1].drawCalls - run.snapshots[0].drawCalls) / (BoxCountedPass - BoxShownPass)};
}

TEST(DemoFarWindows, ABoxSizedOrPlacedAsFarAsNumbersAllowStandsThereAndCostsAFrameWhatTheScreenHolds) {
    const AskedRun usual =
        playAsking(R"(MsgBox.Show2("Name?", "", "False", 1, 0.1, 0, 4, "False", "False", "True", "", 0))");
    ASSERT_EQ(digestValue(usual.state, "window[0]", "shown"), "-1") << usual.state;
    // The screen is 800 x 600: three screens across and down hold so many cells, for each of a box's two frame
    // layers and its input line.
    constexpr std::uint64_t ThreeScreens = (3 * 800 / 32 + 4) * (3 * 600 / 32 + 4);
    struct Case {
        const char* name;
        std::string show;
        const char* place;
        const char* cells;
    };
    const Case cases[] = {
        {"a hundred million rows",
         R"(MsgBox.Show2("Rows", "", "False", 1, 0.1, 22, 100000000, "False", "False", "False", "", 0))",
         "32,-159999974",  // 400 - 23 x 16; (300 - (10^8 + 1) x 16) x 0.1 in single precision
         "23x100000001"},
        {"a place as far as a coordinate allows",
         R"(MsgBox.Show2("Far", "", "False", 1073741824, 1073741824, 22, 4, "False", "False", "False", "", 0))",
         "34359738368,236223201280",  // (400 - 23 x 16) x 2^30; (300 - 5 x 16) x 2^30
         "23x5"},
        {"a typed answer as wide as a size allows",
         R"(MsgBox.Show2("Name?", "", "False", 1, 0.1, 1073741824, 4, "False", "False", "True", "", 0))",
         "-17179868800,22",  // 400 - (2^30 + 1) x 16; (300 - 5 x 16) x 0.1
         "1073741825x5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AskedRun far = playAsking(c.show);
        EXPECT_EQ(digestValue(far.state, "window[0]", "place"), c.place) << far.state;
        EXPECT_EQ(digestValue(far.state, "window[0]", "cells"), c.cells);
        EXPECT_LE(far.callsPerFrame, usual.callsPerFrame + 3 * ThreeScreens);
    }
}

}  // namespace
}  // namespace yeb::test
