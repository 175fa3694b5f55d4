/*
 * Checks the script members that walk, place, board and steer characters. The fixture puts Ann and
 * Bob on the cave map with a cart and a gun, and a bus on the town map, so that a test can tell
 * work on a character's own map from work across maps. Scripts act on this state, and the tests
 * then read the command queue, the wait records or the value a member gives back.
 */
#include <gtest/gtest.h>

#include "object_fixture.h"

namespace yeb::test {
namespace {

struct CharacterMovementTest : ObjectFixture {
    CharacterMovementTest() {
        // Red has index 0, the team a new character belongs to by default, so CharTeam("Red")
        // finds Ann and Bob without their team being set.
        state.teams = {{u"Red", {}}};
        for (const char16_t* name : {u"Ann", u"Bob"}) {
            Character& c = cave().characters.emplace_back();
            c.name = name;
            c.x = 20;
            c.y = 20;
            c.canMove = 1;
        }
        cave().vehicles.emplace_back().name = u"Cart";
        Turret& gun = cave().turrets.emplace_back();
        gun.name = u"Gun";
        gun.playerUsable = 1;
        town().vehicles.emplace_back().name = u"Bus";
    }
    Character& ann() { return cave().characters[0]; }
};

TEST_F(CharacterMovementTest, MoveFillsTheQueueFirstCommandOnTop) {
    // The old queue is longer than the new one, so leftovers would show. Commands are taken from
    // the top: 7 at index 1 runs before 19 at index 0.
    ann().commandQueue = {1, 2, 3, 4};
    ASSERT_EQ(run("Char(\"Ann\").Move(7, 19)"), "ok");
    EXPECT_EQ(ann().commandQueueTop, 1);
    EXPECT_EQ(ann().commandQueue, (std::vector<std::int32_t>{19, 7}));
    EXPECT_EQ(run("Char(\"Ann\").Move()"), "fault 9: Subscript out of range");
    // 4294967296 is 2 to the power 32, too large for a 32-bit command, and it faults instead of
    // wrapping to 0.
    EXPECT_EQ(run("Char(\"Ann\").Move(4294967296)"), "fault 6: Overflow");
}

TEST_F(CharacterMovementTest, GotoWalksOnItsMapAndPlacesOnAnother) {
    ASSERT_EQ(run("Char(\"Ann\").Goto(\"cave\", 70, 40, 0, \"down\")"), "ok");
    EXPECT_EQ(ann().x, 16.0f);  // snapped to the middle of its cell before walking
    // A top index of 1 or more means that at least one walking command lies above the facing,
    // which is therefore taken last.
    ASSERT_GE(ann().commandQueueTop, 1);
    EXPECT_EQ(ann().commandQueue.front(), (1 << (6 + 2)) + 2);  // the final facing lies under the path
    EXPECT_EQ(run("Char(\"Ann\").Goto(\"cave\", 70, 40, 0)"), "fault 9: Subscript out of range");

    // Coordinates go to the middle of their 32-unit cell: 64 lies in cell 2, giving 2 * 32 + 16 =
    // 80, and 32 in cell 1, giving 48. A top of -1 is an empty queue.
    ASSERT_EQ(run("Char(\"Bob\").Goto(\"town\", 64, 32, 0, \"up\")"), "ok");
    ASSERT_EQ(town().characters.size(), 1u);
    EXPECT_EQ(town().characters[0].x, 80.0f);
    EXPECT_EQ(town().characters[0].y, 48.0f);
    EXPECT_EQ(town().characters[0].commandQueueTop, -1);
}

TEST_F(CharacterMovementTest, WaitMoveFromTheNewGameScriptWatchesTheCharactersMap) {
    // The new game's script runs on no map; the waited character stands on map 1.
    ASSERT_EQ(run("Char(\"Bob\").WaitMove()"), "ok");
    ASSERT_EQ(runtime.waitRecords.size(), 1u);
    const WaitRecord& wait = runtime.waitRecords[0];
    EXPECT_EQ(wait.frame.map, -1);
    EXPECT_EQ(wait.waitCharacter, 1);
    EXPECT_EQ(waitedCharacterMap(wait), 1);

    WaitRecord saved = wait;  // as a saved game gives it back: the frame's map
    saved.waitCharacterMap = WaitOnFrameMap;
    EXPECT_EQ(waitedCharacterMap(saved), -1);
}

TEST_F(CharacterMovementTest, WaitMoveOnAListWaitsForTheFirstOnly) {
    ASSERT_EQ(run("SET CharTeam(\"Red\").Name = \"Guard\""), "ok");
    data.globalScripts[1] = compiled("CharTeam(\"Red\").WaitMove()\r\nSET CharTeam(\"Red\").Name = \"Done\"");
    engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1});
    ASSERT_EQ(runtime.waitRecords.size(), 1u);
    EXPECT_EQ(runtime.waitRecords[0].waitCharacter, 1);  // the team lists the highest index first
    EXPECT_EQ(cave().characters[1].name, u"Guard");      // the script waits before its next line
}

TEST_F(CharacterMovementTest, BoardingAndBehaviour) {
    // Rows run in order on one state. Switching AIEnable off also clears the AIState of 9 set
    // earlier, and 65539 must come back whole, although it does not fit in 16 bits.
    expectCases(*this,
                {
                    {"", "Char(\"Ann\").InVehicle", "String "},
                    {"SET Char(\"Ann\").InVehicle = \"cart\"", "Char(\"Ann\").InVehicle", "String Cart"},
                    {"SET Char(\"Ann\").InVehicle = \"\"", "Char(\"Ann\").InVehicle", "String "},
                    {"SET Char(\"Ann\").InVehicle = \"Bus\"", "", "fault -1: Vehicle \"Bus\" is not loaded."},
                    {"SET Char(\"Ann\").InTurret = \"Gun\"", "Char(\"Ann\").InTurret", "String Gun"},
                    {"SET Char(\"Ann\").InTurret = \"\"", "Char(\"Ann\").InTurret", "String "},
                    {"SET Char(\"Ann\").AIState = 9", "Char(\"Ann\").AIState", "Long 9"},
                    {"SET Char(\"Ann\").AutoMoveStyle = 65539", "Char(\"Ann\").AutoMoveStyle", "Long 65539"},
                    {"SET Char(\"Ann\").AIEnable = \"no\"", "Char(\"Ann\").AIEnable", "Integer 0"},
                    {"", "Char(\"Ann\").AIState", "Long 0"},
                    {"SET Char(\"Ann\").AIEnable = \"yes\"", "Char(\"Ann\").AIEnable", "Integer 1"},
                    {"SET Char(\"Ann\").AIEnable = \"perhaps\"", "", "fault -1: Boolean \"perhaps\" is invalid."},
                });
    EXPECT_EQ(cave().vehicles[0].driver, -1);
    EXPECT_EQ(ann().turretIndex, -1);
    EXPECT_EQ(ann().attackTarget, -1);
    EXPECT_EQ(ann().aiBehaviour, 0);
    ASSERT_EQ(run("Char(\"Ann\").Jump()"), "ok");
    // The comparison is exact, so the speed has to be held as a double; 1.68 rounded to float
    // would not be equal.
    EXPECT_EQ(ann().verticalSpeed, 1.68);
}

}  // namespace
}  // namespace yeb::test
