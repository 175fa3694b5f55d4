/*
 * Runs short scripts against one door and one zone of the cave map and checks how their members
 * are read, converted, clamped and refused. The rows given to expectCases hold a script, an
 * expression to read after it and the expected text, which is the script's own fault where the
 * expression is empty. Rows of one test share the map, so a rename or a new value holds for the
 * rows below it. Tests on position, opening and style compare the door's stored rectangle with one
 * freshly made by computeDoorRect.
 */
#include <gtest/gtest.h>

#include "object_fixture.h"
#include "world/doors.h"

namespace yeb::test {
namespace {

struct DoorZoneMembersTest : ObjectFixture {
    DoorZoneMembersTest() {
        Door& gate = cave().doors.emplace_back();
        gate.name = u"Gate";
        gate.x = 32;
        gate.y = 32;
        gate.openStyle = 1;
        Zone& well = cave().zones.emplace_back();
        well.name = u"Well";
        well.rect = makeRect(0, 0, 10, 10);
    }
    Door& gate() { return cave().doors[0]; }
};

TEST_F(DoorZoneMembersTest, SharedDoorProperties) {
    // The order of rows matters: once Name is set to 42, the door is found only as Door("42")
    // until the last row renames it. Color is a signed 32-bit value, so -1 is stored while
    // 4294967295 overflows. Member names are matched by letter case, and an unknown one faults on
    // assignment but reads as Empty.
    expectCases(*this, {
                           {"SET Door(\"Gate\").NoDraw = \"yes\"", "Door(\"Gate\").NoDraw", "Byte 1"},
                           {"SET Door(\"Gate\").Face = \"maybe\"", "", "fault -1: Boolean \"maybe\" is invalid."},
                           {"", "Door(\"Gate\").Face", "Byte 0"},
                           {"SET Door(\"Gate\").Shadow = 7", "Door(\"Gate\").Shadow", "Byte 1"},
                           {"SET Door(\"Gate\").Color = -1", "Door(\"Gate\").Color", "Long -1"},
                           {"SET Door(\"Gate\").Color = 4294967295", "", "fault 6: Overflow"},
                           {"SET Door(\"Gate\").Specular = 2.5", "Door(\"Gate\").Specular", "Long 2"},
                           {"SET Door(\"Gate\").ShadowColor = 9", "Door(\"Gate\").ShadowColor", "Long 9"},
                           {"SET Door(\"Gate\").Z = 12.7", "Door(\"Gate\").Z", "Single 12.7"},
                           {"SET Door(\"Gate\").Name = 42", "Door(\"42\").Name", "String 42"},
                           {"SET Door(\"42\").name = \"Back\"", "", "fault -1: Member \"name\" does not exist."},
                           {"", "Door(\"42\").name", "Empty"},
                           {"SET Door(\"42\").Name = \"Gate\"", "Door(\"Gate\").Unknown", "Empty"},
                       });
}

TEST_F(DoorZoneMembersTest, OpeningIsClampedAndRenewsTheRect) {
    struct Case {
        const char* line;
        float opening;
        float future;
    };
    for (const Case& c : {Case{"SET Door(\"Gate\").OpenAmount = 2", 1.0f, 0.0f},
                          Case{"SET Door(\"Gate\").OpenAmount = -7", -1.0f, 0.0f},
                          Case{"SET Door(\"Gate\").OpenAmount = 0.25", 0.25f, 0.0f}}) {
        // Clearing the rectangle first means a match below can only come from the assignment
        // having computed it anew.
        gate().rect = {};
        ASSERT_EQ(run(c.line), "ok") << c.line;
        EXPECT_EQ(gate().openAmount, c.opening) << c.line;
        EXPECT_EQ(gate().openFuture, c.future) << c.line;  // the door swings back to its target by itself
        Rect expected;
        // The expected rectangle uses the clamped opening, so -7 must give the same leaf as -1.
        computeDoorRect(gate(), c.opening, expected);
        EXPECT_EQ(gate().rect, expected) << c.line;
    }
    EXPECT_TRUE(worldScripts.empty());  // no door event runs
}

TEST_F(DoorZoneMembersTest, AMovedDoorsRectangleFollowsIt) {
    // Half open, so a move that computed the rectangle for a shut door would not match.
    gate().openAmount = 0.5f;
    ASSERT_EQ(run("SET Door(\"Gate\").X = 320\r\nSET Door(\"Gate\").Y = 96"), "ok");
    Rect expected;
    computeDoorRect(gate(), 0.5f, expected);
    EXPECT_EQ(gate().rect, expected);
    // The same function makes both rectangles above, so this bound checks separately that the leaf
    // left the old hinge at x 32 for the new one at 320.
    EXPECT_GE(expected.left, 300);  // the leaf at its opening from the new hinge
}

TEST_F(DoorZoneMembersTest, StyleTargetAndColumn) {
    gate().openAmount = 0.5f;
    gate().openFuture = 0.5f;
    // TileX must fit a byte before it is clamped: 9 fits and is held at 7, while 300 overflows.
    // The opening still reads 0.5 after two style changes, so going from one opening style to
    // another does not move the door.
    expectCases(*this,
                {
                    {"SET Door(\"Gate\").OpenStyle = \"slide up\"", "Door(\"Gate\").OpenStyle", "Byte 16"},
                    {"SET Door(\"Gate\").OpenStyle = \"18\"", "Door(\"Gate\").OpenStyle", "Byte 18"},
                    {"SET Door(\"Gate\").OpenStyle = \"ajar\"", "", "fault -1: Door open style \"ajar\" is invalid."},
                    {"", "Door(\"Gate\").OpenAmount", "Single 0.5"},
                    {"SET Door(\"Gate\").OpenFuture = 3", "Door(\"Gate\").OpenFuture", "Single 1"},
                    {"SET Door(\"Gate\").OpenFuture = -0.5", "Door(\"Gate\").OpenFuture", "Single -0.5"},
                    {"SET Door(\"Gate\").TileX = 9", "Door(\"Gate\").TileX", "Byte 7"},
                    {"SET Door(\"Gate\").TileX = 300", "", "fault 6: Overflow"},
                });
    // The refused "ajar" left the style of the row before it.
    EXPECT_EQ(gate().openStyle, 18);
    gate().rect = {};
    ASSERT_EQ(run("SET Door(\"Gate\").OpenStyle = \"none\""), "ok");
    EXPECT_EQ(gate().openAmount, 0.0f);  // a door that no longer opens is shut at once
    EXPECT_EQ(gate().openFuture, 0.0f);
    Rect closed;
    computeDoorRect(gate(), 0.0f, closed);
    EXPECT_EQ(gate().rect, closed);
}

TEST_F(DoorZoneMembersTest, ZoneMembers) {
    expectCases(*this, {
                           {"SET Zone(\"Well\").Block = \"on\"", "Zone(\"Well\").Block", "Byte 1"},
                           {"SET Zone(\"Well\").NoRect = 0", "Zone(\"Well\").NoRect", "Byte 0"},
                           {"SET Zone(\"Well\").Name = \"Pond\"", "Zone(\"pond\").Name", "String Pond"},
                           {"", "Zone(\"Pond\").Color", "Empty"},
                       });
    // The four arguments are the left, top, right and bottom edges, and 50.5 is stored as 50.
    ASSERT_EQ(run("Zone(\"Pond\").Position(20, 50.5, 40, 60)"), "ok");
    EXPECT_EQ(cave().zones[0].rect, makeRect(20, 50, 40, 60));
    // A refused rectangle (missing, inverted or too far an edge) leaves the zone as it was.
    EXPECT_EQ(run("Zone(\"Pond\").Position(1, 2)"), "fault 9: Subscript out of range");
    EXPECT_EQ(
        run("Zone(\"Pond\").Position(40, 50, 20, 60)"),
        "fault -1: Zone \"Pond\" cannot have its right edge left of its left edge or its bottom edge above its top "
        "edge.");
    EXPECT_EQ(run("Zone(\"Pond\").Position(0, 0, 10 ^ 30, 10 ^ 30)"), "fault 6: Overflow");
    EXPECT_EQ(cave().zones[0].rect, makeRect(20, 50, 40, 60));
}

TEST_F(DoorZoneMembersTest, IndicesAreChecked) {
    // The members are invoked directly here, with no script frame on the stack.
    runtime.callFrames.clear();
    for (const ScriptValueKind kind : {ScriptValueKind::door, ScriptValueKind::zone}) {
        // The map holds one door and one zone, so 0 is the sole valid index and these two lie just
        // outside it on either side.
        for (const std::int32_t index : {-1, 1}) {
            try {
                engine.members().invokeMember(u"Name", {kind, Variant::fromLong(index), Variant::fromLong(1)}, {},
                                              false, Variant());
                // Reached only if nothing was thrown; the loop then still tries the other indices.
                ADD_FAILURE() << "index " << index << " was served";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), err::Subscript);
            }
        }
    }
}

}  // namespace
}  // namespace yeb::test
