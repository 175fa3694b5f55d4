/*
 * Checks how a party gets out of a vehicle: which side is chosen, what state the occupants and the
 * vehicle are left in, and what happens when no side is free. SetUp boards the driver, and the
 * rider of the same party rides along, so most results are read from both. exitVehicle takes
 * either an occupant or a vehicle, with -1 for the other, and its last argument puts everyone at
 * the vehicle's own position instead of a side. Fixed obstacles, the type's exitSides bits and the
 * vehicle's height steer the choice.
 */
#include "world/vehicle_exit.h"

#include <cstdint>
#include <limits>

#include "data/quantities.h"
#include "world/boarding.h"
#include "world/character_steps.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

// The worked example: a vehicle at (100, 100) heading east, 56 long and 60 wide, whose exits snap to
// left (112, 48), right (112, 144), back (48, 112) and front (144, 112).
struct VehicleExitTest : WorldFixture {
    std::int32_t type = -1;
    std::int32_t car = -1;
    std::int32_t driver = -1;
    std::int32_t rider = -1;
    std::int32_t player = -1;
    void SetUp() override {
        addMap(9, 9);
        type = addVehicleType(56, 60);
        // Bits as the tests below show them: 1 left, 4 right, 2 front, which leaves 8 for the
        // back; 16 is the drop exit. Their values do not follow the order in which the sides are
        // tried.
        data.vehicleTypes[0].exitSides = 1 | 2 | 4 | 8;
        car = addVehicle(0, type, 100.0f, 100.0f);
        driver = addCharacter(0, 250.0f, 250.0f);
        rider = addCharacter(0, 280.0f, 250.0f);
        player = addParty(0, {driver, rider});
        enterVehicle(world, 0, driver, car);
        // Reset after boarding, so the tests count only the updates made while getting out.
        recorder.cameraUpdates = 0;
    }
    // Looked up on each call, because adding a vehicle can move the vector's storage and leave an
    // older reference dangling.
    Vehicle& vehicle() { return state.maps[0].vehicles[static_cast<std::size_t>(car)]; }
    std::pair<float, float> where(std::int32_t c) { return {character(0, c).x, character(0, c).y}; }
};

TEST_F(VehicleExitTest, SidesAreTriedLeftRightBackFrontEachAtItsCellCentre) {
    const std::pair<float, float> exits[] = {{112.0f, 48.0f}, {112.0f, 144.0f}, {48.0f, 112.0f}, {144.0f, 112.0f}};
    for (const auto& exit : exits) {
        // Boards again from the last exit; in the first round the driver is already aboard from
        // SetUp.
        enterVehicle(world, 0, driver, car);
        exitVehicle(world, 0, -1, car, false);
        EXPECT_EQ(where(driver), exit);
        EXPECT_EQ(where(rider), exit);
        // The next test finds this side taken by something fixed.
        const auto [x, y] = exit;
        addScenery(0, makeRect(static_cast<std::int32_t>(x) - 4, static_cast<std::int32_t>(y) - 4,
                               static_cast<std::int32_t>(x) + 4, static_cast<std::int32_t>(y) + 4));
    }
}

TEST_F(VehicleExitTest, OccupantsFaceSouthOnTheirFloorAtTheVehiclesHeight) {
    vehicle().z = 20.0f;
    vehicle().steer = 1;
    vehicle().throttle = -1;
    vehicle().velocity = 0.5f;
    // Names the driver and no vehicle; the vehicle is found through the occupant.
    exitVehicle(world, 0, driver, -1, false);
    for (const std::int32_t c : {driver, rider}) {
        EXPECT_EQ(character(0, c).vehicleIndex, -1);
        EXPECT_EQ(character(0, c).direction, 6);
        EXPECT_EQ(character(0, c).z, 20.0f);
        EXPECT_EQ(character(0, c).collisionBox, characterBox(112.0f, 48.0f));
        EXPECT_EQ(character(0, c).floorHeight, 0.0f);
        // Getting out by a side leaves the state at 0 even though z is 20 and the floor 0.
        EXPECT_EQ(character(0, c).state, 0);
    }
    EXPECT_EQ(vehicle().driver, -1);
    EXPECT_EQ(vehicle().steer, 0);
    EXPECT_EQ(vehicle().throttle, 0);
    // The controls are released but the speed is kept, so an abandoned vehicle is not stopped by
    // the exit itself.
    EXPECT_EQ(vehicle().velocity, 0.5f);
    EXPECT_EQ(state.players[0].actionLatch, -1);
    EXPECT_EQ(recorder.cameraUpdates, 1);
}

