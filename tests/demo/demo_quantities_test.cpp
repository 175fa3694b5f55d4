// Numbers no frame could work with, as a game author writes them into one line of the demo's new game, are
// refused at that line and play goes on; what the world moves stays within its range. The walk tries every
// numeric input the program's member tables declare, the cases beside it are the ones players met.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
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
    const char* fault;  // the error the log tells of a refused line; null for a line taken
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

// The first whole number past the kind's bound, as a script writes it: no line can make NaN or an infinity (the
// operators and the math members refuse what would give one), so these are the numbers at the edge a line can
// reach. Huge is within no kind's range.
std::string justPast(Quantity kind) {
    return std::to_string(static_cast<std::int64_t>(std::floor(quantityBound(kind))) + 1);
}
const std::string Huge = "1E+300";

// The entries of the map's list of shots and effects in the digest.
int projectilesOn(const std::string& state, const std::string& map) {
    int count = 0;
    std::istringstream lines(state);
    for (std::string line; std::getline(lines, line);) count += line.starts_with(map + ".projectile[") ? 1 : 0;
    return count;
}

TEST(DemoQuantities, NumbersBeyondTheirKindAreRefusedAtTheLineAndPlayGoesOn) {
    const std::string effect = "Map(\"woods\").PlayEffect(\"Sling stone\", 300, 300, 0, 1, 1, 1, ";
    const std::string speed = justPast(Quantity::Speed), angle = justPast(Quantity::Angle);
    const std::string size = justPast(Quantity::Size), amount = justPast(Quantity::Amount);
    const Case cases[] = {
        {InTheWoods, "SET Vehicle(\"Hand cart\").Velocity = " + speed, "Overflow", "map[0].vehicle[", "Hand cart", "y"},
        {InTheWoods, "SET Vehicle(\"Hand cart\").Velocity = -" + speed, "Overflow", "map[0].vehicle[", "Hand cart",
         "y"},
        {InTheWoods, "Vehicle(\"Hand cart\").Position(\"woods\", 344, 120, " + angle + ")", "Overflow",
         "map[0].vehicle[", "Hand cart", "angle"},
        {InTheWoods, "Vehicle(\"Hand cart\").Position2(\"woods\", 344, 120, \"yes\", 0, " + Huge + ")", "Overflow",
         "map[0].vehicle[", "Hand cart", "angle"},
        {InTheWoods, "SET Vehicle(\"Hand cart\").Gas = " + amount, "Overflow", "map[0].vehicle[", "Hand cart", "gas"},
        {InTheWoods, "SET Turret(\"Crossbow post\").Direction = 1E+30", "Overflow", "map[0].turret[", "Crossbow post",
         "direction"},
        {InTheWoods, "SET Map(\"woods\").FogStart = " + size, "Overflow", "map[0]", "", "fogStart"},
        {InTheWoods, "SET Map(\"woods\").FogEnd = " + Huge, "Overflow", "map[0]", "", "fogEnd"},
        {InTheWoods, "Char(\"P0\").UseWeapon(" + angle + ")", "Overflow", "player[0]", "", "inventory"},
        {InTheWoods, "Char(\"P0\").UseItem(" + Huge + ")", "Overflow", "player[0]", "", "inventory"},
        {InTheWoods, effect + "2147483647, 0, 0, \"no\")", "Overflow", "game", "", "gameClockMs"},
        {InTheWoods, effect + "1E+30, 0, 0, \"no\")", "Overflow", "game", "", "gameClockMs"},
        {InTheWoods, effect + "0.1, " + Huge + ", 0, \"no\")", "Overflow", "game", "", "gameClockMs"},
        {NewGamePlacement, "SET Door(\"Gate west\").OpenAmount = " + amount, "Overflow", "map[0].door[", "Gate west",
         "openAmount"},
        {NewGamePlacement, "SET Door(\"Gate west\").OpenFuture = -" + amount, "Overflow", "map[0].door[", "Gate west",
         "openFuture"},
        {NewGamePlacement, "SET Screen.Angle = " + angle, "Overflow", "game", "", "cameraAngle"},
        {NewGamePlacement, "SET Main.Member(0).Experience = -2147483648", "Overflow", "player[0].party[0]", "",
         "experience"},
        // A text too large for any number is refused by the math members as by the operators.
        {NewGamePlacement, "SET Char(\"P0\").X = Math.PowerOf(\"1e999\", 0)", "Type mismatch", "map[0].character[",
         "P0", "x"},
        {NewGamePlacement, "SET Char(\"P0\").X = \"1e999\" ^ 0", "Type mismatch", "map[0].character[", "P0", "x"},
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
        if (c.fault == nullptr) continue;
        const LinePlayed& plain = &c.placement == &InTheWoods ? inTheWoods : inTheVillage;
        EXPECT_EQ(field, fieldOf(plain.run.snapshots[0].state, c));
        EXPECT_NE(played.errorLog.find(c.fault), std::string::npos) << "the script was not told:\n" << played.errorLog;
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
    const Case tank{InTheWoods,  "SET Vehicle(\"Hand cart\").MaxGas = 2147483647",
                    nullptr,     "map[0].vehicle[",
                    "Hand cart", "maxGas"};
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

// Money a script may give the party stops at the largest whole sum; a sale or a bounty adds to it up to the very
// end of what the party's purse holds, cents past that sum. The game saved then loads with the purse it had (its
// save, which reads its file back as a load does, was once refused, and so was every later one).
TEST(DemoQuantities, AGameSavedWithAFullPurseLoads) {
    const std::string state = loadedFromTheWoods([](GameState& state, std::int32_t) {
        ASSERT_FALSE(state.players.empty());
        state.players[0].money.scaled = std::numeric_limits<std::int64_t>::max();
    });
    EXPECT_EQ(digestValue(state, "player[0]", "money"), std::to_string(std::numeric_limits<std::int64_t>::max()));
}

}  // namespace
}  // namespace yeb::test
