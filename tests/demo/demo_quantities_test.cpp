// Numbers no frame could work with, as a game author writes them into one line of the demo's new game, are
// refused at that line and play goes on; what the world moves stays within its range. The walk tries every
// numeric input the program's member tables declare, the cases beside it are the ones players met.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "data/quantities.h"
#include "demo_digest.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

// The new game's script starts the party in the woods, by the cart and the crossbow post.
const std::string InTheWoods = R"(Position("woods", 224, 32, 0, "north"))";

// A copy of the demo whose new game, after placing the party at placement, runs line; with what the run wrote
// to the error log beside the program.
struct LinePlayed {
    DemoRun run;
    std::string errorLog;
};
LinePlayed playWithLine(const std::string& placement, const std::string& line, std::vector<std::int64_t> passes,
                        const std::function<void(GameSession&)>& prepare = {}) {
    const DemoSourcesCopy copy;
    EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement,
                             "Char(\"P0\")." + placement + "\n" + line));
    DemoGame game;
    game.pack(copy.path);
    LinePlayed played{game.play("", std::move(passes), {}, prepare), ""};
    std::ifstream log(game.folder / "ERROR.LOG", std::ios::binary);
    played.errorLog.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return played;
}

// What a frame of each case's run must show: the run went on to its last pass, and the field of the named
// entry holds a finite number: for a refused line, the one the same game shows without the line.
struct Case {
    const std::string& placement;  // NewGamePlacement or InTheWoods
    std::string line;
    bool refused;
    const char* entry;  // the digest path prefix of the entry ("map[0].vehicle[") or a whole path ("game")
    const char* name;   // the entry's name, or "" for a whole path
    const char* field;
};

std::optional<std::string> fieldOf(const std::string& state, const Case& c) {
    const std::optional<std::string> path =
        *c.name != '\0' ? digestPathNamed(state, c.entry, c.name) : std::optional<std::string>(c.entry);
    if (!path) return std::nullopt;
    return digestValue(state, *path, c.field);
}

// NaN and an infinity as a script once made them. The rounding of a number too large to have decimals is now
// that number, so the first is the cosine of 1E+300 (a finite number any angle or amount takes) and the second
// 1E+300, which is within no kind's range.
const std::string NaN = "Math.Cos(Math.Round(1E+300, 22))";
const std::string Infinity = "Math.Round(1E+300, 22)";

// The entries of the map's list of shots and effects in the digest.
int projectilesOn(const std::string& state, const std::string& map) {
    int count = 0;
    std::istringstream lines(state);
    for (std::string line; std::getline(lines, line);) count += line.starts_with(map + ".projectile[") ? 1 : 0;
    return count;
}

