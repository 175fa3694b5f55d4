// The fight in the woods, played headless on the stepped clock with a fixed seed: a copy of the demo whose
// new game starts the party on the woods road. Two bandits wait beyond the stream east of the road, behind the fence
// on its near bank; they keep their ground and shoot at whoever comes in range, and the fence keeps Bram's sword
// from them. The state the run keeps shows the party hurt, the bandits brought down by Ayla's stones only when the
// player throws them, the money they were worth, the level their defeat brings and the loot one of them leaves.
// Other runs board the hand cart and man the crossbow post, and take the road north to the village.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>

#include "app/root/game_session.h"
#include "base/geometry.h"
#include "base/text.h"
#include "demo_digest.h"
#include "demo_testing.h"
#include "render/text/glyph_layout.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

constexpr std::int64_t FightPasses = 900;  // 14.4 s of play: the fight takes about ten of them
constexpr std::int64_t SnapEvery = 5;
constexpr int FenceLeft = 18 * 32, FenceRight = 19 * 32;  // the fence's cells, west of the stream

// The woods' characters: the bandit (0) and the scout (1) beyond the fence, the wolf its den brings out copies of
// (2, out of play), then the party that arrives, Ayla and Bram on the road.
constexpr int Ayla = 3, Bram = 4;
const std::string AylaInTheWoods = "map[0].character[" + std::to_string(Ayla) + "]";

// Ayla walks down the road and east to the fence, level with the first bandit (a stone leaves the sling at her
// middle), throws six stones, walks down level with the scout and throws six more: the sling fires once a press.
// Without the throws she walks the same way.
std::string fightingInput(bool throwing) {
    std::string script = "# pass event\n20 key Down down\n114 key Down up\n115 key Right down\n250 key Right up\n";
    const auto throws = [&](int from) {
        for (int pass = from; pass < from + 300; pass += 50)
            script += std::to_string(pass) + " key Left Ctrl down\n" + std::to_string(pass + 4) + " key Left Ctrl up\n";
    };
    if (throwing) throws(251);
    script += "551 key Down down\n617 key Down up\n618 key Right down\n620 key Right up\n";
    if (throwing) throws(621);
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

// The left and right edges of a character's collision box.
std::pair<int, int> edges(const SessionSnapshot& shot, int character) {
    const std::string box =
        digestValue(shot.state, "map[0].character[" + std::to_string(character) + "].runtime", "collisionBox")
            .value_or("");
    int left = 0, top = 0, right = 0, bottom = 0;
    std::sscanf(box.c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom);
    return {left, right};
}

// A copy of the demo whose new game starts the party on the woods road (and whose woods arrival script ends in
// the lines given), played for passes with the input, its state kept every `every` passes.
std::vector<SessionSnapshot> playInTheWoods(DemoGame& game, const std::string& script, std::int64_t passes,
                                            std::int64_t every = SnapEvery, const std::string& onArrival = "") {
    const DemoSourcesCopy copy;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, "Position(\"woods\", 224, 32, 0, \"south\")"));
    const std::string arrivalEnd = "Short sword\", 1)\nENDIF\n";
    if (!onArrival.empty()) {
        EXPECT_TRUE(copy.replace("scripts/woods_arrival.txt", arrivalEnd, arrivalEnd + onArrival));
    }
    game.pack(copy.path);
    game.startNewGame();  // the item table, to name the items the run's state counts by index
    std::vector<std::int64_t> snapshots;
    for (std::int64_t pass = 1; pass <= passes; pass += every) snapshots.push_back(pass);
    return game.play(script, std::move(snapshots)).snapshots;
}

struct WoodsFight : ::testing::Test {
    DemoGame game;
    std::vector<SessionSnapshot> shots;

    void play(bool throwing) {
        shots = playInTheWoods(game, fightingInput(throwing), FightPasses);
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
        return std::stoi(value(shot, "map[0].character[" + std::to_string(character) + "]", "stat[0].current"));
    }
    bool dead(const SessionSnapshot& shot, int character) const {
        return value(shot, "map[0].character[" + std::to_string(character) + "]", "state") == "3";
    }
};

