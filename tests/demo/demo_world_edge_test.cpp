// The farthest a script may place anything, with a reach as long as the world's bound, as a game author can
// write them into the demo: a turret's sight at the edge, a follower at one end of the world and the one it
// follows at the other. Each reach is cut where nothing lies, and play goes on. A map's numbers beyond the bound
// are held at it; one that means nothing a bound can hold refuses the map.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

// The new game's script starts the party in the woods, by the cart and the crossbow post.
const std::string PartyByThePost = R"(Position("woods", 224, 32, 0, "north"))";

// The crossbow post aims by itself, with a sight as long as the world's bound.
const std::string PostAsDrawn = R"("facing": 90,)";
const std::string FarSightedPost = R"("facing": 90, "automatic": true, "range": 1073741824,)";

struct EdgeReach {
    const char* what;
    std::string line;  // run by the new game once the party stands in the woods
};

TEST(DemoWorldEdge, AReachAsLongAsTheWorldFromItsEdgeEndsNoGame) {
    const std::string post = R"(Turret("Crossbow post"))";
    const std::string aims = "SET " + post + ".CanMove = \"yes\"\n";
    const EdgeReach cases[] = {
        {"the post's sight east from the east edge",
         aims + "SET " + post + ".X = 1073741824\nSET " + post + ".Direction = 0"},
        {"the post's sight south from the south edge",
         aims + "SET " + post + ".Y = 1073741824\nSET " + post + ".Direction = 1.5707964"},
        {"a follower at the other end of the world from its leader",
         "SET Char(\"P0\").X = 1073741824\nSET Char(\"P1\").X = -1073741824"},
    };
    const std::vector<std::int64_t> passes{40};
    for (const EdgeReach& c : cases) {
        SCOPED_TRACE(c.what);
        const DemoSourcesCopy copy;
        ASSERT_TRUE(copy.replace("maps/woods.json", PostAsDrawn, FarSightedPost));
        ASSERT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                                 "Char(\"P0\")." + PartyByThePost + "\n" + c.line));
        DemoGame game;
        game.pack(copy.path);
        const DemoRun run = game.play("", passes);
        // The program's internal fault ends play with its box: the run then stops short of its last pass.
        if (run.snapshots.size() != passes.size()) {
            const std::size_t box = run.lastDigest.find("box caption");
            ADD_FAILURE() << "play ended early: " << run.lastDigest.substr(box == std::string::npos ? 0 : box);
            continue;
        }
        const std::string& state = run.snapshots[0].state;
        const std::optional<std::string> turret = digestPathNamed(state, "map[0].turret[", "Crossbow post");
        ASSERT_TRUE(turret.has_value());
        EXPECT_EQ(digestValue(state, *turret, "range"), "1073741824") << "the post is not the far-sighted one";
    }
}

// What the editor can write into a map must play: a range an author types to mean "no limit" is beyond the sizes
// the world works with, and is held at their bound, with a line in the error log naming the file and the field.
TEST(DemoWorldEdge, ARangeOfNoLimitPlaysHeldAtTheWorldsBound) {
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("maps/woods.json", PostAsDrawn, R"("facing": 90, "range": 2147483647,)"));
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, PartyByThePost));
    DemoGame game;
    game.pack(copy.path);
    const std::vector<std::int64_t> passes{40};
    const DemoRun run = game.play("", passes);
    ASSERT_EQ(run.snapshots.size(), passes.size()) << "play ended early:\n" << run.lastDigest;
    const std::string& state = run.snapshots[0].state;
    const std::optional<std::string> turret = digestPathNamed(state, "map[0].turret[", "Crossbow post");
    ASSERT_TRUE(turret.has_value());
    EXPECT_EQ(digestValue(state, *turret, "range"), "1073741824");
    EXPECT_TRUE(errorLogSays(game.folder / "ERROR.LOG",
                             "woods.ymp: range 2147483647 is out of range, held at 1073741824, at offset "));
}

// A map whose number means nothing a bound can hold (a fog start of 1E+39, packed as an infinity) cannot be read,
// and a new game that starts on it ends its start with the reason, as one whose game information cannot be read
// does, instead of playing on a black screen with the party on no map.
TEST(DemoWorldEdge, ANewGameOnAMapThatCannotBeReadEndsItsStartWithTheReason) {
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("maps/village.json", R"("start": 1100,)", R"("start": 1e39,)"));
    DemoGame game;
    game.pack(copy.path);
    const DemoRun run = game.play("", {5});
    EXPECT_TRUE(run.snapshots.empty()) << "a frame was played";
    const std::string box = "box caption=\"State Error\" text=\"Cannot load map from file:\r\n" +
                            (game.folder / "DATA.YRC").string() +
                            "\r\n(village.ymp: fogStart is out of range at offset ";
    EXPECT_NE(run.lastDigest.find(box), std::string::npos) << run.lastDigest;
}

}  // namespace
}  // namespace yeb::test