TEST(DemoQuantities, NumbersBeyondTheirKindAreRefusedAtTheLineAndPlayGoesOn) {
    const std::string effect = "Map(\"woods\").PlayEffect(\"Sling stone\", 300, 300, 0, 1, 1, 1, ";
    const Case cases[] = {
        {InTheWoods, "SET Vehicle(\"Hand cart\").Velocity = " + NaN, false, "map[0].vehicle[", "Hand cart", "y"},
        {InTheWoods, "Vehicle(\"Hand cart\").Position(\"woods\", 344, 120, " + NaN + ")", false, "map[0].vehicle[",
         "Hand cart", "angle"},
        {InTheWoods, "Vehicle(\"Hand cart\").Position2(\"woods\", 344, 120, \"yes\", 0, " + Infinity + ")", true,
         "map[0].vehicle[", "Hand cart", "angle"},
        {InTheWoods, "SET Vehicle(\"Hand cart\").Gas = " + NaN, false, "map[0].vehicle[", "Hand cart", "gas"},
        {InTheWoods, "SET Turret(\"Crossbow post\").Direction = 1E+30", true, "map[0].turret[", "Crossbow post",
         "direction"},
        {InTheWoods, "SET Map(\"woods\").FogStart = " + NaN, false, "map[0]", "", "fogStart"},
        {InTheWoods, "SET Map(\"woods\").FogEnd = " + Infinity, true, "map[0]", "", "fogEnd"},
        {InTheWoods, "Char(\"P0\").UseWeapon(" + NaN + ")", false, "player[0]", "", "inventory"},
        {InTheWoods, "Char(\"P0\").UseItem(" + Infinity + ")", true, "player[0]", "", "inventory"},
        {InTheWoods, effect + "2147483647, 0, 0, \"no\")", true, "game", "", "gameClockMs"},
        {InTheWoods, effect + "1E+30, 0, 0, \"no\")", true, "game", "", "gameClockMs"},
        {InTheWoods, effect + "0.1, " + Infinity + ", 0, \"no\")", true, "game", "", "gameClockMs"},
        {NewGamePlacement, "SET Door(\"Gate west\").OpenAmount = " + NaN, false, "map[0].door[", "Gate west",
         "openAmount"},
        {NewGamePlacement, "SET Door(\"Gate west\").OpenFuture = " + NaN, false, "map[0].door[", "Gate west",
         "openFuture"},
        {NewGamePlacement, "SET Screen.Angle = " + NaN, false, "game", "", "cameraAngle"},
        {NewGamePlacement, "SET Main.Member(0).Experience = -2147483648", true, "player[0].party[0]", "", "experience"},
    };
    const std::vector<std::int64_t> passes{90};
    const LinePlayed inTheWoods = playWithLine(InTheWoods, "", passes);
    const LinePlayed inTheVillage = playWithLine(NewGamePlacement, "", passes);
    ASSERT_EQ(inTheWoods.run.snapshots.size(), 1u) << inTheWoods.run.lastDigest;
    ASSERT_EQ(inTheVillage.run.snapshots.size(), 1u) << inTheVillage.run.lastDigest;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LinePlayed played = playWithLine(c.placement, c.line, passes);
        ASSERT_EQ(played.run.snapshots.size(), passes.size()) << "play ended early:\n" << played.run.lastDigest;
        const std::string& state = played.run.snapshots[0].state;
        const std::optional<std::string> field = fieldOf(state, c);
        ASSERT_TRUE(field.has_value()) << c.entry << c.name << " " << c.field;
        EXPECT_EQ(field->find_first_of("ni"), std::string::npos) << "not a finite number: " << *field;
        if (!c.refused) continue;
        const LinePlayed& plain = &c.placement == &InTheWoods ? inTheWoods : inTheVillage;
        EXPECT_EQ(field, fieldOf(plain.run.snapshots[0].state, c));
        EXPECT_NE(played.errorLog.find("Overflow"), std::string::npos) << "the script was not told:\n"
                                                                       << played.errorLog;
    }
}

// An effect faster than anything the world could stop in a frame flies until it leaves the world's range and
// is dropped there; a vehicle driving out of the range stops at its edge. Play goes on.
TEST(DemoQuantities, WhatLeavesTheWorldIsDroppedOrStopped) {
    const std::vector<std::int64_t> passes{2, 300};
    const DemoRun effect =
        playWithLine(InTheWoods,
                     "Map(\"woods\").PlayEffect(\"Sling stone\", 300, 300, 0, 1, 1, 1, 1000000, 0, 0, \"yes\")", passes)
            .run;
    ASSERT_EQ(effect.snapshots.size(), passes.size()) << "play ended early:\n" << effect.lastDigest;
    EXPECT_EQ(projectilesOn(effect.snapshots[0].state, "map[0]"), 1);
    EXPECT_EQ(projectilesOn(effect.snapshots[1].state, "map[0]"), 0);

    // Just short of the edge, heading south at its top speed with nothing in its way (no rectangle).
    const DemoRun cart = playWithLine(InTheWoods,
                                      "Vehicle(\"Hand cart\").Position(\"woods\", 344, 1073741800, 1.5707963)\n"
                                      "SET Vehicle(\"Hand cart\").NoRect = \"yes\"\n"
                                      "SET Vehicle(\"Hand cart\").Velocity = 1000",
                                      passes)
                             .run;
    ASSERT_EQ(cart.snapshots.size(), passes.size()) << "play ended early:\n" << cart.lastDigest;
    const std::string& state = cart.snapshots[1].state;
    const std::optional<std::string> path = digestPathNamed(state, "map[0].vehicle[", "Hand cart");
    ASSERT_TRUE(path.has_value());
    // It stands at the edge, never past it.
    const double y = std::stod(digestValue(state, *path, "y").value_or("nan"));
    EXPECT_GT(y, 1073741800.0);
    EXPECT_LE(y, 1073741824.0);
}

