/*
 * Checks how often a map's fields run their scripts, when a returned value replaces the held one
 * and lays the text out again, and how animation clocks advance. The fixture answers both field
 * scripts from returns and logs each text passed to layout, so a test sets the returns, calls
 * refreshMapFields and reads the field, the script log and laidOut. Its last argument is the place
 * in the 40 ms cycle, and 0 is the frame that refreshes. Dynamic objects have no such cycle and
 * advance on each call.
 */
#include "world/update/dynamic_objects_and_fields.h"

#include <map>
#include <string>
#include <vector>

#include "script/script_records.h"
#include "world/world_testing.h"

namespace yeb::test {
namespace {

// Makes a Variant array of Long elements, so that array cases can differ in one element or in
// length alone.
Variant longs(std::vector<std::int32_t> values) {
    std::vector<Variant> elements;
    for (const std::int32_t v : values) elements.push_back(Variant::fromLong(v));
    return Variant::fromArray(VarType::Variant, std::move(elements));
}

// Laid-out glyphs the stage never makes itself: a field that still holds them was not laid out again.
const GlyphCodes Untouched{9, 9, 9};

// One map with one field whose scripts RETURN what the test puts in returns[event].
struct FieldStageTest : WorldFixture {
    // Keyed by event number. An event without an entry yields an empty Variant, which the stage
    // treats as a script that returned nothing.
    std::map<std::int32_t, Variant> returns;
    std::vector<std::u16string> laidOut;

