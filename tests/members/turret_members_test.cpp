/*
 * Checks by small scripts how a turret's members are read and set, and that seating a character
 * keeps the turret's mannedBy and the character's turretIndex in step. The constructor fills the
 * cave so that Gun and Cannon are turrets 0 and 1, and Ann and Bob characters 0 and 1. The tests
 * read the outcome back by script or straight from these structures.
 */
#include <gtest/gtest.h>

#include "object_fixture.h"

namespace yeb::test {
namespace {

struct TurretMembersTest : ObjectFixture {
    TurretMembersTest() {
        state.teams = {{u"Red", {}}, {u"Blue", {}}};
        for (const char16_t* name : {u"Gun", u"Cannon"}) {
            Turret& turret = cave().turrets.emplace_back();
            turret.name = name;
            turret.playerUsable = 1;
        }
        for (const char16_t* name : {u"Ann", u"Bob"}) cave().characters.emplace_back().name = name;
    }
    Turret& gun() { return cave().turrets[0]; }
};

TEST_F(TurretMembersTest, Properties) {
    // The rows build on one another: after Green is refused, a row that runs no line shows that
    // Blue is still the team.
    expectCases(*this, {
                           {"SET Turret(\"Gun\").X = 12.7", "Turret(\"Gun\").X", "Long 13"},
                           {"SET Turret(\"Gun\").CanMove = \"off\"", "Turret(\"Gun\").CanMove", "Byte 0"},
                           {"SET Turret(\"Gun\").Direction = \"up\"", "Turret(\"Gun\").Direction", "Single -1.570796"},
                           {"SET Turret(\"Gun\").Direction = \"skyward\"", "",
                            "fault -1: Rotation/angle/direction \"skyward\" is invalid."},
                           {"SET Turret(\"Gun\").Team = \"  blue \"", "Turret(\"Gun\").Team", "String Blue"},
                           {"SET Turret(\"Gun\").Team = \"Green\"", "", "fault -1: Team \"Green\" does not exist."},
                           {"", "Turret(\"Gun\").Team", "String Blue"},
                           {"", "Turret(\"Gun\").Child", "String "},
                           {"", "Turret(\"Gun\").Rotation", "Empty"},
                       });
    // Written straight into the structure, past the setter, so that the read meets an index with
    // no team behind it.
    gun().team = -1;
    EXPECT_EQ(value("Turret(\"Gun\").Team"), "fault 9: Subscript out of range");
}

TEST_F(TurretMembersTest, AMovedTurretsRectangleFollowsIt) {
    // Its type puts the rectangle around it: it blocks, answers Action and is filed where it is drawn.
    data.turretTypes.emplace_back().rect = makeRect(-16, -8, 16, 24);
    gun().turretType = 0;
    ASSERT_EQ(run("SET Turret(\"Gun\").X = 100\r\nSET Turret(\"Gun\").Y = 50"), "ok");
    // The type's rectangle shifted by the position: -16 + 100 = 84, -8 + 50 = 42, 16 + 100 = 116,
    // 24 + 50 = 74.
    EXPECT_EQ(gun().rect, makeRect(84, 42, 116, 74));
    // With the type's right edge at 16, the sum would pass 2147483647.
    EXPECT_EQ(run("SET Turret(\"Gun\").X = 2147483640"), "fault 6: Overflow");
}

TEST_F(TurretMembersTest, Gunners) {
    ASSERT_EQ(run("SET Turret(\"Gun\").Child = \"Ann\""), "ok");
    // Both sides of the link hold an index, and -1 on either side means there is none.
    EXPECT_EQ(gun().mannedBy, 0);
    EXPECT_EQ(cave().characters[0].turretIndex, 0);
    EXPECT_EQ(value("Turret(\"Gun\").Child"), "String Ann");
    // A character already at a turret stays there: the set changes nothing and raises nothing.
    ASSERT_EQ(run("SET Turret(\"Cannon\").Child = \"Ann\""), "ok");
    EXPECT_EQ(cave().turrets[1].mannedBy, -1);
    EXPECT_EQ(cave().characters[0].turretIndex, 0);
    EXPECT_EQ(run("SET Turret(\"Cannon\").Child = \"Zed\""), "fault -1: Character \"Zed\" is not valid.");
    ASSERT_EQ(run("SET Turret(\"Cannon\").Child = \"\""), "ok");  // nobody to leave
    ASSERT_EQ(run("SET Turret(\"Gun\").Child = \"\""), "ok");
    EXPECT_EQ(gun().mannedBy, -1);
    EXPECT_EQ(cave().characters[0].turretIndex, -1);
    ASSERT_EQ(run("SET Turret(\"Gun\").Child = \"Bob\"\r\nTurret(\"Gun\").Exit()"), "ok");
    EXPECT_EQ(gun().mannedBy, -1);
    EXPECT_EQ(cave().characters[1].turretIndex, -1);
}

}  // namespace
}  // namespace yeb::test