// Every numeric input the program's member tables declare, tried from a line of the new game's script with
// each value its kind cannot hold (a time holds all but NaN): each is refused with the overflow fault, and the
// game goes on exactly as the same game whose line tries nothing.
TEST(DemoQuantities, EveryDeclaredNumericInputRefusesWhatItsKindCannotHold) {
    const double Values[] = {
        std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL, 1e30, -2147483648.0, 2147483648.0, 2147483647.0};
    std::vector<std::string> taken;
    std::size_t tried = 0;
    const auto walk = [&](GameSession& session) {
        MemberLibrary& members = session.members();
        members.addNamespace(u"Walk", [&members, &taken, &tried, &Values](MemberCall&) {
            for (const MemberLibrary::DeclaredInputs& declared : members.declaredInputs()) {
                const NumericInput& input = declared.input;
                std::u16string name = declared.space;
                if (!input.word.empty()) name += (name.empty() ? u"" : u".") + std::u16string(input.word);
                const ScriptValue object = declared.space.empty()
                                               ? ScriptValue{declared.kind, Variant::fromLong(0), Variant::fromLong(0)}
                                               : ScriptValue{};
                for (const double value : Values) {
                    if (withinQuantity(input.kind, value)) continue;
                    const Variant given = Variant::fromDouble(value);
                    std::vector<ScriptValue> arguments;
                    if (input.input != AssignedValue) {
                        arguments.resize(static_cast<std::size_t>(input.input) + 1);
                        arguments.back() = ScriptValue::plain(given);
                    }
                    const std::string what = toUtf8(name) + " input " + std::to_string(input.input) + " = " +
                                             std::to_string(value) + " (kind " +
                                             std::to_string(static_cast<int>(declared.kind)) + ")";
                    ++tried;
                    try {
                        members.invokeMember(name, object, arguments, input.input == AssignedValue, given);
                        taken.push_back(what + ": taken");
                    } catch (const Error& e) {
                        if (e.number() != err::Overflow)
                            taken.push_back(what + ": fault " + std::to_string(e.number()));
                    }
                }
            }
        });
    };
    const auto idle = [](GameSession& session) { session.members().addNamespace(u"Walk", [](MemberCall&) {}); };
    const std::vector<std::int64_t> passes{30};
    const DemoRun walked = playWithLine(InTheWoods, "Walk.Inputs", passes, walk).run;
    const DemoRun plain = playWithLine(InTheWoods, "Walk.Inputs", passes, idle).run;
    EXPECT_GT(tried, 100u) << "the tables declare too few inputs to be the program's";
    EXPECT_TRUE(taken.empty()) << taken.size() << " not refused, the first: " << taken.front();
    ASSERT_EQ(walked.snapshots.size(), 1u) << walked.lastDigest;
    ASSERT_EQ(plain.snapshots.size(), 1u) << plain.lastDigest;
    EXPECT_EQ(walked.snapshots[0].state, plain.snapshots[0].state);
}

