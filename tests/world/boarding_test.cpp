/*
 * Checks how characters get into vehicles and turrets and out of turrets again. The tests call
 * enterVehicle, enterTurret and exitTurret, then read both ends of each link: the vehicle's driver
 * or the turret's mannedBy, and the character's vehicleIndex or turretIndex. SetUp gives every
 * test one map with a vehicle, a turret and three characters, who form a party only where a test
 * adds one. The recorder's count of camera updates tells boardings that took effect from refused
 * ones.
 */
#include "world/boarding.h"

#include "world_testing.h"

namespace yeb::test {
namespace {

struct BoardingTest : WorldFixture {
    std::int32_t car = -1;
    std::int32_t gun = -1;
    std::int32_t a = -1, b = -1, c = -1;
    void SetUp() override {
        addMap(9, 9);
        car = addVehicle(0, addVehicleType(64, 32), 200.0f, 200.0f);
        gun = addTurret(0, makeRect(0, 0, 32, 32));
        a = addCharacter(0, 50.0f, 50.0f);
        b = addCharacter(0, 90.0f, 50.0f);
        c = addCharacter(0, 130.0f, 50.0f);
    }
    // The parameter hides the fixture's function of the same name, hence this->.
    std::int32_t vehicleOf(std::int32_t character) { return this->character(0, character).vehicleIndex; }
};

TEST_F(BoardingTest, ThePartyRidesWithItsDriver) {
    addParty(0, {a, b, c});
    state.maps[0].vehicles[0].hp = 0;  // a wreck is boarded like any other vehicle
    // The second member boards, which shows that the driver is the one who asked and not the first
    // in the party.
    enterVehicle(world, 0, b, car);
    EXPECT_EQ(state.maps[0].vehicles[0].driver, b);
    EXPECT_EQ(vehicleOf(a), car);
    EXPECT_EQ(vehicleOf(b), car);
    EXPECT_EQ(vehicleOf(c), car);
    EXPECT_EQ(recorder.cameraUpdates, 1);
}

TEST_F(BoardingTest, ACharacterOutsideAnyPartyBoardsAlone) {
    enterVehicle(world, 0, a, car);
    EXPECT_EQ(vehicleOf(a), car);
    EXPECT_EQ(vehicleOf(b), -1);
}

TEST_F(BoardingTest, RefusedBoardingsChangeNothing) {
    addParty(0, {a, b});
    enterVehicle(world, 0, a, car);
    // Kept after the boarding that succeeds, so the end of the test can show that the refused ones
    // added no update.
    const std::int32_t updates = recorder.cameraUpdates;
    enterVehicle(world, 0, b, car);  // taken, even by a party member
    enterVehicle(world, 0, c, car);
    character(0, c).turretIndex = gun;
    // This vehicle has no driver, so the two refusals below must come from the state of the
    // characters.
    const std::int32_t other = addVehicle(0, 0, 20.0f, 20.0f);
    enterVehicle(world, 0, c, other);  // manning a turret
    enterVehicle(world, 0, a, other);  // already in a vehicle
    EXPECT_EQ(state.maps[0].vehicles[other].driver, -1);
    EXPECT_EQ(state.maps[0].vehicles[car].driver, a);
    EXPECT_EQ(vehicleOf(c), -1);
    EXPECT_EQ(recorder.cameraUpdates, updates);
}

// A member manning a turret would be both gunner and rider; one out of play would ride invisibly.
TEST_F(BoardingTest, BoardingSkipsMembersManningATurretAndThoseOutOfPlay) {
    addParty(0, {a, b, c});
    enterTurret(world, 0, b, gun);
    character(0, c).nonExistent = 1;
    enterVehicle(world, 0, a, car);
    EXPECT_EQ(vehicleOf(a), car);
    EXPECT_EQ(vehicleOf(b), -1);
    EXPECT_EQ(character(0, b).turretIndex, gun);
    EXPECT_EQ(vehicleOf(c), -1);
}

TEST_F(BoardingTest, TurretsAreMannedOnlyWhenTheyLetACharacterIn) {
    // Only 1 lets a character in: a check for non-zero would accept 2, and a check of the low bit
    // would accept 255.
    for (const std::uint8_t usable : {0, 2, 255}) {
        state.maps[0].turrets[0].playerUsable = usable;
        enterTurret(world, 0, a, gun);
        EXPECT_EQ(state.maps[0].turrets[0].mannedBy, -1) << int{usable};
    }
    state.maps[0].turrets[0].playerUsable = 1;
    enterTurret(world, 0, a, gun);
    EXPECT_EQ(state.maps[0].turrets[0].mannedBy, a);
    EXPECT_EQ(character(0, a).turretIndex, gun);
    // One update after three refusals and one success.
    EXPECT_EQ(recorder.cameraUpdates, 1);
    enterTurret(world, 0, b, gun);
    EXPECT_EQ(state.maps[0].turrets[0].mannedBy, a);
}

TEST_F(BoardingTest, LeavingATurretFollowsWhicheverEndIsGiven) {
    enterTurret(world, 0, a, gun);
    exitTurret(world, 0, -1, -1);
    exitTurret(world, 0, b, gun);  // b mans nothing: the turret argument is ignored
    EXPECT_EQ(state.maps[0].turrets[0].mannedBy, a);
    // Given the turret alone, the gunner is found through mannedBy, and both ends are cleared.
    exitTurret(world, 0, -1, gun);
    EXPECT_EQ(state.maps[0].turrets[0].mannedBy, -1);
    EXPECT_EQ(character(0, a).turretIndex, -1);

    // Given the character, the turret it names is cleared without asking whom the turret names.
    character(0, b).turretIndex = gun;
    // The two ends now disagree on purpose: b names the turret, the turret names c.
    state.maps[0].turrets[0].mannedBy = c;
    exitTurret(world, 0, b, -1);
    EXPECT_EQ(state.maps[0].turrets[0].mannedBy, -1);
    EXPECT_EQ(character(0, b).turretIndex, -1);
    // The one update belongs to the boarding at the start; leaving adds none.
    EXPECT_EQ(recorder.cameraUpdates, 1);
}

}  // namespace
}  // namespace yeb::test
