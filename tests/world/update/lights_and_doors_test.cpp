#include "world/update/lights_and_doors.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "world/doors.h"
#include "world/lighting.h"
#include "world/world_testing.h"

namespace yeb::test {
namespace {

// Marks every light corner so that a relight shows as a corner that lost the mark.
constexpr std::int32_t Unlit = 0x12345678;

struct LightStageTest : WorldFixture {
    void SetUp() override {
        addMap(9, 9);
        Light& l = state.maps[0].lights.emplace_back();
        l.on = 1;
        l.x = 100.0f;
        l.y = 100.0f;
        l.radius = 50;
        l.angleEnd = 6.2831855f;
        l.blue = 255;
        l.falloff = 1.0f;
        l.flickerPattern.fill(255);
        l.flickerPeriodMs = 1280;  // 10 ms a step
        buildLightGrid(world, 0, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
        state.maps[0].lightGrid.cells.assign(state.maps[0].lightGrid.cells.size(), Unlit);
    }
    Light& light() { return state.maps[0].lights[0]; }
    bool relit(std::int32_t column, std::int32_t row) {
        const ColourGrid& grid = state.maps[0].lightGrid;
        return grid.cells[static_cast<std::size_t>(row * grid.columns + column)] != Unlit;
    }
    std::int32_t relitCorners() {
        const auto& cells = state.maps[0].lightGrid.cells;
        return static_cast<std::int32_t>(cells.size()) -
               static_cast<std::int32_t>(std::count(cells.begin(), cells.end(), Unlit));
    }
};

TEST_F(LightStageTest, AVisibleChangeRelightsTheCornersTheLightReaches) {
    light().flickerPattern[1] = 0;
    updateMapLights(world, 0, 10);
    EXPECT_EQ(light().flickerClockMs, 10);
    EXPECT_EQ(light().brightness, 0.0f);
    // Corners Int(50 / 32) = 1 to ceilingInt(182 / 32) = 6 both ways, and no others.
    for (std::int32_t row = 0; row <= 10; ++row) {
        for (std::int32_t column = 0; column <= 10; ++column) {
            const bool inside = row >= 1 && row <= 6 && column >= 1 && column <= 6;
            EXPECT_EQ(relit(column, row), inside) << column << ',' << row;
        }
    }
}

TEST_F(LightStageTest, OnlyAChangeAboveOneStepIn256Relights) {
    struct Case {
        const char* what;
        std::uint8_t on;
        std::int32_t period;
        float brightnessBefore;
        std::uint8_t patternByte;
        float brightnessAfter;
        std::int32_t clockAfter;
        bool relights;
    };
    const Case cases[] = {
        {"same byte as before", 1, 1280, 1.0f, 255, 1.0f, 10, false},
        {"one step of 255", 1, 1280, 1.0f, 254, 254.0f / 255.0f, 10, true},
        {"within 1/256 of the old value", 1, 1280, 0.5f + 1.0f / 512.0f, 128, 128.0f / 255.0f, 10, false},
        {"no period", 1, 0, 0.25f, 0, 0.25f, 0, false},
        {"negative period", 1, -5, 0.25f, 0, 0.25f, 0, false},
        {"switched off", 0, 1280, 0.25f, 0, 0.25f, 0, false},
    };
    for (const Case& c : cases) {
        state.maps.clear();
        SetUp();
        light().on = c.on;
        light().flickerPeriodMs = c.period;
        light().brightness = c.brightnessBefore;
        light().flickerPattern[1] = c.patternByte;
        updateMapLights(world, 0, 10);
        EXPECT_EQ(light().brightness, c.brightnessAfter) << c.what;
        EXPECT_EQ(light().flickerClockMs, c.clockAfter) << c.what;
        EXPECT_EQ(relitCorners() > 0, c.relights) << c.what;
    }
}

TEST_F(LightStageTest, TheStepIsTheNearestOfThePassHalvesToEven) {
    // 2 ms a step, each byte its own step number, so the brightness tells the step played.
    std::iota(light().flickerPattern.begin(), light().flickerPattern.end(), std::uint8_t{0});
    light().flickerPeriodMs = 256;
    struct Frame {
        std::int32_t elapsedMs;
        std::int32_t clockAfter;
        std::int32_t step;
    };
    const Frame frames[] = {
        {1, 1, 0},      // 0.5 goes down to the even step
        {2, 3, 2},      // 1.5 goes up
        {2, 5, 2},      // 2.5 down again
        {250, 255, 0},  // 127.5 rounds to 128, which is step 0 of the next pass
        {1, 0, 0},      // the pass is over: the clock starts again
        {4, 4, 2},
    };
    for (const Frame& f : frames) {
        updateMapLights(world, 0, f.elapsedMs);
        EXPECT_EQ(light().flickerClockMs, f.clockAfter);
        EXPECT_EQ(light().brightness, static_cast<float>(f.step) / 255.0f) << "clock " << f.clockAfter;
    }
}

TEST_F(LightStageTest, FlickerClockNeverRunsPastItsRange) {
    // A clock at the edge of the 32-bit range (a light left on for weeks, or a clock from before the wrap)
    // plays on at the step the unbounded clock would give.
    std::iota(light().flickerPattern.begin(), light().flickerPattern.end(), std::uint8_t{0});
    light().flickerPeriodMs = 1000;
    light().flickerClockMs = INT_MAX - 10;
    updateMapLights(world, 0, 250);
    const std::int64_t unbounded = std::int64_t{INT_MAX} - 10 + 250;
    EXPECT_EQ(light().flickerClockMs, unbounded % 1000);
    const auto step = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(unbounded % 1000) * 0.128));
    EXPECT_EQ(light().brightness, static_cast<float>(step % 128) / 255.0f);
}

// A door in a 10 x 10 map whose leaf slides aside as it opens: closed it fills (64, 154) .. (96, 160), and at
// opening t its right edge stands at 96 - 32 t.
struct DoorStageTest : WorldFixture {
    void SetUp() override {
        addMap(9, 9);
        addDoor(0, Rect{});
        Door& d = door();
        d.x = 64.0f;
        d.y = 96.0f;
        d.openStyle = 15;
        d.operatedBy = 7;
        computeDoorRect(d, 0.0f, d.rect);
    }
    Door& door() { return state.maps[0].doors[0]; }
    void place(float opening, float target) {
        door().openAmount = opening;
        door().openFuture = target;
        computeDoorRect(door(), opening, door().rect);
    }
};

TEST_F(DoorStageTest, OpensInOneSecondAndRaisesFullyOpenOnceOnArrival) {
    place(0.0f, 1.0f);
    std::int32_t frames = 0;
    while (door().openAmount != 1.0f && frames < 100) {
        updateMapDoors(world, 0, 16);
        ++frames;
        if (frames == 1) {
            EXPECT_EQ(door().openAmount, 0.016f);
        }
    }
    EXPECT_EQ(frames, 63);
    Rect open;
    computeDoorRect(door(), 1.0f, open);
    EXPECT_EQ(door().rect, open);
    ASSERT_EQ(recorder.scripts.size(), 1u);
    const ScriptRun& run = recorder.scripts[0];
    EXPECT_EQ(run.ownerKind, ScriptOwnerKind::door);
    EXPECT_EQ(run.ownerIndex, 0);
    EXPECT_EQ(run.event, DoorFullyOpenEvent);
    EXPECT_EQ(run.map, 0);
    EXPECT_EQ(run.relateCharacter, 7);
    EXPECT_EQ(run.relateVehicle, -1);

    // At rest nothing more happens; closing again arrives at 0 silently.
    updateMapDoors(world, 0, 16);
    door().openFuture = 0.0f;
    for (std::int32_t i = 0; i < 70; ++i) updateMapDoors(world, 0, 16);
    EXPECT_EQ(door().openAmount, 0.0f);
    EXPECT_EQ(recorder.scripts.size(), 1u);
}

TEST_F(DoorStageTest, HeadsForWhicheverTargetItHasFromWhereItStands) {
    place(0.0f, -1.0f);
    updateMapDoors(world, 0, 100);
    EXPECT_EQ(door().openAmount, -0.1f);
    door().openFuture = 1.0f;  // sent the other way while moving
    updateMapDoors(world, 0, 100);
    EXPECT_FLOAT_EQ(door().openAmount, 0.0f);
    updateMapDoors(world, 0, 250);
    EXPECT_FLOAT_EQ(door().openAmount, 0.25f);
    EXPECT_TRUE(recorder.scripts.empty());
}

TEST_F(DoorStageTest, ALongFrameLeavesTheLeafWhereItsTargetPutsIt) {
    // A 250 ms step would carry the door a quarter past its target: the leaf must stand at the target
    // (opening, its edges would cross; closing, it would reach past the frame).
    struct Case {
        const char* what;
        float opening;
        float target;
    };
    for (const Case& c : {Case{"opening", 0.9f, 1.0f}, Case{"closing", 0.1f, 0.0f}}) {
        SCOPED_TRACE(c.what);
        place(c.opening, c.target);
        updateMapDoors(world, 0, 250);
        EXPECT_EQ(door().openAmount, c.target);
        Rect atTarget;
        computeDoorRect(door(), c.target, atTarget);
        EXPECT_EQ(door().rect, atTarget);
        EXPECT_LE(door().rect.left, door().rect.right);
    }
}

TEST_F(DoorStageTest, SomethingInTheWayStopsTheDoorOrTurnsItBack) {
    struct Case {
        const char* what;
        float opening;
        float target;
        Rect obstacle;
        std::int32_t elapsedMs;
        float targetAfter;
    };
    // Closing from 0.25 by 0.1 grows the leaf from right edge 88 to 91; (89 .. 95) meets only the next
    // position, (70 .. 80) meets both.
    const Case cases[] = {
        {"closing, only the next position blocked: waits", 0.25f, 0.0f, {89, 150, 95, 164}, 100, 0.0f},
        {"closing, boxed in: opens again", 0.25f, 0.0f, {70, 150, 80, 164}, 100, 1.0f},
        {"opening, boxed in: closes", 0.25f, 1.0f, {70, 150, 80, 164}, 100, 0.0f},
        {"no time passes, boxed in: still turns", 0.25f, 1.0f, {70, 150, 80, 164}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        state.maps.clear();
        SetUp();
        place(c.opening, c.target);
        const Rect before = door().rect;
        addScenery(0, c.obstacle);
        updateMapDoors(world, 0, c.elapsedMs);
        EXPECT_EQ(door().openAmount, c.opening) << c.what;
        EXPECT_EQ(door().rect, before) << c.what;
        EXPECT_EQ(door().openFuture, c.targetAfter) << c.what;
    }
    EXPECT_TRUE(recorder.scripts.empty());
}

TEST_F(DoorStageTest, AWaitingDoorMovesOnOnceTheWayIsClear) {
    place(0.25f, 0.0f);
    addScenery(0, {89, 150, 95, 164});
    updateMapDoors(world, 0, 100);
    EXPECT_EQ(door().openAmount, 0.25f);
    state.maps[0].sceneries.clear();
    updateMapDoors(world, 0, 100);
    EXPECT_FLOAT_EQ(door().openAmount, 0.15f);
    EXPECT_EQ(door().rect.right, 91);
}

TEST_F(DoorStageTest, DoorsAppendedByAnArrivalScriptWaitForTheNextFrame) {
    place(0.9f, 1.0f);
    recorder.onScript = [this](const ScriptRun&) {
        Door copy = door();
        copy.openAmount = 0.0f;
        state.maps[0].doors.push_back(copy);  // may move the list the stage walks
    };
    updateMapDoors(world, 0, 200);
    ASSERT_EQ(state.maps[0].doors.size(), 2u);
    EXPECT_EQ(state.maps[0].doors[1].openAmount, 0.0f);
    updateMapDoors(world, 0, 100);
    EXPECT_FLOAT_EQ(state.maps[0].doors[1].openAmount, 0.1f);
}

}  // namespace
}  // namespace yeb::test