// A shot that turns back from what it meets, stuck against it, turns back every frame: an hour and a half of
// that once wound its heading past the angle's bound, and the game saved then was refused at its load. The shot
// saved with a heading just inside the bound goes on turning, and its heading stays one the next save keeps.
TEST(DemoQuantities, AShotThatKeepsTurningBackKeepsAHeadingASaveHolds) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const std::int32_t woods = game.loadMap(u"woods");
    Map& map = game.state.maps[woods];
    Projectile shot;
    for (const ItemType& item : game.data.itemTypes) {
        if (item.name == u"Hunting bow") shot.look = item.bulletLook;  // an arrow, which has a size to meet with
    }
    ASSERT_GE(shot.look, 0);
    shot.speed = 0.05f;
    shot.passMode = TurnsBack;
    shot.angle = static_cast<float>(FarthestAngle) - 8.0f;
    shot.shooter = -1;
    shot.turret = -1;
    shot.x = 592.0f;  // inside the fence down the woods' west
    shot.y = 112.0f;
    shot.scaleX = shot.scaleY = shot.scaleZ = 1.0f;
    shot.range = 100000.0f;
    map.projectiles.push_back(shot);
    game.state.cameraFollowMap = woods;  // the woods are the map played
    const std::filesystem::path save = game.saveToFirstSlot();
    const std::vector<std::int64_t> passes{60};
    const DemoRun run = game.play("2 key Return down\n4 key Return up\n", passes, save);  // past the loaded popup
    ASSERT_EQ(run.snapshots.size(), passes.size()) << "play ended early:\n" << run.lastDigest;
    const std::string& state = run.snapshots[0].state;
    const std::string entry = "map[" + std::to_string(woods) + "].projectile[0]";
    const std::optional<std::string> angle = digestValue(state, entry, "angle");
    ASSERT_TRUE(angle.has_value()) << state;
    EXPECT_LT(std::stod(digestValue(state, entry, "range").value_or("inf")), 100000.0) << "the shot has flown";
    EXPECT_TRUE(withinQuantity(Quantity::Angle, std::stod(*angle))) << *angle;
}

// A new game in the woods, changed by change, saved to the first slot and loaded through the start menu (its
// save reads the file back as a load does: refused there, it is not written either); the state at pass 10.
std::string loadedFromTheWoods(const std::function<void(GameState&, std::int32_t woods)>& change) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const std::int32_t woods = game.loadMap(u"woods");
    game.state.cameraFollowMap = woods;
    change(game.state, woods);
    const std::filesystem::path save = game.saveToFirstSlot();
    const std::vector<std::int64_t> passes{10};
    const DemoRun run = game.play("2 key Return down\n4 key Return up\n", passes, save);
    if (run.snapshots.size() != passes.size()) {
        ADD_FAILURE() << "play ended early:\n" << run.lastDigest;
        return {};
    }
    EXPECT_EQ(digestValue(run.snapshots[0].state, "game", "currentScreen"), "0") << "the game was not loaded";
    return run.snapshots[0].state;
}

// A heading wound past the angle's bound, as an earlier build stored a script's or play wound one, points the
// same way as its remainder of a turn: the game is saved with it, loads as that remainder, and play goes on.
TEST(DemoQuantities, AGameSavedWithAHeadingWoundPastTheBoundLoads) {
    std::int32_t played = -1;
    const std::string state = loadedFromTheWoods([&played](GameState& state, std::int32_t woods) {
        ASSERT_FALSE(state.maps[woods].turrets.empty());
        played = woods;
        state.cameraAngle = 3.0e6f;
        state.maps[woods].turrets[0].direction = 1.0e30f;
    });
    const std::optional<std::string> direction =
        digestValue(state, "map[" + std::to_string(played) + "].turret[0]", "direction");
    ASSERT_TRUE(direction.has_value()) << state;
    const double turned = std::stod(*direction);
    EXPECT_GE(turned, 0.0);
    EXPECT_LT(turned, 6.2832);
    const double camera = std::stod(digestValue(state, "game", "cameraAngle").value_or("nan"));
    EXPECT_GE(camera, 0.0);
    EXPECT_LT(camera, 6.2832);
}

// The largest amount a script may give, 2^31 - 1, is kept by a float field as 2^31: a cart's fuel set so by a
// line is saved, and the game loads with it (its save, which reads its file back as a load does, was once
// refused, and so was every later one).
TEST(DemoQuantities, AGameSavedWithTheLargestAmountInAFloatLoads) {
    const Case tank{InTheWoods, "SET Vehicle(\"Hand cart\").MaxGas = 2147483647", false, "map[0].vehicle[", "Hand cart",
                    "maxGas"};
    const LinePlayed played = playWithLine(tank.placement, tank.line, {30});
    ASSERT_EQ(played.run.snapshots.size(), 1u) << played.run.lastDigest;
    const float largest = std::stof(fieldOf(played.run.snapshots[0].state, tank).value_or("nan"));
    ASSERT_EQ(largest, 2147483648.0f);
    const std::string state = loadedFromTheWoods([largest](GameState& state, std::int32_t woods) {
        ASSERT_EQ(woods, 0);
        Vehicle& cart = state.maps[woods].vehicles.at(0);
        ASSERT_EQ(cart.name, u"Hand cart");
        cart.maxGas = cart.gas = largest;
    });
    EXPECT_EQ(std::stof(fieldOf(state, tank).value_or("nan")), largest);
}