TEST_F(WoodsFight, AylasStonesBringDownTheBanditsWhoShootFromBeyondTheFence) {
    play(true);
    // The woods as the party finds them: both bandits full of health and idle, the party unhurt, nothing lying
    // about.
    const SessionSnapshot& arrival = shots.front();
    ASSERT_EQ(value(arrival, "map[0]", "name"), "woods");
    ASSERT_EQ(value(arrival, "map[0].character[0]", "name"), "Bandit");
    ASSERT_EQ(value(arrival, "map[0].character[1]", "name"), "Bandit scout");
    ASSERT_EQ(value(arrival, AylaInTheWoods, "name"), "P0");
    for (const int bandit : {0, 1}) {
        EXPECT_EQ(hitPoints(arrival, bandit), 6);
        EXPECT_EQ(value(arrival, "map[0].character[" + std::to_string(bandit) + "]", "attackTarget"), "-1");
    }
    EXPECT_EQ(hitPoints(arrival, Ayla), 30);
    EXPECT_EQ(hitPoints(arrival, Bram), 40);
    EXPECT_EQ(value(arrival, "map[0]", "mapItems"), "0");

    const std::int64_t banditsShoot =
        firstPass([](const SessionSnapshot& s) { return shotBy(s, "0") || shotBy(s, "1"); });
    const std::int64_t aylaShoots = firstPass([](const SessionSnapshot& s) { return shotBy(s, std::to_string(Ayla)); });
    const std::int64_t partyHurt =
        firstPass([&](const SessionSnapshot& s) { return hitPoints(s, Ayla) < 30 || hitPoints(s, Bram) < 40; });
    const std::int64_t banditHurt = firstPass([&](const SessionSnapshot& s) { return hitPoints(s, 0) < 6; });
    const std::int64_t banditDead = firstPass([&](const SessionSnapshot& s) { return dead(s, 0); });
    const std::int64_t scoutDead = firstPass([&](const SessionSnapshot& s) { return dead(s, 1); });
    EXPECT_GT(banditsShoot, 0) << "the bandits never shot";
    EXPECT_GT(partyHurt, 0) << "no arrow hurt the party";
    ASSERT_GT(aylaShoots, 0) << "the sling never threw a stone";
    EXPECT_GT(banditHurt, aylaShoots) << "the bandit was hurt before Ayla threw";
    ASSERT_GT(banditDead, 0) << "the bandit did not die";
    ASSERT_GT(scoutDead, banditDead) << "the scout did not die after the bandit";

    // The fence held: the bandits kept their side and Bram, whose sword has the reach of an arm, his.
    for (const SessionSnapshot& shot : shots) {
        EXPECT_GE(edges(shot, 0).first, FenceRight) << "pass " << shot.pass;
        EXPECT_GE(edges(shot, 1).first, FenceRight) << "pass " << shot.pass;
        EXPECT_LE(edges(shot, Bram).second, FenceLeft) << "pass " << shot.pass;
    }

    // After the fight: both bandits dead, their purse went to the party, the bandit's bow and arrows lie on the map
    // (the scout's own arrows are not to be had).
    const SessionSnapshot& after = shots.back();
    EXPECT_EQ(value(after, "player[0]", "money"), std::to_string((25 + 8) * 10000));
    EXPECT_GT(hitPoints(after, Ayla) + hitPoints(after, Bram), 0);
    ASSERT_EQ(value(after, "map[0]", "mapItems"), "2");
    const std::int32_t bow = itemNamed(game.data, u"Hunting bow");
    const std::int32_t arrow = itemNamed(game.data, u"Arrow");
    EXPECT_EQ(value(after, "map[0].mapItem[0]", "item"), std::to_string(bow));
    EXPECT_EQ(value(after, "map[0].mapItem[0]", "itemCount"), "1");
    EXPECT_EQ(value(after, "map[0].mapItem[1]", "item"), std::to_string(arrow));
    EXPECT_EQ(value(after, "map[0].mapItem[1]", "itemCount"), "6");
}

TEST_F(WoodsFight, WithoutAylasStonesTheBanditsStandAndTheArrowsKeepComing) {
    play(false);
    const SessionSnapshot& after = shots.back();
    EXPECT_FALSE(dead(after, 0));
    EXPECT_FALSE(dead(after, 1));
    EXPECT_EQ(hitPoints(after, 0), 6);
    EXPECT_EQ(hitPoints(after, 1), 6);
    EXPECT_LT(hitPoints(after, Ayla) + hitPoints(after, Bram), 30 + 40) << "the bandits' arrows hurt nobody";
    EXPECT_EQ(value(after, "player[0]", "money"), "250000");
}

