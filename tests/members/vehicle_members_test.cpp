/*
 * Checks by small scripts how a vehicle's members are read and set: limits on gas and hit points,
 * key inputs, the extension, drivers and moves between maps. The constructor fills the cave so
 * that Cart and Tank are vehicles 0 and 1, and Ann and Bob characters 0 and 1. Scripts that the
 * world starts are recorded in worldScripts, from which hurtScripts counts the runs caused by
 * changes to hit points.
 */
#include <gtest/gtest.h>

#include "object_fixture.h"

namespace yeb::test {
namespace {

// Index of the system script whose runs hurtScripts counts.
constexpr std::int32_t VehicleHurt = 6;

struct VehicleMembersTest : ObjectFixture {
    VehicleMembersTest() {
        for (const char16_t* name : {u"Cart", u"Tank"}) {
            Vehicle& vehicle = cave().vehicles.emplace_back();
            vehicle.name = name;
            // The limits lie within easy reach of the tests: hit points of 500 must come down to
            // 300, and gas of 10 to 5.
            vehicle.hp = 80;
            vehicle.maxHp = 300;
            vehicle.maxGas = 5;
        }
        for (const char16_t* name : {u"Ann", u"Bob"}) cave().characters.emplace_back().name = name;
    }
    // Looked up at each call, since the vehicle list can grow when a vehicle is placed on the map.
    // It means slot 0, which is the cart only until the cart leaves the cave.
    Vehicle& cart() { return cave().vehicles[0]; }
    std::size_t hurtScripts() const {
        std::size_t count = 0;
        for (const ScriptRun& run : worldScripts)
            count += run.ownerKind == ScriptOwnerKind::system && run.ownerIndex == VehicleHurt;
        return count;
    }
};

TEST_F(VehicleMembersTest, Properties) {
    // The order of the rows matters. Gas of 10 is cut to the maximum of 5 and -1 is raised to 0;
    // then a maximum of -3 becomes 0, which is why the next row's 2 also ends at 0.
    expectCases(*this,
                {
                    {"SET Vehicle(\"Cart\").CanMove = \"on\"", "Vehicle(\"Cart\").CanMove", "Byte 1"},
                    {"SET Vehicle(\"Cart\").NonExistent = 1", "Vehicle(\"Cart\").NonExistent", "Byte 1"},
                    {"SET Vehicle(\"Cart\").Velocity = -0.25", "Vehicle(\"Cart\").Velocity", "Single -0.25"},
                    {"SET Vehicle(\"Cart\").Gas = 10", "Vehicle(\"Cart\").Gas", "Single 5"},
                    {"SET Vehicle(\"Cart\").Gas = -1", "Vehicle(\"Cart\").Gas", "Single 0"},
                    {"SET Vehicle(\"Cart\").MaxGas = -3", "Vehicle(\"Cart\").MaxGas", "Single 0"},
                    // Without a fuel tank nothing can be put in it.
                    {"SET Vehicle(\"Cart\").Gas = 2", "Vehicle(\"Cart\").Gas", "Single 0"},
                    {"SET Vehicle(\"Cart\").Direction = \"up\"", "Vehicle(\"Cart\").Direction", "Single -1.570796"},
                    {"SET Vehicle(\"Cart\").Direction = \"skyward\"", "",
                     "fault -1: Rotation/angle/direction \"skyward\" is invalid."},
                    {"", "Vehicle(\"Cart\").Map", "String cave"},
                    {"SET Vehicle(\"Cart\").Map = \"town\"", "", "fault -1: You cannot change the map this way."},
                    {"", "Vehicle(\"Cart\").Child", "String "},
                    {"", "Vehicle(\"Cart\").Wheels", "Empty"},
                });
    // None of the rows above set a position, and turning the cart does not count as a move.
    EXPECT_EQ(cart().movedByScript, 0);
    ASSERT_EQ(run("SET Vehicle(\"Cart\").X = 100"), "ok");
    EXPECT_EQ(cart().x, 100.0f);
    EXPECT_EQ(cart().movedByScript & 1, 1);  // the next frame runs its zone events
}

TEST_F(VehicleMembersTest, HitPointsGoThroughTheDamageRules) {
    // The hit points start at 80: 500 is cut to the maximum of 300, lowering the maximum to 50
    // pulls them down with it, and -20 stops at 0.
    expectCases(*this, {
                           {"SET Vehicle(\"Cart\").HP = 500", "Vehicle(\"Cart\").HP", "Long 300"},
                           {"SET Vehicle(\"Cart\").MaxHP = 50", "Vehicle(\"Cart\").HP", "Long 50"},
                           {"SET Vehicle(\"Cart\").HP = -20", "Vehicle(\"Cart\").HP", "Long 0"},
                       });
    // One run for each of the three sets, the change of the maximum included. The reads between
    // them added none.
    EXPECT_EQ(hurtScripts(), 3u);
    EXPECT_EQ(cart().wrecked, 1);
    // Reading calls nothing; a vehicle without a maximum keeps what it is given and raises nothing.
    worldScripts.clear();
    ASSERT_EQ(value("Vehicle(\"Tank\").HP"), "Long 80");
    // The maximum has to go first: with 300 still in force, -7 would be raised to 0 and the hurt
    // script would run.
    ASSERT_EQ(run("SET Vehicle(\"Tank\").MaxHP = 0\r\nSET Vehicle(\"Tank\").HP = -7"), "ok");
    EXPECT_EQ(cave().vehicles[1].hp, -7);
    EXPECT_EQ(hurtScripts(), 0u);
}

TEST_F(VehicleMembersTest, KeyInputs) {
    struct Case {
        const char* line;
        std::int16_t throttle, steer, climb;
    };
    // The cases run on the same cart, so the second still finds the climb of 1 that the first one
    // set. Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {"Vehicle(\"Cart\").ChangeKeyMove(1, -1, 1)", 1, -1, 1},
        {"Vehicle(\"Cart\").ChangeKeyMove(-1, 1)", -1, 1, 1},  // two arguments keep the climb
        {"Vehicle(\"Cart\").ChangeKeyMove(2.5)", 2, 0, 0},     // one clears steer and climb
        {"Vehicle(\"Cart\").ChangeKeyMove(3.5, 1, -1)", 4, 1, -1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(run(c.line), "ok") << c.line;
        EXPECT_EQ(cart().throttle, c.throttle) << c.line;
        EXPECT_EQ(cart().steer, c.steer) << c.line;
        EXPECT_EQ(cart().climb, c.climb) << c.line;
    }
    EXPECT_EQ(run("Vehicle(\"Cart\").ChangeKeyMove()"), "fault 9: Subscript out of range");
}

TEST_F(VehicleMembersTest, Extension) {
    // The argument tells whether the speed changes at once. With "false" only the switch is thrown
    // and the speed stays as it was, here 0 and, at the stop further down, 1.
    ASSERT_EQ(run("Vehicle(\"Cart\").ExtensionStart(\"false\")"), "ok");
    EXPECT_EQ(cart().extensionActive, 1);
    EXPECT_EQ(cart().extensionSpeed, 0.0);  // the renderer spins it up gradually
    ASSERT_EQ(run("Vehicle(\"Cart\").ExtensionStart(\"true\")"), "ok");
    EXPECT_EQ(cart().extensionSpeed, 1.0);
    ASSERT_EQ(run("Vehicle(\"Cart\").ExtensionStop(\"false\")"), "ok");
    EXPECT_EQ(cart().extensionActive, 0);
    EXPECT_EQ(cart().extensionSpeed, 1.0);
    ASSERT_EQ(run("Vehicle(\"Cart\").ExtensionStop(\"true\")"), "ok");
    EXPECT_EQ(cart().extensionSpeed, 0.0);
    // A missing argument ends the script before the switch is thrown.
    EXPECT_EQ(run("Vehicle(\"Cart\").ExtensionStart()"), "fault 9: Subscript out of range");
    // The stop before left the switch at 0, so a 1 here would mean that the refused call had still
    // thrown it.
    EXPECT_EQ(cart().extensionActive, 0);
}

TEST_F(VehicleMembersTest, Drivers) {
    ASSERT_EQ(run("SET Vehicle(\"Cart\").Child = \"Ann\""), "ok");
    // The seat is recorded on both sides, as the driver's index in the vehicle and the vehicle's
    // index in the character, and each way of leaving must clear both.
    EXPECT_EQ(cart().driver, 0);
    EXPECT_EQ(cave().characters[0].vehicleIndex, 0);
    EXPECT_EQ(value("Vehicle(\"Cart\").Child"), "String Ann");
    // A seated driver or a taken seat refuses the boarding quietly.
    ASSERT_EQ(run("SET Vehicle(\"Tank\").Child = \"Ann\"\r\nSET Vehicle(\"Cart\").Child = \"Bob\""), "ok");
    EXPECT_EQ(cave().vehicles[1].driver, -1);
    EXPECT_EQ(cart().driver, 0);
    EXPECT_EQ(cave().characters[1].vehicleIndex, -1);
    // Unlike a taken seat, an unknown name is an error.
    EXPECT_EQ(run("SET Vehicle(\"Tank\").Child = \"Zed\""), "fault -1: Character \"Zed\" is not valid.");
    ASSERT_EQ(run("SET Vehicle(\"Cart\").Child = \"\""), "ok");
    EXPECT_EQ(cart().driver, -1);
    EXPECT_EQ(cave().characters[0].vehicleIndex, -1);
    ASSERT_EQ(run("SET Vehicle(\"Cart\").Child = \"Bob\"\r\nVehicle(\"Cart\").Exit()"), "ok");
    EXPECT_EQ(cart().driver, -1);
    EXPECT_EQ(cave().characters[1].vehicleIndex, -1);
}

TEST_F(VehicleMembersTest, Placement) {
    ASSERT_EQ(run("Vehicle(\"Cart\").Position(\"cave\", 40, 50, 1.5)"), "ok");
    // Placing the cart on the map it is already on moves it in its slot and adds no second entry.
    EXPECT_EQ(cave().vehicles.size(), 2u);
    EXPECT_EQ(cart().x, 40.0f);
    EXPECT_EQ(cart().y, 50.0f);
    EXPECT_EQ(cart().angle, 1.5f);
    // The fourth argument decides whether the last two are used: with "false" the 9 and the 2 are
    // ignored, so z stays 0 and the angle 1.5; with "true" both are stored.
    ASSERT_EQ(run("Vehicle(\"Cart\").Position2(\"cave\", 60, 70, \"false\", 9, 2)"), "ok");
    EXPECT_EQ(cart().x, 60.0f);
    EXPECT_EQ(cart().z, 0.0f);
    EXPECT_EQ(cart().angle, 1.5f);
    ASSERT_EQ(run("Vehicle(\"Cart\").Position2(\"cave\", 60, 70, \"true\", 9, 2)"), "ok");
    EXPECT_EQ(cart().z, 9.0f);
    EXPECT_EQ(cart().angle, 2.0f);
    // A refused placement, by a missing argument or an unknown map, leaves the vehicle where it was.
    EXPECT_EQ(run("Vehicle(\"Cart\").Position(\"cave\", 1, 2)"), "fault 9: Subscript out of range");
    EXPECT_EQ(run("Vehicle(\"Cart\").Position(\"moon\", 1, 2, 0)"), "fault -1: Map file \"moon.ymp\" cannot be found.");
    EXPECT_EQ(cart().x, 60.0f);

    ASSERT_EQ(run("SET Vehicle(\"Tank\").Child = \"Bob\"\r\nVehicle(\"Tank\").Position(\"town\", 5, 6, 0)"), "ok");
    EXPECT_EQ(cave().vehicles[1].name, u"");  // the old slot is retired: that reference names nothing now
    ASSERT_EQ(town().vehicles.size(), 1u);
    EXPECT_EQ(town().vehicles[0].name, u"Tank");
    EXPECT_EQ(town().vehicles[0].x, 5.0f);
    // The driver link survives the change of map, although the tank now sits in another list at
    // another index.
    EXPECT_EQ(value("Vehicle(\"Tank\").Child"), "String Bob");
    EXPECT_EQ(value("Vehicle(\"Tank\").Map"), "String town");
}

// The slot the cart left in the cave, named by a script and emptied again, is a vehicle of its own from then on:
// the cart coming back takes a slot of its own, not that one.
TEST_F(VehicleMembersTest, ASlotTheCartLeftThatAScriptNamedIsNotTakenOnItsReturn) {
    ASSERT_EQ(run("Vehicle(\"Cart\").Position(\"town\", 8, 9, 0)"), "ok");
    // An empty name finds the slot the cart has just left. Naming it and clearing the name again
    // leaves it looking as before, yet it may no longer be reused.
    ASSERT_EQ(run("SET Vehicle(\"\").Name = \"Wreck\"\r\nSET Vehicle(\"Wreck\").Name = \"\""), "ok");
    ASSERT_EQ(run("Vehicle(\"Cart\").Position(\"cave\", 20, 20, 0)"), "ok");
    // Slot 0 is the emptied one, slot 1 the tank and slot 2 the returned cart; reusing slot 0
    // would have left two.
    ASSERT_EQ(cave().vehicles.size(), 3u);
    EXPECT_EQ(cave().vehicles[0].name, u"");
    EXPECT_EQ(cave().vehicles[2].name, u"Cart");
}

}  // namespace
}  // namespace yeb::test