// Money a script may give the party stops at the largest whole sum; an earlier build's sale or bounty added to it
// up to the very end of what the party's purse holds, cents past that sum. The game saved then loads with the
// purse it had (its save, which reads its file back as a load does, was once refused, and so was every later one).
TEST(DemoQuantities, AGameSavedWithAFullPurseLoads) {
    const std::string state = loadedFromTheWoods([](GameState& state, std::int32_t) {
        ASSERT_FALSE(state.players.empty());
        state.players[0].money.scaled = std::numeric_limits<std::int64_t>::max();
    });
    EXPECT_EQ(digestValue(state, "player[0]", "money"), std::to_string(std::numeric_limits<std::int64_t>::max()));
}

// The game's own sums of the quantities it holds, as a player meets them in the demo: a bounty, a coin, a night
// at the inn, a deal at the shop, experience and a level, a draught, a worn item and a hit, each made with values
// at their kind's ends. Each is held at the kind's bound or refused where the player sees why, never the overflow
// fault that would end play, and the game saved right after it loads back as it was.

// The demo as every row plays it: the elder's welcome skipped, so that a row's lines run from the first passes;
// Ayla held at level 1, so that her experience stays where a line puts it; the bandit's scout in the woods worth
// -1 experience; and a damage script that heals a target whose guard is 777 by the most a hit may (the bandits'
// guard is 0).
struct HeldSumsDemo {
    DemoSourcesCopy copy;
    DemoGame game;

    HeldSumsDemo() {
        EXPECT_TRUE(copy.replace("scripts/village_arrival.txt", "IF TalkedToElder = 0", "IF TalkedToElder = 1"));
        EXPECT_TRUE(copy.replace("game.json", "\"name\": \"Ayla\", \"levels\": [1, 10]",
                                 "\"name\": \"Ayla\", \"levels\": [1, 1]"));
        EXPECT_TRUE(copy.replace("maps/woods.json", "\"speed\": 0.1,\n      \"experience\": 20",
                                 "\"speed\": 0.1,\n      \"experience\": -1"));
        EXPECT_TRUE(
            copy.replace("scripts/damage.txt", "LOCAL hit\n",
                         "LOCAL hit\nIF Char(\"This\").Stat(\"Guard\") = 777\nReturn(0 - 2147483647)\nENDIF\n"));
        game.pack(copy.path);
    }
};

// What a line of the state must hold: the pair name=value on the line whose path is given (a bare name stands
// for the character of that name on the map played), or with no name, value anywhere in the state.
struct SumCheck {
    std::string path;
    std::string name;
    std::string value;
};

struct SumRow {
    const char* what;
    std::string lines;  // run as the new game's script at the head of pass 2
    std::string keys;   // an input script
    std::vector<SumCheck> checks;
};

constexpr std::uint32_t SumLinesPass = 2;
constexpr std::uint32_t SumCheckPass = 260;

// The largest sum of money, in ten-thousandths, and the largest amount.
const std::string FullPurse = "9223372036854770000";
const std::string LargestText = "2147483647";
const std::string Purse = "SET Main.Money = 922337203685477\n";
const std::string PurseFullText = "shows=\"Your purse can hold no more.\"";
// Ayla before the bandit (or his scout, further south) beyond the stream, the other out of the world, so that
// the one the sling, thrown once, fells is the only one to fall.
const std::string ByTheBandit =
    "Char(\"P0\").Position(\"woods\", 608, 208, 0, \"east\")\nSET Char(\"Bandit scout\").NonExistent = 1\n";
const std::string ByTheScout =
    "Char(\"P0\").Position(\"woods\", 608, 320, 0, \"east\")\nSET Char(\"Bandit\").NonExistent = 1\n";