    // The marker glyphs go in before the first refresh, and font -1 leaves the field without a
    // font; the test of real glyphs picks font 0 itself.
    void SetUp() override {
        addMap(3, 3);
        Field& f = state.maps[0].fields.emplace_back();
        f.font = -1;
        f.glyphs = Untouched;
        recorder.scriptResult = [this](const ScriptRun& run) { return returns[run.event]; };
        recorder.layout = [this](std::u16string_view text) {
            laidOut.emplace_back(text);
            return LaidOutText{{1, 2}, 1};
        };
    }
    Field& field() { return state.maps[0].fields[0]; }
};

TEST_F(FieldStageTest, RefreshesOnlyOnTheFramesOfThe40MsCycle) {
    // Place 20 is in the middle of the cycle, so this call must leave both the scripts and the
    // animation clock alone.
    refreshMapFields(world, 0, 20, 20);
    EXPECT_TRUE(recorder.scripts.empty());
    EXPECT_EQ(field().animationTime, 0);

    refreshMapFields(world, 0, 20, 0);
    EXPECT_EQ(field().animationTime, 20);  // the one frame's time, not the time since the last refresh
    ASSERT_EQ(recorder.scripts.size(), 2u);
    for (std::int32_t event = 0; event < 2; ++event) {
        const ScriptRun& run = recorder.scripts[static_cast<std::size_t>(event)];
        EXPECT_EQ(run.ownerKind, ScriptOwnerKind::field);
        EXPECT_EQ(run.ownerIndex, 0);
        EXPECT_EQ(run.event, event);
        EXPECT_EQ(run.map, 0);
        EXPECT_EQ(run.relateCharacter, -1);
    }
}

TEST_F(FieldStageTest, TakesWhatTheScriptsReturnWhenItDiffersFromWhatItHolds) {
    struct Case {
        const char* what;
        Variant value, maximum;  // held before the refresh
        Variant r0, r1;          // RETURNed by events 0 and 1
        bool relaid;
        Variant valueAfter, maximumAfter;
    };
    const Variant five = Variant::fromLong(5);
    const Variant failed = Variant::fromError(13);
    // The first script's answer decides what happens to the second. An array equal to the held one
    // ends the comparison, so the returned 9 is dropped and the maximum stays 5; with {1, 3}
    // instead, both are taken. Types count as well: Long 5 replaces Double 5.0. An error leaves
    // the value empty and counts as a change even if it was empty before, while an empty return
    // keeps what is held.
    const Case cases[] = {
        {"no scripts", five, {}, {}, {}, false, five, {}},
        {"the same number", five, {}, five, {}, false, five, {}},
        {"5 after 5.0 of another type", Variant::fromDouble(5.0), {}, five, {}, true, five, {}},
        {"a new second value", five, Variant::fromLong(10), five, Variant::fromLong(12), true, five,
         Variant::fromLong(12)},
        {"value returns nothing, second value changes",
         five,
         {},
         {},
         Variant::fromLong(3),
         true,
         five,
         Variant::fromLong(3)},
        {"a failed value script empties the value", five, {}, failed, {}, true, {}, {}},
        {"and keeps the field changing while it fails", {}, {}, failed, {}, true, {}, {}},
        {"Null beside Null", Variant::makeNull(), {}, Variant::makeNull(), {}, false, Variant::makeNull(), {}},
        {"equal arrays hide a new second value", longs({1, 2}), five, longs({1, 2}), Variant::fromLong(9), false,
         longs({1, 2}), five},
        {"an element differs", longs({1, 2}), five, longs({1, 3}), Variant::fromLong(9), true, longs({1, 3}),
         Variant::fromLong(9)},
        {"the bounds differ", longs({1, 2}), five, longs({1, 2, 3}), {}, true, longs({1, 2, 3}), five},
        {"an array after a number", five, {}, longs({5}), {}, true, longs({5}), {}},
        {"a text", Variant::fromString(u"a"), {}, Variant::fromString(u"b"), {}, true, Variant::fromString(u"b"), {}},
    };
    for (const Case& c : cases) {
        // Value, maximum and glyphs are set again for each case, because the refresh before may
        // have replaced all three.
        field().value = c.value;
        field().maximum = c.maximum;
        field().glyphs = Untouched;
        returns[FieldValueEvent] = c.r0;
        returns[FieldMaximumEvent] = c.r1;
        refreshMapFields(world, 0, 16, 0);
        // Glyphs other than the marker prove a new layout even where the values before and after
        // are equal, as in the row of the repeated failure.
        EXPECT_EQ(field().glyphs != Untouched, c.relaid) << c.what;
        EXPECT_TRUE(sameVariant(field().value, c.valueAfter)) << c.what;
        EXPECT_TRUE(sameVariant(field().maximum, c.maximumAfter)) << c.what;
    }
}

TEST_F(FieldStageTest, AChangedTextIsLaidOutInTheFieldsFont) {
    field().font = 0;
    field().width = 120;
    returns[FieldValueEvent] = Variant::fromString(u"Ammo 12");
    refreshMapFields(world, 0, 16, 0);
    EXPECT_EQ(laidOut, std::vector<std::u16string>{u"Ammo 12"});
    EXPECT_EQ(field().glyphs, (GlyphCodes{1, 2}));
    // The held text is now the returned one, so the comparison finds no change and the layout,
    // logged once, is not asked for again.
    refreshMapFields(world, 0, 16, 0);
    EXPECT_EQ(laidOut.size(), 1u);  // the same text again: no new layout
}

TEST_F(FieldStageTest, AHiddenFieldKeepsItsValuesButStillAnimates) {
    field().noDraw = 1;
    field().value = Variant::fromLong(1);
    // A value of 2 stands ready, so a script run by mistake would show in the field as well as in
    // the log.
    returns[FieldValueEvent] = Variant::fromLong(2);
    refreshMapFields(world, 0, 16, 0);
    EXPECT_TRUE(recorder.scripts.empty());
    EXPECT_EQ(field().value.toLong(), 1);
    EXPECT_EQ(field().animationTime, 16);
}

TEST_F(FieldStageTest, FieldsAddedByAFieldScriptWaitForTheNextRefresh) {
    returns[FieldValueEvent] = Variant::fromLong(1);
    // Adding a field can move the whole list while field 0 is being refreshed. The value 1 must
    // still reach field 0 afterwards, so the stage cannot rely on a reference taken before the
    // script ran.
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.ownerIndex == 0 && run.event == 0) state.maps[0].fields.emplace_back();
    };
    refreshMapFields(world, 0, 16, 0);
    ASSERT_EQ(state.maps[0].fields.size(), 2u);
    EXPECT_EQ(state.maps[0].fields[1].animationTime, 0);
    EXPECT_EQ(field().value.toLong(), 1);
    // Two runs are the two events of field 0; the new field would have added two more.
    EXPECT_EQ(recorder.scripts.size(), 2u);
}

TEST_F(FieldStageTest, DynamicObjectsAnimateEveryFrame) {
    state.maps[0].dynamicObjects.resize(2);
    state.maps[0].dynamicObjects[1].animationTime = 100;
    // The frames add up to 16 + 0 + 250 = 266, on top of whatever each object started with: 0
    // gives 266 and 100 gives 366.
    updateMapDynamicObjects(world, 0, 16);
    updateMapDynamicObjects(world, 0, 0);
    updateMapDynamicObjects(world, 0, 250);
    EXPECT_EQ(state.maps[0].dynamicObjects[0].animationTime, 266);
    EXPECT_EQ(state.maps[0].dynamicObjects[1].animationTime, 366);
}

}  // namespace
}  // namespace yeb::test
