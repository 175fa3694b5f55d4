// A script that sets a position no frame could work with is refused at that line, and play goes on; the
// farthest position a script may set is one play goes on with. The new game's script places the party, then
// moves its leader.
#include <gtest/gtest.h>

#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

TEST(DemoRefusedSetter, APositionBeyondTheWorldIsRefusedAndPlayGoesOn) {
    const struct {
        const char* line;
        const char* x;  // where the leader stands afterwards
    } cases[] = {
        {"SET Char(\"P0\").X = 2147483647", "0x1.48p+9"},  // refused: 656, where the placement put it
        {"SET Char(\"P0\").X = 1073741824", "0x1p+30"},    // the farthest allowed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const DemoSourcesCopy copy;
        ASSERT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                                 "Char(\"P0\")." + NewGamePlacement + "\n" + c.line));
        const std::vector<std::int64_t> passes{2, 90};
        const DemoRun run = playDemo(copy.path, "", passes);
        ASSERT_EQ(run.snapshots.size(), passes.size()) << "play ended early:\n" << run.lastDigest;
        for (const SessionSnapshot& snapshot : run.snapshots) {
            const std::string& state = snapshot.state;
            const std::optional<std::string> leader = digestPathNamed(state, "map[0].character[", "P0");
            ASSERT_TRUE(leader.has_value());
            EXPECT_EQ(digestValue(state, *leader, "x"), c.x);
        }
    }
}

}  // namespace
}  // namespace yeb::test
