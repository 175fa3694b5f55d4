// A script that sets a position no frame could work with is refused at that line, and play goes on: the new
// game's script places the party, then puts its leader beyond the world's reach.
#include <gtest/gtest.h>

#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

TEST(DemoRefusedSetter, APositionBeyondTheWorldIsRefusedAndPlayGoesOn) {
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                             "Char(\"P0\")." + NewGamePlacement + "\nSET Char(\"P0\").X = 2147483647"));
    const std::vector<std::int64_t> passes{2, 90};
    const DemoRun run = playDemo(copy.path, "", passes);
    ASSERT_EQ(run.snapshots.size(), passes.size()) << "play ended early:\n" << run.lastDigest;
    for (const SessionSnapshot& snapshot : run.snapshots) {
        const std::string& state = snapshot.state;
        const std::optional<std::string> leader = digestPathNamed(state, "map[0].character[", "P0");
        ASSERT_TRUE(leader.has_value());
        EXPECT_EQ(digestValue(state, *leader, "x"), "0x1.48p+9");  // 656: where the placement put it
    }
}

}  // namespace
}  // namespace yeb::test
