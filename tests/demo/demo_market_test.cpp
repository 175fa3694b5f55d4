// The village's market corner played headless as a player would use it: Action on the shopkeeper across his
// counter opens the shop, a draught bought there costs its price and joins the party's things, and a stone sold
// back pays half of its price; Action on the innkeeper offers a night's rest, and paying for it restores the
// party's hit points. Each run starts from a new game whose script places the party before the keeper, facing
// him, with both members hurt.
#include <gtest/gtest.h>

#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

// The demo's sources with the party placed facing north from the cell whose top-left corner is (x, y) in map
// pixels, Ayla and Bram hurt, and the elder's welcome skipped.
struct MarketSources {
    DemoSourcesCopy copy;

    // given: script lines that run after the placement, to hand the party more.
    MarketSources(int x, int y, const std::string& given) {
        const std::string place = "Char(\"P0\").Position(\"village\", " + std::to_string(x) + ", " + std::to_string(y) +
                                  ", 0, \"north\")\nSET Char(\"P0\").HP = 9\n" + "SET Char(\"P1\").HP = 12" + given;
        EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement, place));
        EXPECT_TRUE(copy.replace("scripts/village_arrival.txt", "IF TalkedToElder = 0", "IF TalkedToElder = 1"));
    }
};

struct StateCheck {
    std::string path;  // "P0" and "P1" stand for the party member's character line
    std::string name;
    std::string value;
};

struct Milestone {
    std::int64_t pass;
    const char* what;
    std::vector<StateCheck> checks;
    const char* picture;  // the reviewed screen at this milestone, or none
};

// The digest's line for a check: a party member's character found by its name, anything else as written.
std::string linePath(const std::string& state, const std::string& path) {
    const std::size_t dot = path.find('.');
    const std::string head = path.substr(0, dot);
    if (head != "P0" && head != "P1") return path;
    const std::optional<std::string> line = digestPathNamed(state, "map[0].character[", head);
    return line.value_or("no " + head) + (dot == std::string::npos ? "" : path.substr(dot));
}

void playAndCheck(int x, int y, const std::string& input, const std::vector<Milestone>& milestones,
                  const std::string& given = "") {
    const MarketSources sources(x, y, given);
    std::vector<std::int64_t> passes;
    for (const Milestone& m : milestones) passes.push_back(m.pass);
    const DemoRun run = playDemo(sources.copy.path, input, passes);
    ASSERT_EQ(run.snapshots.size(), milestones.size()) << "the run ended early:\n" << run.lastDigest;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        const Milestone& m = milestones[i];
        const std::string& state = run.snapshots[i].state;
        SCOPED_TRACE(m.what);
        for (const StateCheck& c : m.checks) {
            EXPECT_EQ(digestValue(state, linePath(state, c.path), c.name), c.value) << c.path << ' ' << c.name;
        }
        if (m.picture != nullptr) {
            EXPECT_TRUE(matchesReviewed(run.snapshots[i].screen, m.picture));
        }
    }
}

// Return is Action and Escape the menu key; each press waits until the window before it has settled.
TEST(DemoMarket, TheShopSellsADraughtAndBuysBackAStone) {
    const std::string input = R"(# pass event
# Action across the counter: the shopkeeper opens his stall.
10 key Return down
12 key Return up
# Buy, then the draught, then one of it.
60 key Return down
62 key Return up
110 key Return down
112 key Return up
160 key Return down
162 key Return up
# Back to the stall's menu; Sell, the stones, one of them.
210 key Escape down
212 key Escape up
250 key Down down
252 key Down up
280 key Return down
282 key Return up
320 key Down down
322 key Down up
350 key Return down
352 key Return up
390 key Return down
392 key Return up
# Back to the stall's menu, then away.
440 key Escape down
442 key Escape up
480 key Escape down
482 key Escape up
)";
    const std::vector<Milestone> milestones = {
        {8,
         "a new game before the counter: $25.00, two draughts and twelve stones",
         {{"player[0]", "money", "250000"},
          {"player[0]", "inventory", "1x2/0;4x12/0;"},
          {"game", "currentScreen", "0"}},
         nullptr},
        {50, "the stall's menu is open", {{"player[0]", "money", "250000"}}, nullptr},
        {100, "the goods and their prices", {{"player[0]", "money", "250000"}}, "market-shop-goods"},
        {200,
         "one draught bought: $15.00 paid, three draughts carried",
         {{"player[0]", "money", "100000"}, {"player[0]", "inventory", "1x3/0;4x12/0;"}},
         nullptr},
        {430,
         "one stone sold back at half its price",
         {{"player[0]", "money", "105000"}, {"player[0]", "inventory", "1x3/0;4x11/0;"}},
         nullptr},
        {520,
         "the shop closed, the purse as the deals left it, clouds drifting over the market",
         {{"player[0]", "money", "105000"},
          {"player[0]", "inventory", "1x3/0;4x11/0;"},
          {"game", "currentScreen", "0"}},
         "market-after-shopping"},
    };
    playAndCheck(384 + 384, 128 + 704, input, milestones);
}