TEST_F(VehicleExitTest, OnlyAnotherVehicleAcrossTheWayRefusesASideNotACharacter) {
    data.vehicleTypes[0].exitSides = 1 | 4;
    addCharacter(0, 112.0f, 48.0f);
    // The small vehicle covers (108, 76) to (116, 84), between the car and the exit point (112,
    // 48), so the way is tested and not just the place to stand. Its type gets index 1 and leaves
    // the car's type 0 alone.
    addVehicle(0, addVehicleType(8, 8), 112.0f, 80.0f);  // on the way to the left exit
    exitVehicle(world, 0, driver, -1, false);
    EXPECT_EQ(where(driver), (std::pair{112.0f, 144.0f}));
}

TEST_F(VehicleExitTest, NoFreeSideSpeaksOnceAndChangesNothingButTheLatch) {
    // The drop exit is the only bit set and the vehicle is at height 0, where it offers no way
    // out; the drop test further down uses it at height 40.
    data.vehicleTypes[0].exitSides = 16;
    vehicle().steer = 1;
    vehicle().throttle = 1;
    exitVehicle(world, 0, -1, car, false);
    EXPECT_EQ(recorder.spoken, std::vector<std::u16string>{u"There's no way I can get out!"});
    EXPECT_EQ(character(0, driver).vehicleIndex, car);
    EXPECT_EQ(character(0, rider).vehicleIndex, car);
    EXPECT_EQ(vehicle().driver, driver);
    EXPECT_EQ(vehicle().steer, 1);
    EXPECT_EQ(vehicle().throttle, 1);
    EXPECT_EQ(state.players[0].actionLatch, -1);
    EXPECT_EQ(recorder.cameraUpdates, 0);

    // The screen says it every time, voice or none.
    recorder.voice = false;
    exitVehicle(world, 0, -1, car, false);
    EXPECT_EQ(recorder.spoken.size(), 1u);
    EXPECT_EQ(recorder.messages, std::vector<std::u16string>(2, u"There's no way I can get out!"));

    exitVehicle(world, 0, -1, car, true);  // at the vehicle never fails
    EXPECT_EQ(where(driver), (std::pair{100.0f, 100.0f}));
}

// A type's file may make a vehicle as wide as 32 bits reach: at the world's edge its front exit lies past the
// bound, where nothing may stand, so it is no way out rather than the end of the game.
TEST_F(VehicleExitTest, ASideBeyondTheWorldsEdgeIsNoWayOut) {
    data.vehicleTypes[0].width = std::numeric_limits<std::int32_t>::max();
    // Front only, so no other side can take the occupants and hide the result.
    data.vehicleTypes[0].exitSides = 2;
    vehicle().x = FarthestPosition;
    ASSERT_NO_THROW(exitVehicle(world, 0, driver, -1, false));
    EXPECT_EQ(character(0, driver).vehicleIndex, car);
    EXPECT_EQ(recorder.messages, std::vector<std::u16string>{u"There's no way I can get out!"});
}

TEST_F(VehicleExitTest, AnUntypedVehicleLetsOutAtItsExactPosition) {
    vehicle().vehicleType = -1;
    // A position off the whole pixel shows that nothing is snapped: the cell centre would be 112.
    vehicle().x = 101.3f;
    exitVehicle(world, 0, -1, car, false);
    EXPECT_EQ(where(rider), (std::pair{101.3f, 100.0f}));
}

