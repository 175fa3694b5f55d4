/*
 * Checks the rectangle a door's leaf takes for its style and opening, and what happens when a
 * character operates a door. Both halves work on one door in a small map: computeDoorRect writes a
 * rectangle from position, style and opening, while setDoorMotion picks the opening to move
 * towards and then runs the door's event. An opening runs from -1 to 1, with 0 closed, and the
 * sign tells the direction.
 */
#include "world/doors.h"

#include <cmath>

#include "base/error.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

struct DoorTest : WorldFixture {
    std::int32_t door = -1;
    void SetUp() override {
        addMap(9, 9);
        door = addDoor(0, Rect{});
        Door& d = state.maps[0].doors[0];
        d.x = 64.0f;
        d.y = 96.0f;
    }
    // The rectangle passed in comes back unchanged when the style writes nothing, which is why its
    // default is a value no door here produces.
    Rect rectAt(std::uint8_t style, float t, Rect start = Rect{1, 2, 3, 4}) {
        state.maps[0].doors[0].openStyle = style;
        computeDoorRect(state.maps, 0, door, t, start);
        return start;
    }
};

// The closed leaf of a door at (64, 96): 32 px wide, from 58 to 64 px below the position.
constexpr Rect Closed{64, 154, 96, 160};
constexpr Rect Gone{0, 0, 0, 0};

struct RectCase {
    std::uint8_t style;
    float t;
    Rect expected;
};

TEST_F(DoorTest, EachGroupShapesTheLeafFromTheOpening) {
    // Styles 1 and 2 swing: half open is 45 degrees, where 32 px shrink to 22.6, so the right edge
    // is 64 + 22.6, rounded to 87. Style 15 slides: a quarter open leaves 24 of 32 px. Styles 8
    // and 20 vanish from 0.99 on in either direction.
    const RectCase cases[] = {
        {1, -1.0f, {64, 122, 64, 160}},
        {1, -0.99f, {64, 122, 65, 160}},
        {1, -0.5f, {64, 131, 87, 160}},
        {1, 0.5f, {64, 154, 87, 183}},
        {1, 0.99f, {64, 154, 65, 192}},
        {1, 1.0f, {64, 154, 64, 192}},
        {2, -1.0f, {96, 122, 96, 160}},
        {2, -0.5f, {73, 131, 96, 160}},
        {2, 0.5f, {73, 154, 96, 183}},
        {2, 1.0f, {96, 154, 96, 192}},
        {4, 0.5f, {64, 154, 87, 183}},
        {6, 0.5f, {73, 154, 96, 183}},
        {15, 0.25f, {64, 154, 88, 160}},
        {7, -1.0f, {64, 154, 128, 160}},
        {11, 1.0f, {64, 154, 64, 160}},
        {17, 0.25f, {72, 154, 96, 160}},
        {9, -1.0f, {32, 154, 96, 160}},
        {13, 1.0f, {96, 154, 96, 160}},
        {8, 0.98f, Closed},
        {8, 0.99f, Gone},
        {8, -1.0f, Gone},
        {20, -0.99f, Gone},
        {18, -0.5f, Closed},
        {0, 1.0f, Closed},
        {0, -0.5f, Closed},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(rectAt(c.style, c.t), c.expected) << int{c.style} << " at " << c.t;
    }
}

TEST_F(DoorTest, EveryStyleIsTheClosedLeafAtZeroAndUnknownStylesWriteNothing) {
    for (int style = 0; style < DoorOpenStyleCount; ++style) {
        EXPECT_EQ(rectAt(static_cast<std::uint8_t>(style), 0.0f), Closed) << style;
    }
    for (const float t : {-1.0f, 0.0f, 0.5f}) EXPECT_EQ(rectAt(21, t), (Rect{1, 2, 3, 4})) << t;
}

TEST_F(DoorTest, EdgesRoundOnceWithHalvesToEven) {
    // The edges at 64.5 and 96.5 both round to their even neighbours, 64 and 96.
    state.maps[0].doors[0].x = 64.5f;
    EXPECT_EQ(rectAt(0, 0.0f), (Rect{64, 154, 96, 160}));
    state.maps[0].doors[0].x = std::nanf("");
    try {
        rectAt(0, 0.0f);
        ADD_FAILURE() << "a door at no position has no rectangle";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

struct MotionCase {
    std::uint8_t style;
    std::int32_t facing;
    float future;
};

TEST_F(DoorTest, OperatingSetsTheTargetForStyleAndFacingThenRunsTheEventOnce) {
    // For the swinging styles the facing decides the sign; a style that is not known still gets 1
    // and runs its event.
    const MotionCase cases[] = {
        {1, 6, 1.0f}, {1, 2, -1.0f}, {1, 0, -1.0f}, {1, 4, -1.0f}, {2, 6, 1.0f},  {2, 5, -1.0f}, {3, 6, -1.0f},
        {4, 2, 1.0f}, {5, 6, -1.0f}, {6, 2, 1.0f},  {7, 2, 1.0f},  {20, 0, 1.0f}, {99, 0, 1.0f},
    };
    for (const MotionCase& c : cases) {
        recorder.scripts.clear();
        Door& d = state.maps[0].doors[0];
        d.openStyle = c.style;
        d.openFuture = 0.0f;
        setDoorMotion(world, 0, door, c.facing, 3);
        EXPECT_EQ(state.maps[0].doors[0].openFuture, c.future) << int{c.style} << " facing " << c.facing;
        ASSERT_EQ(recorder.scripts.size(), 1u);
        const ScriptRun& run = recorder.scripts[0];
        EXPECT_EQ(run.ownerKind, ScriptOwnerKind::door);
        EXPECT_EQ(run.ownerIndex, door);
        EXPECT_EQ(run.event, DoorOperatedEvent);
        EXPECT_EQ(run.map, 0);
        EXPECT_EQ(run.relateCharacter, 3);
        EXPECT_EQ(run.relateVehicle, -1);
    }
}

TEST_F(DoorTest, ADoorThatNeverOpensOnlyRemembersItsOperator) {
    // Style 0 records the operator, but sets no target and runs no event.
    state.maps[0].doors[0].openStyle = 0;
    setDoorMotion(world, 0, door, 6, 2);
    EXPECT_EQ(state.maps[0].doors[0].operatedBy, 2);
    EXPECT_EQ(state.maps[0].doors[0].openFuture, 0.0f);
    EXPECT_TRUE(recorder.scripts.empty());
}

// The operated event may append doors to the very list being worked on.
TEST_F(DoorTest, TheEventMayGrowTheDoorList) {
    state.maps[0].doors[0].openStyle = 1;
    recorder.onScript = [&](const ScriptRun&) {
        // Adding 64 doors can move the vector's storage, so a reference to the door taken before
        // the event would no longer be valid after it.
        for (int i = 0; i < 64; ++i) addDoor(0, Rect{});
    };
    setDoorMotion(world, 0, door, 6, 2);
    EXPECT_EQ(state.maps[0].doors[0].openFuture, 1.0f);
    EXPECT_EQ(state.maps[0].doors.size(), 65u);
}

}  // namespace
}  // namespace yeb::test