// The brass key has no price: the shop would pay nothing for it, so its line in the sell list is greyed and
// neither Return nor the quantity's Return parts the party from it (sold, the gate would stay locked for good).
TEST(DemoMarket, TheShopDoesNotTakeTheBrassKey) {
    const std::string input = R"(# pass event
# Action across the counter, then Sell.
10 key Return down
12 key Return up
60 key Down down
62 key Down up
90 key Return down
92 key Return up
# Down to the key, below the draughts and the stones, and Return twice: choose it and confirm one.
130 key Down down
132 key Down up
160 key Down down
162 key Down up
190 key Return down
192 key Return up
230 key Return down
232 key Return up
# Back to the stall's menu, then away.
280 key Escape down
282 key Escape up
320 key Escape down
322 key Escape up
)";
    const std::vector<Milestone> milestones = {
        {8, "a new game before the counter with the key", {{"player[0]", "inventory", "1x2/0;4x12/0;0x1/0;"}}, nullptr},
        {360,
         "the shop closed, the key still carried and nothing paid",
         {{"player[0]", "money", "250000"},
          {"player[0]", "inventory", "1x2/0;4x12/0;0x1/0;"},
          {"game", "currentScreen", "0"}},
         nullptr},
    };
    playAndCheck(384 + 384, 128 + 704, input, milestones, "\nChar(\"P0\").AddItem(\"Brass key\", 1)");
}

TEST(DemoMarket, ANightAtTheInnRestoresThePartyForItsFee) {
    const std::string input = R"(# pass event
# Action on the innkeeper: the offer of a bed.
10 key Return down
12 key Return up
# Stay the night, then the morning's word.
80 key Return down
82 key Return up
150 key Return down
152 key Return up
)";
    const std::vector<Milestone> milestones = {
        {8,
         "a new game before the innkeeper, Ayla and Bram hurt, five clouds over the village",
         {{"player[0]", "money", "250000"},
          {"P0", "stat[0].current", "9"},
          {"P1", "stat[0].current", "12"},
          {"map[0].cloud[4]", "flipY", "0"}},  // the fifth cloud, never turned upside down
         nullptr},
        {70,
         "the innkeeper's offer",
         {{"player[0]", "money", "250000"}, {"P1", "stat[0].current", "12"}},
         "market-inn-offer"},
        {140,
         "the night paid: $5.00 gone, every hit point back",
         {{"player[0]", "money", "200000"}, {"P0", "stat[0].current", "30"}, {"P1", "stat[0].current", "40"}},
         nullptr},
        {200,
         "the morning's word answered, the inn closed, the clouds drifting on east-south-east",
         {{"player[0]", "money", "200000"},
          {"game", "currentScreen", "0"},
          {"map[0].cloud[0]", "x", "0x1.82c734p+9"},
          {"map[0].cloud[0]", "y", "0x1.1d76ep+10"}},
         nullptr},
    };
    playAndCheck(448 + 384, 128 + 704, input, milestones);
}

}  // namespace
}  // namespace yeb::test
