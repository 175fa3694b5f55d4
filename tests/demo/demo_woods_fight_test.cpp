// The fight in the woods, played headless on the stepped clock with a fixed seed: a copy of the demo whose
// new game starts the party on the woods road, where the bandit waits a few cells south. The state the run
// keeps shows the bandit noticing the party and shooting, the party hurt, the party's sling and sword
// answering, the bandit's death, the money it was worth and the loot it leaves on the map. Other runs board
// the hand cart and man the crossbow post.
#include <gtest/gtest.h>

#include <functional>

#include "app/game_session.h"
#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

constexpr std::int64_t Passes = 900;  // 14.4 s of play: the fight takes a few seconds of it
constexpr std::int64_t SnapEvery = 5;

// Ayla steps south from Bram's side, then throws a stone each time Left Ctrl goes down: the sling fires once
// a press.
std::string fightingInput() {
    std::string script = "# pass event\n20 key Down down\n44 key Down up\n";
    for (int pass = 60; pass < 400; pass += 50)
        script += std::to_string(pass) + " key Left Ctrl down\n" + std::to_string(pass + 4) + " key Left Ctrl up\n";
    return script;
}

std::int32_t itemNamed(const GameData& data, std::u16string_view name) {
    for (std::size_t i = 0; i < data.itemTypes.size(); ++i)
        if (data.itemTypes[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
}

// Whether any projectile in flight has the value under name: "shooter" a character, "turret" a turret.
bool anyProjectile(const SessionSnapshot& shot, const std::string& name, const std::string& value) {
    for (int k = 0;; ++k) {
        const auto found = digestValue(shot.state, "map[0].projectile[" + std::to_string(k) + "]", name);
        if (!found) return false;
        if (*found == value) return true;
    }
}

bool shotBy(const SessionSnapshot& shot, const std::string& shooter) {
    return anyProjectile(shot, "shooter", shooter);
}

// A copy of the demo whose new game starts the party on the woods road, played for passes with the input,
// its state kept every SnapEvery passes.
std::vector<SessionSnapshot> playInTheWoods(DemoGame& game, const std::string& script, std::int64_t passes) {
    const DemoSourcesCopy copy;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Position(\"village\", 240, 272, 0, \"north\")",
                             "Position(\"woods\", 224, 32, 0, \"south\")"));
    game.pack(copy.path);
    game.startNewGame();  // the item table, to name the items the run's state counts by index
    std::vector<std::int64_t> snapshots;
    for (std::int64_t pass = 1; pass <= passes; pass += SnapEvery) snapshots.push_back(pass);
    return game.play(script, std::move(snapshots)).snapshots;
}

struct WoodsFight : ::testing::Test {
    DemoGame game;
    std::vector<SessionSnapshot> shots;

    void SetUp() override {
        shots = playInTheWoods(game, fightingInput(), Passes);
        ASSERT_FALSE(shots.empty());
    }

    std::string value(const SessionSnapshot& shot, const std::string& path, const std::string& name) const {
        return digestValue(shot.state, path, name).value_or("");
    }
    // The first kept pass at which the state holds, or -1.
    std::int64_t firstPass(const std::function<bool(const SessionSnapshot&)>& holds) const {
        for (const SessionSnapshot& shot : shots)
            if (holds(shot)) return shot.pass;
        return -1;
    }
    int hitPoints(const SessionSnapshot& shot, int character) const {
        return std::stoi(value(shot, "map[0].character[" + std::to_string(character) + "].combat", "current"));
    }
};

TEST_F(WoodsFight, TheBanditShootsIsBeatenAndLeavesItsLoot) {
    // The woods as the party finds them: the bandit (character 0) full of health and idle, Ayla (1) and
    // Bram (2) unhurt, nothing lying about.
    const SessionSnapshot& arrival = shots.front();
    ASSERT_EQ(value(arrival, "map[0]", "name"), "woods");
    ASSERT_EQ(value(arrival, "map[0].character[0]", "name"), "Bandit");
    EXPECT_EQ(hitPoints(arrival, 0), 30);
    EXPECT_EQ(value(arrival, "map[0].character[0].combat", "attackTarget"), "-1");
    EXPECT_EQ(hitPoints(arrival, 1), 30);
    EXPECT_EQ(hitPoints(arrival, 2), 40);
    EXPECT_EQ(value(arrival, "map[0]", "mapItems"), "0");

    const std::int64_t noticed = firstPass([&](const SessionSnapshot& s) {
        const std::string target = value(s, "map[0].character[0].combat", "attackTarget");
        return target == "1" || target == "2";
    });
    const std::int64_t banditShoots = firstPass([](const SessionSnapshot& s) { return shotBy(s, "0"); });
    const std::int64_t aylaShoots = firstPass([](const SessionSnapshot& s) { return shotBy(s, "1"); });
    const std::int64_t partyHurt =
        firstPass([&](const SessionSnapshot& s) { return hitPoints(s, 1) < 30 || hitPoints(s, 2) < 40; });
    const std::int64_t banditHurt = firstPass([&](const SessionSnapshot& s) { return hitPoints(s, 0) < 30; });
    const std::int64_t banditDead =
        firstPass([&](const SessionSnapshot& s) { return value(s, "map[0].character[0]", "state") == "3"; });
    EXPECT_GT(noticed, 1) << "the bandit never noticed the party";
    EXPECT_GE(banditShoots, noticed) << "the bandit never shot";
    EXPECT_GT(aylaShoots, 0) << "the sling never threw a stone";
    EXPECT_GT(partyHurt, banditShoots) << "no arrow hurt the party";
    EXPECT_GT(banditHurt, noticed) << "the party never hurt the bandit";
    ASSERT_GT(banditDead, banditHurt) << "the bandit did not die";
    EXPECT_LT(banditDead, 60 * 60) << "the fight took more than a minute";

    // After the fight: the bandit lies dead, its purse went to the party, its bow and arrows lie on the map.
    const SessionSnapshot& after = shots.back();
    EXPECT_EQ(hitPoints(after, 0), 0);
    EXPECT_EQ(value(after, "player[0]", "money"), std::to_string((25 + 8) * 10000));
    EXPECT_GT(hitPoints(after, 1) + hitPoints(after, 2), 0);
    ASSERT_EQ(value(after, "map[0]", "mapItems"), "2");
    const std::int32_t bow = itemNamed(game.data, u"Hunting bow");
    const std::int32_t arrow = itemNamed(game.data, u"Arrow");
    EXPECT_EQ(value(after, "map[0].mapItem[0]", "items"), std::to_string(bow) + "x1/0;-1x0/0;");
    EXPECT_EQ(value(after, "map[0].mapItem[1]", "items"), std::to_string(arrow) + "x6/0;-1x0/0;");
}

// Ayla walks off the road to the cart, takes its handles with Action and drives; on another run she walks to the
// crossbow post, mans it and shoots. The state shows her aboard each and the post's bolt in flight.
TEST(WoodsCartAndPost, ThePartyBoardsTheCartAndMansThePostAndShootsFromIt) {
    const std::string toTheCart =
        "# pass event\n10 key Down down\n48 key Down up\n50 key Right down\n95 key Right up\n"
        "100 key Return down\n104 key Return up\n110 key Up down\n170 key Up up\n";
    {
        DemoGame game;
        const std::vector<SessionSnapshot> shots = playInTheWoods(game, toTheCart, 180);
        ASSERT_FALSE(shots.empty());
        const SessionSnapshot& before = shots.front();
        EXPECT_EQ(digestValue(before.state, "map[0].vehicle[0]", "driver"), "-1");
        const SessionSnapshot& after = shots.back();
        EXPECT_EQ(digestValue(after.state, "map[0].vehicle[0]", "driver"), "1");
        EXPECT_EQ(digestValue(after.state, "map[0].character[1]", "vehicleIndex"), "0");
        // Up drives it off: a cart that only floats would stay where it stood.
        EXPECT_NE(digestValue(after.state, "map[0].vehicle[0]", "y"),
                  digestValue(before.state, "map[0].vehicle[0]", "y"));
    }
    const std::string toThePost =
        "# pass event\n10 key Down down\n48 key Down up\n50 key Left down\n110 key Left up\n"
        "120 key Return down\n124 key Return up\n130 key Left Ctrl down\n134 key Left Ctrl up\n";
    DemoGame game;
    const std::vector<SessionSnapshot> shots = playInTheWoods(game, toThePost, 200);
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(digestValue(shots.front().state, "map[0].character[1]", "turretIndex"), "-1");
    EXPECT_EQ(digestValue(shots.back().state, "map[0].character[1]", "turretIndex"), "0");
    bool boltFlew = false;
    for (const SessionSnapshot& shot : shots) boltFlew = boltFlew || anyProjectile(shot, "turret", "0");
    EXPECT_TRUE(boltFlew) << "the crossbow post never shot";
}

}  // namespace
}  // namespace yeb::test
