// Every setter checks and converts all it is given before it stores anything: a refused value leaves the game
// as it was, down to the last field of its digest. An assignment to a member the kind does not have is refused
// in the same way, and a door's opening is held to the ways its style opens.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/game_state_digest.h"
#include "object_fixture.h"
#include "world/doors.h"

namespace yeb::test {
namespace {

struct SetterChecksTest : ObjectFixture {
    SetterChecksTest() {
        for (const char16_t* name : {u"HP", u"MP"}) data.statDefinitions.emplace_back().name = name;
        data.itemTypes.emplace_back().name = u"Key";
        data.dynamicObjectTypes.emplace_back().name = u"Spark";
        Character& ann = cave().characters.emplace_back();
        ann.name = u"Ann";
        ann.x = 48;
        ann.y = 48;
        ann.stats = {{100, 40}, {50, 50}};
        Vehicle& cart = cave().vehicles.emplace_back();
        cart.name = u"Cart";
        cart.x = 40;
        cart.hp = 80;
        cart.maxHp = 300;
        Zone& pond = cave().zones.emplace_back();
        pond.name = u"Pond";
        pond.rect = makeRect(0, 0, 10, 10);
        Door& slider = cave().doors.emplace_back();
        slider.name = u"Slider";
        slider.openStyle = static_cast<std::uint8_t>(DoorOpenStyle::SqueezeLeft);
        cave().lights.emplace_back().name = u"Lamp";
        cave().turrets.emplace_back().name = u"Gun";
        // A type whose rectangle reaches far to the right and down: within the world's bound on positions, a turret
        // of it still has no 32-bit rectangle once it stands far enough out.
        data.turretTypes.emplace_back().rect = makeRect(0, 0, 1 << 30, 1 << 30);
        Turret& cannon = cave().turrets.emplace_back();
        cannon.name = u"Cannon";
        cannon.turretType = 0;
        cave().dynamicObjects.emplace_back().name = u"Flag";
        cave().spawns.emplace_back().name = u"Nest";
        state.maps[addMap(u"hud")].fields.emplace_back().name = u"Score";
    }
    // The game's digest, without the script each case runs in: the fixture puts it in system script 1.
    std::string digest() {
        const Script running = std::exchange(data.globalScripts[1], Script{});
        std::string text = describeGameState(data, state, view);
        data.globalScripts[1] = running;
        return text;
    }
};

TEST_F(SetterChecksTest, ARefusedValueLeavesTheGameAsItWas) {
    constexpr const char* Overflow = "fault 6: Overflow";
    constexpr const char* Invalid = "fault 5: Invalid procedure call or argument";
    const struct {
        const char* line;
        const char* fault;
    } cases[] = {
        // Positions beyond what the world's arithmetic bears, on every kind and by every setter that places.
        {"SET Char(\"Ann\").X = 2147483647", Overflow},
        {"SET Char(\"Ann\").Y = -2147483648", Overflow},
        {"SET Char(\"Ann\").Z = 10 ^ 30", Overflow},
        {"SET Char(\"Ann\").X = 1E+30", Overflow},
        {"Char(\"Ann\").Position(\"cave\", 2147483647, 0, 0, \"down\")", Overflow},
        {"Char(\"Ann\").Position2(\"cave\", 0, 0, \"yes\", 10 ^ 30, \"down\")", Overflow},
        {"Char(\"Ann\").Goto(\"town\", 0, -2147483648, 0, \"down\")", Overflow},
        {"Vehicle(\"Cart\").Position(\"cave\", 2147483647, 0, 0)", Overflow},
        {"Vehicle(\"Cart\").Position2(\"cave\", 0, 10 ^ 30, \"no\")", Overflow},
        {"SET Vehicle(\"Cart\").X = 10 ^ 30", Overflow},
        {"Zone(\"Pond\").Position(0, 0, 10 ^ 30, 10 ^ 30)", Overflow},
        {"Light(\"Lamp\").Position(\"cave\", 0, 10 ^ 30, 0)", Overflow},
        {"Field(\"Score\").Position(1, 2, 2147483647)", Overflow},
        {"Object(\"Flag\").Position(1, 10 ^ 30, 2)", Overflow},
        {"SET Turret(\"Gun\").X = 2147483647", Overflow},
        // A position within the bound at which the turret's rectangle would leave 32 bits, on either axis.
        {"SET Turret(\"Cannon\").X = 1073741824", Overflow},
        {"SET Turret(\"Cannon\").Y = 1073741824", Overflow},
        {"SET Door(\"Slider\").Y = -2147483648", Overflow},
        {"SET Spawn(\"Nest\").Z = 10 ^ 30", Overflow},
        {"Map(\"cave\").AddExplosion(10 ^ 30, 0, 64, 1)", Overflow},
        {"Map(\"cave\").PlayEffect(\"Spark\", 0, 0, 10 ^ 30, 1, 1, 1, 0, 0, 0, \"no\")", Overflow},
        // A later argument refused, or a map that is none: nothing of the call is stored.
        {"Char(\"Ann\").Position(\"cave\", 1, 2, 3, \"sideways\")", "fault -1: Direction \"sideways\" is invalid."},
        {"Vehicle(\"Cart\").Position(\"nowhere\", 1, 2, 0)", "fault -1: Map file \"nowhere.ymp\" cannot be found."},
        {"Zone(\"Pond\").Position(5, 0, 4, 10)",
         "fault -1: Zone \"Pond\" cannot have its right edge left of its left edge or its bottom edge above its top "
         "edge."},
        {"Zone(\"Pond\").Position(0, 5, 10, 4)",
         "fault -1: Zone \"Pond\" cannot have its right edge left of its left edge or its bottom edge above its top "
         "edge."},
        {"Vehicle(\"Cart\").ChangeKeyMove(1, 40000)", Overflow},
        // Maxima that nothing could be held to.
        {"SET Char(\"Ann\").MaxHP = -5", Invalid},
        {"SET Char(\"Ann\").Stat(\"MP\") = -1", Invalid},
        {"SET Vehicle(\"Cart\").MaxHP = -5", Invalid},
        // Members the kind does not have.
        {"SET Char(\"Ann\").Nonsense = 1", "fault -1: Member \"Nonsense\" does not exist."},
        {"SET Zone(\"Pond\").X = 1", "fault -1: Member \"X\" does not exist."},
        {"SET Light(\"Lamp\").X = 1", "fault -1: Member \"X\" does not exist."},
        {"SET Field(\"Score\").Color = 1", "fault -1: Member \"Color\" does not exist."},
        {"SET Item(\"Key\").Weight = 1", "fault -1: Member \"Weight\" does not exist."},
        {"SET Spawn(\"Nest\").Name = \"Hole\"", "fault -1: Member \"Name\" does not exist."},
        {"SET Turret(\"Gun\").Speed = 1", "fault -1: Member \"Speed\" does not exist."},
    };
    for (const auto& c : cases) {
        const std::string before = digest();
        EXPECT_EQ(run(c.line), c.fault) << c.line;
        EXPECT_EQ(digest(), before) << c.line;
    }
    // A read of a member the kind does not have stays Empty, and the bound itself is a valid position.
    EXPECT_EQ(value("Zone(\"Pond\").X"), "Empty");
    ASSERT_EQ(run("SET Char(\"Ann\").X = 1073741824"), "ok");
    EXPECT_EQ(value("Char(\"Ann\").X"), "Single 1.073742E+09");
    // The turret moves, whole pixel for whole pixel, wherever its rectangle still fits.
    ASSERT_EQ(run("SET Turret(\"Cannon\").X = 1073741823\r\nSET Turret(\"Cannon\").Y = 16777217"), "ok");
    EXPECT_EQ(value("Turret(\"Cannon\").X"), "Long 1073741823");
    EXPECT_EQ(cave().turrets[1].rect, makeRect(1073741823, 16777217, 2147483647, 1090519041));
}

// A door whose leaf moves sideways opens one way only: an opening the other way would stretch its rectangle
// past its frame, so it is held at closed, by every member that sets one.
TEST_F(SetterChecksTest, ASidewaysDoorOpensOneWayOnly) {
    Door& slider = cave().doors[0];
    Rect closed;
    computeDoorRect(slider, 0.0f, closed);
    expectCases(*this, {
                           {"SET Door(\"Slider\").OpenAmount = -5", "Door(\"Slider\").OpenAmount", "Single 0"},
                           {"SET Door(\"Slider\").OpenFuture = -1", "Door(\"Slider\").OpenFuture", "Single 0"},
                           {"SET Door(\"Slider\").OpenAmount = 5", "Door(\"Slider\").OpenAmount", "Single 1"},
                       });
    slider.openStyle = static_cast<std::uint8_t>(DoorOpenStyle::RotateLeft);
    ASSERT_EQ(run("SET Door(\"Slider\").OpenAmount = -1\r\nSET Door(\"Slider\").OpenFuture = -1"), "ok");
    ASSERT_EQ(run("SET Door(\"Slider\").OpenStyle = \"slide right\""), "ok");
    EXPECT_EQ(slider.openAmount, 0.0f);
    EXPECT_EQ(slider.openFuture, 0.0f);
    EXPECT_EQ(slider.rect, closed);
}

}  // namespace
}  // namespace yeb::test