// The bandits are worth 20 experience each to every member, and a member leaves level 1 beyond 35: the scout's
// defeat brings Ayla and Bram a level together. Play waits under the stat-change window, which spans the view but
// a cell at either side and holds every line of its text within its frame.
TEST_F(WoodsFight, TheScoutsDefeatBringsThePartyALevelInAWindowAcrossTheView) {
    play(true);
    const auto screen = [&](const SessionSnapshot& s) { return value(s, "interface", "currentScreen"); };
    std::size_t at = 0;
    while (at < shots.size() && screen(shots[at]) != "7") ++at;
    ASSERT_LT(at, shots.size()) << "no level-up window opened";
    ASSERT_GT(at, 0u);
    const SessionSnapshot& before = shots[at - 1];
    const SessionSnapshot& levelUp = shots[at];
    EXPECT_EQ(value(before, "player[0].party[0]", "level"), "1");
    EXPECT_EQ(value(before, "player[0].party[0]", "experience"), "20") << "the first bandit's reward";
    EXPECT_TRUE(dead(levelUp, 1)) << "the window opened before the scout fell";
    for (const char* member : {"player[0].party[0]", "player[0].party[1]"}) {
        EXPECT_EQ(value(levelUp, member, "level"), "2") << member;
        EXPECT_EQ(value(levelUp, member, "experience"), "5") << member;
    }
    EXPECT_EQ(hitPoints(levelUp, Ayla), 36) << "a new level fills every statistic";
    EXPECT_EQ(hitPoints(levelUp, Bram), 48);
    // The world waits while the window shows.
    EXPECT_EQ(value(shots.back(), "interface", "currentScreen"), "7");
    EXPECT_EQ(value(shots.back(), AylaInTheWoods + ".runtime", "collisionBox"),
              value(levelUp, AylaInTheWoods + ".runtime", "collisionBox"));

    const std::string window = "window[7]";
    int left = 0, top = 0, across = 0, down = 0;
    ASSERT_EQ(std::sscanf(value(levelUp, window, "place").c_str(), "%d,%d", &left, &top), 2);
    ASSERT_EQ(std::sscanf(value(levelUp, window, "cells").c_str(), "%dx%d", &across, &down), 2);
    const int screenWidth = std::stoi(value(levelUp, "view", "screenWidth"));
    EXPECT_EQ(left, CellSize);
    EXPECT_EQ(left + across * CellSize, screenWidth - CellSize);

    // Every line begins half a cell inside the frame and must end half a cell before its right edge.
    const std::string shows = value(levelUp, window, "shows");
    EXPECT_EQ(shows,
              "Congratulations!\\nAyla is now at level 2.\\nHP has increased by 6.\\nPower has increased by 2.\\n"
              "Guard has increased by 1.\\nBram is now at level 2.\\nHP has increased by 8.\\n"
              "Power has increased by 2.\\nGuard has increased by 1.\\n");
    const GlyphTable& font = game.data.glyphTables.at(0);
    std::size_t start = 0;
    for (std::size_t end = shows.find("\\n"); end != std::string::npos; end = shows.find("\\n", start)) {
        const std::string line = shows.substr(start, end - start);
        std::int32_t pen = 0;
        for (const unsigned char byte : toAnsi(fromUtf8(line))) pen = advancePen(font, pen, glyphOfByte(byte));
        EXPECT_LE(pen, (across - 1) * CellSize) << line;
        start = end + 2;
    }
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
        EXPECT_EQ(digestValue(after.state, "map[0].vehicle[0]", "driver"), std::to_string(Ayla));
        EXPECT_EQ(digestValue(after.state, AylaInTheWoods, "vehicleIndex"), "0");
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
    EXPECT_EQ(digestValue(shots.front().state, AylaInTheWoods, "turretIndex"), "-1");
    EXPECT_EQ(digestValue(shots.back().state, AylaInTheWoods, "turretIndex"), "0");
    bool boltFlew = false;
    for (const SessionSnapshot& shot : shots) boltFlew = boltFlew || anyProjectile(shot, "turret", "0");
    EXPECT_TRUE(boltFlew) << "the crossbow post never shot";
}

// Ayla's way to the crossbow post and her press of Return before it, as above.
const std::string ToThePost =
    "# pass event\n10 key Down down\n48 key Down up\n50 key Left down\n110 key Left up\n"
    "120 key Return down\n124 key Return up\n";

const SessionSnapshot* shotAt(const std::vector<SessionSnapshot>& shots, std::int64_t pass) {
    for (const SessionSnapshot& shot : shots)
        if (shot.pass == pass) return &shot;
    return nullptr;
}