const std::string SlingThrown = "10 key Left Ctrl down\n14 key Left Ctrl up\n";
const std::string ShopTexts =
    R"("Goods?", "More?", "Buy", "Sell", "Leave", "Buy what?", "How many? ", "Done.", "Sell what?", "How many? ", "Done.")";
// Return presses at each pass given.
std::string returnsAt(std::initializer_list<int> passes) {
    std::string keys;
    for (const int pass : passes) {
        keys += std::to_string(pass) + " key Return down\n" + std::to_string(pass + 2) + " key Return up\n";
    }
    return keys;
}

// The line of the path given, or of the character named so on the map the party plays.
std::string sumLineOf(const std::string& state, const std::string& path) {
    if (path.find('[') != std::string::npos) return path;
    const std::string map = digestValue(state, "player[0]", "mapIndex").value_or("0");
    return digestPathNamed(state, "map[" + map + "].character[", path).value_or("no " + path);
}

// The state at SumCheckPass after the row's lines and keys, and what went wrong: a box the program showed, a save
// refused, or one that does not load back as the game it was made from.
struct SumPlayed {
    std::string state;
    std::vector<std::string> faults;
};

SumPlayed playSum(HeldSumsDemo& demo, const SumRow& row) {
    SumPlayed played;
    RecordingMessageBoxes boxes;
    GameSession* session = nullptr;
    const std::filesystem::path file = demo.game.folder / "held.YSV";
    std::istringstream keys(row.keys);
    CallingPlatform platform(
        boxes, {.input = readInputScript(keys), .frames = SumCheckPass + 1}, [&](std::uint32_t pass, PlayedGame& game) {
            if (pass == SumLinesPass) {
                std::string lines = row.lines;
                for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 2)) {
                    lines.replace(at, 1, "\r\n");
                }
                if (!session->runScript(fromUtf8(lines))) played.faults.push_back("the lines did not run");
            }
            if (pass != SumCheckPass) return;
            played.state = game.describeState();
            try {
                game.save(file);
                const std::string stored = game.describeStoredState();
                const LoadResult back = session->load(file);
                if (back.number != 0) played.faults.push_back("the save does not load: " + toUtf8(back.description));
                if (game.describeStoredState() != stored) played.faults.push_back("the save loads as another game");
            } catch (const Error& e) {
                played.faults.push_back("the game does not save: " + toUtf8(e.description()));
            }
            game.requestQuit();
        });
    demo.game.playOn(platform, [&session](GameSession& running) { session = &running; });
    for (const MessageBoxRequest& box : boxes.shown) {
        played.faults.push_back("a box: " + toUtf8(box.caption) + ": " + toUtf8(box.text));
    }
    return played;
}

