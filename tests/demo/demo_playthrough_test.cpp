// The demo played headless from start to finish as a player would play it: one run on the stepped clock with a
// fixed seed and a scripted input, checked at each milestone through the state the run keeps there and, at a
// few of them, through the screen against a reviewed picture.
//
// Milestones still to add as the runtime grows (each needs the stage named; the story is in the README):
// - walking to the elder and talking to him again with Action (the player's control and action targets);
// - picking up the brass key by the pond, the zone's message (the player's control, map item pick-up);
// - opening the gate with the key and the cottage door with its code (the player's control);
// - taking the road south into the woods and back (the player's control walking into the zones);
// - the fight in the woods, damage, death and loot (the AI and the characters' frame);
// - the main menu's screens (party, items, equipment) and saving to slot 1 from the save screen, then loading
//   it back from the load screen (the menu screens).
#include <gtest/gtest.h>

#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

// The player's side of the run. A box reveals about a glyph a pass, and Return pressed before its text is all
// shown is swallowed, so each answer waits until its box is complete; typed text goes to the answer line.
const std::string Input = R"(# pass event
# The name: the offered one rubbed out, another typed, the box answered.
80 key Backspace down
81 key Backspace up
82 key Backspace down
83 key Backspace up
84 key Backspace down
85 key Backspace up
86 key Backspace down
87 key Backspace up
88 text Wren
92 key Return down
94 key Return up
# The second choice.
190 key Down down
192 key Down up
196 key Return down
198 key Return up
# The last word.
290 key Return down
292 key Return up
# The main menu.
340 key Escape down
342 key Escape up
)";

struct Check {
    std::string path;
    std::string name;
    std::string value;
};

struct Milestone {
    std::int64_t pass;
    const char* what;
    std::vector<Check> checks;
    const char* picture;  // the reviewed screen at this milestone, or none
};

TEST(DemoPlaythrough, TheStoryPlaysToEachMilestone) {
    const std::vector<Check> unchanged = {
        {"player[0]", "mapIndex", "0"},
        {"player[0]", "partySize", "2"},
        {"player[0]", "money", "250000"},  // 25 silver
        {"player[0]", "inventory", "1x2/0;4x12/0;"},
        {"map[0]", "name", "village"},
        {"map[0].character[3]", "name", "P0"},
        {"map[0].character[3]", "x", "0x1p+8"},  // the road, cell (8, 9)
        {"map[0].character[3]", "y", "0x1.2p+8"},
        {"map[0].character[3].combat", "current", "30"},  // hit points: full
        {"map[0].character[4]", "name", "P1"},
        {"map[0].character[4].combat", "current", "40"},
    };
    const auto with = [&unchanged](std::vector<Check> checks) {
        checks.insert(checks.begin(), unchanged.begin(), unchanged.end());
        return checks;
    };
    const std::vector<Milestone> milestones = {
        {1, "a new game: the party on the village road, the elder hails them",
         with({{"variable[0]", "name", "TalkedToElder"}, {"variable[0]", "value", "3:0"}, {"wait[0]", "mode", "1"}}),
         nullptr},
        {80, "the elder's question revealed, its answer line waiting", with({{"wait[0]", "resumeLine", "2"}}),
         "elder-asks-a-name"},
        {180, "the name typed and taken, the two choices offered",
         with({{"variable[1]", "name", "TravellerName"}, {"variable[1]", "value", "8:\"Wren\""}}), "elder-offers-help"},
        {300, "the second choice answered, the talk over and its box hidden",
         with({{"variable[0]", "value", "5:3ff0000000000000"}, {"scripts", "callFrames", "0"}}), "village-after-talk"},
        {360, "Escape opens the main menu over the party and the purse", with({}), "main-menu"},
    };

    std::vector<std::int64_t> passes;
    for (const Milestone& m : milestones) passes.push_back(m.pass);
    const DemoRun run = playDemo(DemoSources, Input, passes);
    const std::vector<SessionSnapshot>& shots = run.snapshots;
    ASSERT_EQ(shots.size(), milestones.size()) << "the run ended early:\n" << run.lastDigest;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        const Milestone& m = milestones[i];
        SCOPED_TRACE(m.what);
        for (const Check& c : m.checks) {
            EXPECT_EQ(digestValue(shots[i].state, c.path, c.name), c.value) << c.path << ' ' << c.name;
        }
        if (m.picture != nullptr) {
            EXPECT_TRUE(matchesReviewed(shots[i].screen, m.picture));
        }
    }
}

}  // namespace
}  // namespace yeb::test