// A script moves the post away as the party arrives. Where it stood, Ayla walks on unhindered and Return mans
// nothing: it blocks and answers Action only where it now stands, where it is drawn.
TEST(WoodsCartAndPost, APostAScriptMovedNoLongerStandsWhereItStood) {
    DemoGame game;
    const std::vector<SessionSnapshot> shots =
        playInTheWoods(game, ToThePost, 200, SnapEvery, "SET Turret(\"Crossbow post\").Y = 640\n");
    ASSERT_FALSE(shots.empty());
    constexpr int OldPostRight = 4 * CellSize;  // the post's cell is (3, 3)
    EXPECT_LT(edges(shots.back(), Ayla).first, OldPostRight) << "Ayla is held back where the post stood";
    for (const SessionSnapshot& shot : shots) {
        if (digestValue(shot.state, AylaInTheWoods, "turretIndex") == "-1") continue;
        ADD_FAILURE() << "Ayla mans the post where it stood, at pass " << shot.pass;
        break;
    }
}

// A script of the woods waits for Action. The press that mans the post, and the one that leaves it, are the post's
// own and do not also reach the wait; a press on foot with nothing in front resumes it.
TEST(WoodsCartAndPost, AWaitForActionTakesAPressThatReachesNothingInFront) {
    const std::string script = ToThePost +
                               "140 key Return down\n144 key Return up\n150 key Right down\n160 key Right up\n"
                               "170 key Return down\n174 key Return up\n";
    DemoGame game;
    const std::vector<SessionSnapshot> shots =
        playInTheWoods(game, script, 200, 1, "Wait(0, 0, 1)\nSET TravellerName = \"Waited\"\n");
    const auto waited = [&](std::int64_t pass) {
        const SessionSnapshot* shot = shotAt(shots, pass);
        EXPECT_NE(shot, nullptr) << "pass " << pass;
        return shot != nullptr && digestValue(shot->state, "variable[1]", "value") == "8:\"Waited\"";
    };
    const SessionSnapshot* manned = shotAt(shots, 130);
    ASSERT_NE(manned, nullptr);
    EXPECT_EQ(digestValue(manned->state, AylaInTheWoods, "turretIndex"), "0");
    EXPECT_FALSE(waited(130)) << "the press that manned the post";
    EXPECT_FALSE(waited(165)) << "the press that left the post";
    EXPECT_TRUE(waited(190)) << "the press on foot with nothing in front";
}

// The cart lets its riders out on one side only. Parked with that side against the fence, Action cannot let them
// out, and the screen says why (the voice, which says it too, is off by default).
TEST(WoodsCartAndPost, ACartParkedWithItsDoorAtTheFenceSaysWhyNobodyGetsOut) {
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("maps/woods.json", "\"position\": [344, 120]", "\"position\": [548, 120]"));
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, "Position(\"woods\", 448, 96, 0, \"east\")"));
    const std::string input =
        "# pass event\n10 key Right down\n60 key Right up\n70 key Return down\n74 key Return up\n"
        "100 key Return down\n104 key Return up\n";
    const DemoRun run = playDemo(copy.path, input, {65, 90, 110});
    ASSERT_EQ(run.snapshots.size(), 3u) << run.lastDigest;
    const auto said = [](const SessionSnapshot& shot) {
        return shot.state.find("text=\"There's no way I can get out!\"") != std::string::npos;
    };
    EXPECT_EQ(digestValue(run.snapshots[0].state, "map[0].vehicle[0]", "driver"), "-1");
    EXPECT_EQ(digestValue(run.snapshots[1].state, "map[0].vehicle[0]", "driver"), std::to_string(Ayla))
        << "Ayla never boarded";
    EXPECT_FALSE(said(run.snapshots[1]));
    const SessionSnapshot& after = run.snapshots[2];
    EXPECT_EQ(digestValue(after.state, AylaInTheWoods, "vehicleIndex"), "0");
    EXPECT_TRUE(said(after)) << after.state;
}