TEST(DemoQuantities, TheGamesOwnSumsAreHeldAtTheirBoundsAndTheGameSavesAndLoads) {
    const SumRow rows[] = {
        {"a bounty into a full purse",
         Purse + ByTheBandit + "SET Char(\"Bandit\").HP = 1\n",
         SlingThrown,
         {{"player[0]", "money", FullPurse}, {"Bandit", "stat[0].current", "0"}}},
        {"the village's coin picked up into a full purse",
         Purse + "Char(\"P0\").Position(\"village\", 736, 1152, 0, \"east\")\n",
         "10 key Right down\n40 key Right up\n",
         {{"player[0]", "money", FullPurse}, {"map[0].mapItem[2]", "respawnCounter", "2147483135"}}},  // taken
        {"a night at an inn whose price is below zero",
         Purse + "SET Char(\"P0\").HP = 9\nInn.Show(\"Rest?\", 0 - 214748, \"Stay\", \"Go\", \"Rested.\", \"Poor.\")\n",
         returnsAt({70}),
         {{"player[0]", "money", FullPurse}, {"P0", "stat[0].current", "30"}}},
        {"a stone bought at the lowest price: refused, the purse being unable to take what it pays",
         "SET Item(\"Stone\").Price = 0 - 922337203685477\nShop.Show(" + ShopTexts + ", \"False\", \"Stone\")\n",
         returnsAt({50, 100, 150}),
         {{"player[0]", "money", "250000"}, {"player[0]", "inventory", "1x2/0;4x12/0;"}, {"", "", PurseFullText}}},
        {"a stone the shop buys back for more than the largest sum: refused",
         "SET Item(\"Stone\").Price = 500000000000000\nShop.Show2(" + ShopTexts + ", 1, 2, \"False\", \"Stone\")\n",
         "50 key Down down\n52 key Down up\n" + returnsAt({80}) + "120 key Down down\n122 key Down up\n" +
             returnsAt({150}),
         {{"player[0]", "money", "250000"}, {"player[0]", "inventory", "1x2/0;4x12/0;"}, {"", "", PurseFullText}}},
        {"the largest experience and a kill",
         "SET Main.Member(0).Experience = 2147483647\n" + ByTheBandit + "SET Char(\"Bandit\").HP = 1\n",
         SlingThrown,
         {{"player[0].party[0]", "experience", LargestText}, {"Bandit", "stat[0].current", "0"}}},
        {"the lowest experience and a kill worth -1",
         "SET Main.Member(0).Experience = 0 - 2147483647\n" + ByTheScout + "SET Char(\"Bandit scout\").HP = 1\n",
         SlingThrown,
         {{"player[0].party[0]", "experience", "-" + LargestText}, {"Bandit scout", "stat[0].current", "0"}}},
        {"the largest statistic and a level gained by a kill",
         "SET Char(\"P1\").Stat(\"Power\") = 2147483647\nSET Main.Member(1).Experience = 30\n" + ByTheBandit +
             "SET Char(\"Bandit\").HP = 1\n",
         SlingThrown,
         {{"P1", "stat[1].maximum", LargestText}, {"player[0].party[1]", "level", "2"}}},
        {"a draught from the Items screen at the largest hit points",
         "SET Char(\"P0\").MaxHP = 2147483647\nSET Char(\"P0\").HP = 2147483647\n",
         "20 key Escape down\n22 key Escape up\n" + returnsAt({50, 80, 110}),
         {{"P0", "stat[0].current", LargestText}, {"player[0]", "inventory", "1x1/0;4x12/0;"}}},
        {"a jerkin put on from the Equipment screen at the largest guard",
         "Char(\"P0\").AddItem(\"Leather jerkin\", 1)\nSET Char(\"P0\").Stat(\"Guard\") = 2147483647\n",
         "20 key Escape down\n22 key Escape up\n40 key Down down\n42 key Down up\n" + returnsAt({70, 100}) +
             "130 key Down down\n132 key Down up\n" + returnsAt({160, 190}),
         {{"P0", "stat[2].maximum", LargestText}, {"P0", "equipment[1]", "5"}}},
        {"a hit the damage script turns into the largest heal",
         ByTheBandit + "SET Char(\"Bandit\").Stat(\"Guard\") = 777\n",
         SlingThrown,
         {{"Bandit", "stat[0].current", LargestText}}},
        {"a worn +2 taken off a guard at the lowest amount but 2",
         "Char(\"P0\").Equip(\"Body\", \"Leather jerkin\", 1)\n"
         "SET Char(\"P0\").CurrentStat(\"Guard\") = 0 - 2147483646\n"
         "Char(\"P0\").Unequip(\"Body\")\n",
         "",
         {{"P0", "stat[2].current", "-" + LargestText}, {"P0", "equipment[1]", "-1"}}},
    };
    HeldSumsDemo demo;
    for (const SumRow& row : rows) {
        SCOPED_TRACE(row.what);
        const SumPlayed played = playSum(demo, row);
        for (const std::string& fault : played.faults) ADD_FAILURE() << fault;
        if (played.state.empty()) {
            ADD_FAILURE() << "play ended early";
            continue;
        }
        for (const SumCheck& check : row.checks) {
            if (check.name.empty()) {
                EXPECT_NE(played.state.find(check.value), std::string::npos) << "the state holds no " << check.value;
                continue;
            }
            const std::string path = sumLineOf(played.state, check.path);
            EXPECT_EQ(digestValue(played.state, path, check.name), check.value) << path << ' ' << check.name;
        }
    }
}

}  // namespace
}  // namespace yeb::test
