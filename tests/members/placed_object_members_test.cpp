// Dynamic objects, lights, spawns and interface fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "object_fixture.h"

namespace yeb::test {
namespace {

constexpr std::int32_t Unlit = 7;  // a light grid value no light computation gives

// Places one or two objects of each kind in the cave, and a field on a third map, hud, at index 2.
// Tests run script lines against them by name.
struct PlacedObjectMembersTest : ObjectFixture {
    PlacedObjectMembersTest() {
        cave().dynamicObjects.emplace_back().name = u"Flag";
        Light& lamp = cave().lights.emplace_back();
        lamp.name = u"Lamp";
        lamp.x = 16;
        lamp.y = 16;
        lamp.radius = 64;
        lamp.red = 100;
        lamp.green = 100;
        lamp.blue = 100;
        lamp.brightness = 1;
        cave().characters.emplace_back().name = u"Rat";
        Spawn& nest = cave().spawns.emplace_back();
        nest.name = u"Nest";
        // The link to character 0 is what makes Child read Rat; Hole has no link and reads as an
        // empty text.
        nest.linkedCharacter = 0;
        cave().spawns.emplace_back().name = u"Hole";
        // Values other than 0, so that Reset has something visible to clear.
        cave().spawns[1].born = 3;
        cave().spawns[1].died = 2;
        cave().spawns[1].time = 900;
        state.maps[addMap(u"hud")].fields.emplace_back().name = u"Score";
    }
    Light& lamp() { return cave().lights[0]; }
    // Counts the cells still holding the marker. After markUnlit, 0 means the whole grid was
    // computed anew, and more than 0 means cells were left alone.
    std::int64_t unlitCorners() {
        return std::count(cave().lightGrid.cells.begin(), cave().lightGrid.cells.end(), Unlit);
    }
    void markUnlit() { std::fill(cave().lightGrid.cells.begin(), cave().lightGrid.cells.end(), Unlit); }
};

TEST_F(PlacedObjectMembersTest, DynamicObjects) {
    // A row runs its line, if it has one, then compares the expression; with no expression, the
    // expected text is the line's own fault. Rows share one state in order, so X is still 1 after
    // the refused Position(9). Color takes -1 but not 4294967295: the same 32 bits, but outside
    // the range of a Long.
    expectCases(*this, {
                           {"SET Object(\"Flag\").Rotation = 7", "Object(\"Flag\").Rotation", "Single 7"},
                           {"SET Object(\"Flag\").Color = -1", "Object(\"Flag\").Color", "Long -1"},
                           {"SET Object(\"Flag\").Color = 4294967295", "", "fault 6: Overflow"},
                           {"SET Object(\"Flag\").NoRect = \"on\"", "Object(\"Flag\").NoRect", "Byte 1"},
                           {"Object(\"Flag\").Position(1, 2, 3.5)", "Object(\"Flag\").Z", "Single 3.5"},
                           {"", "Object(\"Flag\").X", "Single 1"},
                           {"Object(\"Flag\").Position(9)", "", "fault 9: Subscript out of range"},
                           {"", "Object(\"Flag\").X", "Single 1"},  // a refused placement moves nothing
                           {"", "Object(\"Flag\").Y", "Single 2"},
                           {"", "Object(\"Flag\").OpenAmount", "Empty"},
                           {"", "Object(\"Pole\")", "fault -1: Object \"Pole\" is not loaded."},
                       });
}

// The distance is the sum of the squared differences of the channels. A step from 100 to 104 gives
// 16 and is dropped altogether: the colour still reads as 100, 100, 100. The next row is therefore
// measured from 100 and not from 104, and 105 gives 25, which is stored and relit.
TEST_F(PlacedObjectMembersTest, LightColourSkipsSmallSteps) {
    markUnlit();
    struct Case {
        const char* line;
        const char* colour;
        bool relit;
    };
    const Case cases[] = {
        {"SET Light(\"Lamp\").Color = Color.RGB(104, 100, 100)", "Long -10197916", false},  // distance 16
        {"SET Light(\"Lamp\").Color = Color.RGB(105, 100, 100)", "Long -9870236", true},    // distance 25
        {"SET Light(\"Lamp\").Color = 16777215", "Long -1", true},                          // alpha ignored
    };
    for (const Case& c : cases) {
        // Setting the field directly bypasses the script member, so the light is on without having
        // been relit; the marker is then laid afresh for each row.
        lamp().on = 1;
        markUnlit();
        ASSERT_EQ(run(c.line), "ok") << c.line;
        EXPECT_EQ(value("Light(\"Lamp\").Color"), c.colour) << c.line;
        EXPECT_EQ(unlitCorners() == 0, c.relit) << c.line;
    }
    // Black is far from the white left by the last row, so it is the light being off, and not a
    // small step, that prevents the relighting.
    lamp().on = 0;
    markUnlit();
    ASSERT_EQ(run("SET Light(\"Lamp\").Color = 0"), "ok");
    EXPECT_EQ(lamp().red, 0);  // stored on a light that is off, without relighting
    EXPECT_GT(unlitCorners(), 0);
    EXPECT_EQ(value("Light(\"Lamp\").Name"), "Empty");
}

TEST_F(PlacedObjectMembersTest, SwitchingALightRelightsOnlyOnAChange) {
    markUnlit();
    ASSERT_EQ(run("SET Light(\"Lamp\").On = 1"), "ok");
    EXPECT_EQ(unlitCorners(), 0);
    // The marker must be laid again, since the first switch replaced it; cells that keep it show
    // that assigning the same state did no work.
    markUnlit();
    ASSERT_EQ(run("SET Light(\"Lamp\").On = 1"), "ok");
    EXPECT_GT(unlitCorners(), 0);
    // On is a Byte, so -1 cannot be held; the fault leaves the earlier 1 in place.
    EXPECT_EQ(run("SET Light(\"Lamp\").On = -1"), "fault 6: Overflow");
    EXPECT_EQ(value("Light(\"Lamp\").On"), "Byte 1");
}

TEST_F(PlacedObjectMembersTest, PlacingALight) {
    lamp().on = 1;
    ASSERT_EQ(run("Light(\"Lamp\").Position(\"cave\", 40, 50, 6)"), "ok");
    EXPECT_EQ(lamp().x, 40.0f);
    EXPECT_EQ(lamp().z, 6.0f);
    // Naming another map moves the light there as a new entry with the position given, while the
    // cave keeps its slot.
    ASSERT_EQ(run("Light(\"Lamp\").Position(\"town\", 8, 9, 0)"), "ok");
    ASSERT_EQ(town().lights.size(), 1u);
    EXPECT_EQ(town().lights[0].x, 8.0f);
    EXPECT_EQ(cave().lights[0].on, 0);  // the old entry is switched off
    // With a map named, all three coordinates are needed; two raise a fault.
    EXPECT_EQ(run("Light(\"Lamp\").Position(\"town\", 8, 9)"), "fault 9: Subscript out of range");
}

// The slot the lamp left in the cave, switched on and off again by a script, is a lamp of its own from then on:
// the lamp coming back to the cave takes a slot of its own, not that one.
TEST_F(PlacedObjectMembersTest, ASlotALampLeftThatAScriptSwitchedOnIsNotTakenOnItsReturn) {
    ASSERT_EQ(run("Light(\"Lamp\").Position(\"town\", 8, 9, 0)"), "ok");
    ASSERT_EQ(run("SET Light(\"\").On = 1\r\nSET Light(\"\").On = 0"), "ok");
    ASSERT_EQ(run("Light(\"Lamp\").Position(\"cave\", 20, 20, 0)"), "ok");
    // Two entries show that the returning lamp was appended at index 1 and the switched slot at 0
    // stayed as it was.
    ASSERT_EQ(cave().lights.size(), 2u);
    EXPECT_EQ(cave().lights[0].name, u"");
    EXPECT_EQ(cave().lights[1].name, u"Lamp");
}

TEST_F(PlacedObjectMembersTest, Spawns) {
    // Negative counts and clocks are raised to 0, and fractions become whole numbers, 4.5 giving 4
    // and 2.5 giving 2, while X keeps its fraction. Reset comes near the end because the rows
    // after it read what it cleared on Hole: time 900, born 3 and died 2 all become 0.
    expectCases(*this, {
                           {"SET Spawn(\"Nest\").Born = -5", "Spawn(\"Nest\").Born", "Long 0"},
                           {"SET Spawn(\"Nest\").Interval = -1", "Spawn(\"Nest\").Interval", "Long 0"},
                           {"SET Spawn(\"Nest\").Count = 4.5", "Spawn(\"Nest\").Count", "Long 4"},
                           {"SET Spawn(\"Nest\").Delay = 250", "Spawn(\"Nest\").Delay", "Long 250"},
                           // Its clocks take a time as every time a script gives is taken: held at the
                           // ends of the range, then kept from going below 0; its counts are no times.
                           {"SET Spawn(\"Nest\").Delay = 1E+300", "Spawn(\"Nest\").Delay", "Long 2147483647"},
                           {"SET Spawn(\"Nest\").Interval = 0 - 1E+300", "Spawn(\"Nest\").Interval", "Long 0"},
                           {"SET Spawn(\"Nest\").Time = 2.5", "Spawn(\"Nest\").Time", "Long 2"},
                           {"SET Spawn(\"Nest\").Count = 1E+300", "", "fault 6: Overflow"},
                           {"SET Spawn(\"Nest\").Simultaneous = 2", "Spawn(\"Nest\").Simultaneous", "Long 2"},
                           {"SET Spawn(\"Nest\").Paused = \"yes\"", "Spawn(\"Nest\").Paused", "Byte 1"},
                           {"SET Spawn(\"Nest\").X = 12.7", "Spawn(\"Nest\").X", "Single 12.7"},
                           {"", "Spawn(\"Nest\").Child", "String Rat"},
                           {"", "Spawn(\"Hole\").Child", "String "},
                           {"SET Spawn(\"Nest\").Child = \"Cat\"", "",
                            "fault -1: You cannot change the child of the spawn. This was attempted on spawn "
                            "\"Nest\"."},
                           {"", "Spawn(\"Nest\").Name", "Empty"},
                           {"Spawn(\"Hole\").Reset()", "Spawn(\"Hole\").Time", "Long 0"},
                           {"", "Spawn(\"Hole\").Born", "Long 0"},
                           {"", "Spawn(\"Hole\").Died", "Long 0"},
                       });
}

TEST_F(PlacedObjectMembersTest, InterfaceFields) {
    // Reading a member that a field does not have gives Empty, but assigning it is a fault, as the
    // two NoRect rows show. Value keeps the type it is given, here a Double.
    expectCases(*this, {
                           {"SET Field(\"Score\").Value = 2.5", "Field(\"Score\").Value", "Double 2.5"},
                           {"SET Field(\"Score\").Color1 = -1", "Field(\"Score\").Color1", "Long -1"},
                           {"SET Field(\"Score\").Color2 = 5", "Field(\"Score\").Color2", "Long 5"},
                           {"", "Field(\"Score\").Color", "Empty"},
                           {"SET Field(\"Score\").NoRect = 1", "", "fault -1: Member \"NoRect\" does not exist."},
                           {"", "Field(\"Score\").NoRect", "Empty"},
                           {"SET Field(\"Score\").NoDraw = \"true\"", "Field(\"Score\").NoDraw", "Byte 1"},
                           {"Field(\"Score\").Position(4, 5, 6)", "Field(\"Score\").Y", "Single 5"},
                       });
    data.itemTypes.emplace_back().name = u"Key";
    // A field's value may also be an array: the item's graphic is stored whole, with elements 0 to
    // 5.
    ASSERT_EQ(run("SET Field(\"Score\").Value = Item(\"Key\").Graphic"), "ok");
    const Variant& shown = state.maps[2].fields[0].value;
    // Stops the test here if the value is no array, since the checks below read its bound and its
    // first element.
    ASSERT_TRUE(shown.isArray());
    EXPECT_EQ(shown.upperBound(), 5);
    EXPECT_EQ(describe(shown.element(0)), "Long 20");
}

}  // namespace
}  // namespace yeb::test