// The woods' arrival moves the crossbow post onto the party's leader, whose box then lies wholly inside the post's
// square. Whichever key the player holds, she steps out the nearest way, and the follower with her; once out, the
// key walks her on as it says.
TEST(WoodsCartAndPost, APostMovedOntoThePartyLetsBothMembersWalkOutOfIt) {
    const std::string input = "# pass event\n20 key Left down\n100 key Left up\n";
    DemoGame game;
    const std::vector<SessionSnapshot> shots = playInTheWoods(
        game, input, 160, 10, "SET Turret(\"Crossbow post\").X = 224\nSET Turret(\"Crossbow post\").Y = 32\n");
    ASSERT_FALSE(shots.empty());
    const auto rect = [](const SessionSnapshot& shot, const std::string& path, const char* name) {
        const std::string text = digestValue(shot.state, path, name).value_or("");
        Rect r;
        EXPECT_EQ(std::sscanf(text.c_str(), "%d,%d,%d,%d", &r.left, &r.top, &r.right, &r.bottom), 4) << path;
        return r;
    };
    const auto box = [&](const SessionSnapshot& shot, int character) {
        return rect(shot, "map[0].character[" + std::to_string(character) + "].runtime", "collisionBox");
    };
    const SessionSnapshot& arrival = shots.front();
    const Rect post = rect(arrival, "map[0].turret[0].runtime", "rect");
    const Rect caught = box(arrival, Ayla);
    // Her box reaches a pixel below the post's square: that row is too thin for the collision grid's test to see.
    ASSERT_TRUE(caught.left >= post.left && caught.right <= post.right && caught.top >= post.top &&
                caught.bottom <= post.bottom + 1)
        << "Ayla stands inside the post";
    const SessionSnapshot& last = shots.back();
    EXPECT_FALSE(rectsMeet(box(last, Ayla), post)) << "Ayla is still in the post";
    EXPECT_FALSE(rectsMeet(box(last, Bram), post)) << "Bram is in the post";
    EXPECT_LT(box(last, Ayla).right, caught.left) << "once out, the key walked her west";
}

// Whether the view of the kept pass holds the whole collision box of the party's leader.
::testing::AssertionResult leaderInView(const SessionSnapshot& shot) {
    const auto number = [&](const std::string& path, const char* name) {
        return std::stoi(digestValue(shot.state, path, name).value_or("0"));
    };
    const std::string map = digestValue(shot.state, "player[0]", "mapIndex").value_or("?");
    const std::string leader = "P" + digestValue(shot.state, "player[0]", "controlledMember").value_or("?");
    const std::optional<std::string> path = digestPathNamed(shot.state, "map[" + map + "].character[", leader);
    if (!path) return ::testing::AssertionFailure() << leader << " is not on the party's map " << map;
    const std::string box = digestValue(shot.state, *path + ".runtime", "collisionBox").value_or("");
    int left = 0, top = 0, right = 0, bottom = 0;
    if (std::sscanf(box.c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom) != 4) {
        return ::testing::AssertionFailure() << leader << " has no collision box";
    }
    const int viewLeft = number("view", "cameraOffsetX"), viewTop = number("view", "cameraOffsetY");
    const int viewRight = viewLeft + number("view", "screenWidth");
    const int viewBottom = viewTop + number("view", "screenHeight");
    if (left >= viewLeft && right <= viewRight && top >= viewTop && bottom <= viewBottom) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pass " << shot.pass << ": " << leader << " at " << box << " on map " << map
                                         << " is outside the view " << viewLeft << ',' << viewTop << ',' << viewRight
                                         << ',' << viewBottom;
}

// The road north takes the party from the woods to the village. Its script places Ayla before Bram, so a party
// Bram leads changes maps, and has the camera placed, while he still stands at his coordinates from the woods; the
// first frame drawn in the village must show him where his own placement put him, not wait for his next step
// (which, his step over and no key held, may be long in coming). Every pass keeps the leader in view: with Ayla
// leading, with E handing Bram the lead before the walk, and with E pressed after the arrival.
TEST(WoodsRoadNorth, TheFirstFrameOnTheNewMapShowsTheLeaderWhoeverLeads) {
    const StoryKeys walkNorth = partyKeys().wait(20).walk("Up", 40).wait(20);
    for (const StoryKeys& keys : {walkNorth, partyKeys().wait(20).press("E").walk("Up", 40).wait(20),
                                  StoryKeys(walkNorth).press("E").wait(10)}) {
        Story laid;
        laid.add(keys);
        SCOPED_TRACE(laid.script);
        DemoGame game;
        const std::vector<SessionSnapshot> shots = playInTheWoods(game, laid.script, laid.ends.back(), 1);
        ASSERT_FALSE(shots.empty());
        const std::string& last = shots.back().state;
        const std::string map = "map[" + digestValue(last, "player[0]", "mapIndex").value_or("?") + "]";
        EXPECT_EQ(digestValue(last, map, "name"), "village") << "the party never left the woods";
        for (const SessionSnapshot& shot : shots) ASSERT_TRUE(leaderInView(shot));
    }
}

}  // namespace
}  // namespace yeb::test