TEST_F(VehicleExitTest, ARiderGetsEveryoneOutButNotThoseInAnotherVehicle) {
    const std::int32_t third = addCharacter(0, 20.0f, 20.0f);
    state.players[0].party.push_back(PartyMember{});
    state.players[0].party.back().character = third;
    // Any index other than the car's will do: the party loop must pass over this member even
    // though it belongs to the same player.
    character(0, third).vehicleIndex = 5;
    exitVehicle(world, 0, rider, -1, false);
    EXPECT_EQ(vehicle().driver, -1);
    EXPECT_EQ(character(0, driver).vehicleIndex, -1);
    EXPECT_EQ(character(0, third).vehicleIndex, 5);
    EXPECT_EQ(recorder.cameraUpdates, 0) << "the rider is not the controlled member";
}

TEST_F(VehicleExitTest, AWreckLetsOccupantsFallSlowlyUnlessTheyFloat) {
    vehicle().hp = 0;
    // State 2 has to survive the exit, while the driver's 0 turns into 1.
    character(0, rider).state = 2;
    exitVehicle(world, 0, driver, -1, true);
    EXPECT_EQ(character(0, driver).state, 1);
    EXPECT_EQ(character(0, rider).state, 2);

    enterVehicle(world, 0, driver, car);
    // The first exit left 1 here; starting from 0 lets the last check show that this exit does not
    // set it again.
    character(0, driver).state = 0;
    // The second way to float: a flag on the body piece rather than the character's state. It
    // belongs to the piece, so it holds for whoever wears that piece.
    data.characterPieces[0][static_cast<std::size_t>(character(0, driver).pieces[0])].bodyFlags = 2;
    exitVehicle(world, 0, driver, -1, false);
    EXPECT_EQ(character(0, driver).state, 0);
}

// A drop exit used to keep the floor and boxes of the side exit, 96 pixels or more from the occupant.
TEST_F(VehicleExitTest, DropExitFloorsAtTheLandingPoint) {
    vehicle().z = 40.0f;
    // The left exit is open as well, yet at height 40 the drop exit wins. The landing point (100,
    // 4) is 96 pixels north of the vehicle and is not moved to a cell centre.
    data.vehicleTypes[0].exitSides = 1 | 16;
    state.maps[0].cornerHeights.at(3, 0) = 8.0f;  // ground near (100, 4), not near the left exit
    exitVehicle(world, 0, driver, -1, false);
    for (const std::int32_t c : {driver, rider}) {
        EXPECT_EQ(where(c), (std::pair{100.0f, 4.0f}));
        EXPECT_EQ(character(0, c).z, 40.0f);
        // The float nearest to 0.16, written out as a double so that the comparison is exact.
        EXPECT_EQ(character(0, c).verticalSpeed, 0.1599999964237213);
        EXPECT_EQ(character(0, c).state, 1);
        EXPECT_EQ(character(0, c).collisionBox, characterBox(100.0f, 4.0f));
        EXPECT_GT(character(0, c).floorHeight, 0.0f);
    }

    // Without the drop bit the same height gives a plain side exit: z stays 40 and no fall begins.
    data.vehicleTypes[0].exitSides = 1;
    enterVehicle(world, 0, driver, car);
    character(0, driver).state = 0;
    exitVehicle(world, 0, driver, -1, false);
    EXPECT_EQ(where(driver), (std::pair{112.0f, 48.0f}));
    EXPECT_EQ(character(0, driver).z, 40.0f);
    EXPECT_EQ(character(0, driver).state, 0);
}

TEST_F(VehicleExitTest, NothingHappensWithoutAVehicleOrADriver) {
    exitVehicle(world, 0, -1, -1, false);
    vehicle().driver = -1;
    exitVehicle(world, 0, -1, car, false);
    EXPECT_EQ(character(0, driver).vehicleIndex, car);
    // Unlike a refused exit, which sets the latch to -1, a call with no driver leaves the press
    // unused.
    EXPECT_EQ(state.players[0].actionLatch, 0);
}

}  // namespace
}  // namespace yeb::test
