// The controlled character driving a vehicle or manning a turret.
#include <cstdint>
#include <vector>

#include "base/geometry.h"
#include "control_testing.h"
#include "world/boarding.h"
#include "world/update/vehicle_turret_control.h"

namespace yeb::test {
namespace {

// Puts the hero behind a wheel or a gun, sets the local player's key and button fields, runs the
// control step, then checks what reached the vehicle, the turret and the latches. Buttons and
// latches hold -1 for pressed or used and 0 for not. The table tests loop over one world built
// once per test, so each pass first rewrites the fields an earlier pass may have changed. Scripts
// and speech caused by the step are read back from the recorder.
constexpr std::int32_t ExitLeftSide = 1;

struct VehicleControlTest : ControlFixture {
    std::int32_t type = -1;
    std::int32_t car = -1;

    // The type comes first because the vehicle is made from its index, and the hero enters last
    // because he needs the finished vehicle.
    void SetUp() override {
        type = addVehicleType(64, 32);
        data.vehicleTypes[static_cast<std::size_t>(type)].exitSides = ExitLeftSide;
        car = addVehicle(map, type, 320.0f, 320.0f);
        enterVehicle(world, map, hero, car);
    }
    Vehicle& v() { return vehicle(car); }
};

TEST_F(VehicleControlTest, TheKeysBecomeThrottleSteeringAndClimb) {
    struct Case {
        const char* what;
        std::int32_t keys;
        bool prev;
        bool next;
        // With 0 the item keys leave climb at 7; with 4, 8 or 12 climb is written on each run,
        // even to 0 when no item key is down.
        std::int32_t movementFlags;
        std::int16_t throttle;
        std::int16_t steer;
        std::int16_t climb;  // 7: left as it was
        bool moveLatch;
        bool itemLatch;
    };
    const std::vector<Case> cases{
        {"nothing", 0, false, false, 0, 0, 0, 7, false, false},
        {"up: forward", UpKey, false, false, 0, 1, 0, 7, true, false},
        {"down: backward", DownKey, false, false, 0, -1, 0, 7, true, false},
        {"up and down cancel", UpKey | DownKey, false, false, 0, 0, 0, 7, false, false},
        {"left", LeftKey, false, false, 0, 0, -1, 7, true, false},
        {"right", RightKey, false, false, 0, 0, 1, 7, true, false},
        {"left and right cancel", LeftKey | RightKey, false, false, 0, 0, 0, 7, false, false},
        {"diagonal", UpKey | LeftKey, false, false, 0, 1, -1, 7, true, false},
        {"item keys without a climb", 0, true, false, 0, 0, 0, 7, false, false},
        {"climbing type, no key", 0, false, false, 4, 0, 0, 0, false, false},
        {"climbing type, previous: down", 0, true, false, 8, 0, 0, -1, false, true},
        {"climbing type, next: up", 0, false, true, 4, 0, 0, 1, false, true},
        {"both item keys: previous wins", 0, true, true, 12, 0, 0, -1, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        data.vehicleTypes[static_cast<std::size_t>(type)].movementFlags = k.movementFlags;
        // 5 lies outside the -1 to 1 the cases expect, so a run that failed to write throttle or
        // steer would show.
        v().throttle = v().steer = 5;
        v().climb = 7;
        local().directionBits = k.keys;
        local().itemPrevButton = k.prev ? -1 : 0;
        local().itemNextButton = k.next ? -1 : 0;
        // Both latches start clear, so a -1 found afterwards was set by this run.
        local().moveLatch = 0;
        local().itemSwitchLatch = 0;
        run();
        EXPECT_EQ(v().throttle, k.throttle);
        EXPECT_EQ(v().steer, k.steer);
        EXPECT_EQ(v().climb, k.climb);
        // The latch follows the net movement, not the keys: up with down gives throttle 0 and
        // leaves it at 0, and climbing alone does not set it either.
        EXPECT_EQ(local().moveLatch, k.moveLatch ? -1 : 0);
        // The climb keys used set the item latch; otherwise the item keys cycled the weapon (which sets it too).
        if (k.itemLatch) {
            EXPECT_EQ(local().itemSwitchLatch, -1);
        }
        EXPECT_EQ(me().x, 320.0f) << "the vehicle stage moves it, not this one";
    }
}

TEST_F(VehicleControlTest, ActionGetsTheDriverOutAndTellsTheVehicle) {
    giveScript(v().scripts[DriverLeftEvent]);
    local().actionButton = -1;
    run();
    // Getting out has to undo both ends of the link, the character's vehicleIndex and the
    // vehicle's driver.
    EXPECT_EQ(me().vehicleIndex, -1);
    EXPECT_EQ(v().driver, -1);
    EXPECT_EQ(local().actionLatch, -1);
    // ASSERT rather than EXPECT, since the next line reads element 0.
    ASSERT_EQ(recorder.scripts.size(), 1u);
    const ScriptRun& out = recorder.scripts[0];
    EXPECT_EQ(out.ownerKind, ScriptOwnerKind::vehicle);
    EXPECT_EQ(out.ownerIndex, car);
    EXPECT_EQ(out.event, DriverLeftEvent);
    EXPECT_EQ(out.relateCharacter, hero);
    EXPECT_EQ(out.relateVehicle, car);
}

TEST_F(VehicleControlTest, WithoutRoomOutsideThePressIsUsedUpAndTheDriverStays) {
    data.vehicleTypes[static_cast<std::size_t>(type)].exitSides = 0;
    // The script is attached so that an empty recorder means the event was not raised, not that
    // there was nothing to run.
    giveScript(v().scripts[DriverLeftEvent]);
    local().actionButton = -1;
    run();
    EXPECT_EQ(me().vehicleIndex, car);
    EXPECT_EQ(local().actionLatch, -1);
    EXPECT_TRUE(recorder.scripts.empty());
    ASSERT_EQ(recorder.spoken.size(), 1u);
    EXPECT_EQ(recorder.spoken[0], u"There's no way I can get out!");
    run();  // held: no second try
    EXPECT_EQ(recorder.spoken.size(), 1u);
}

struct TurretControlTest : ControlFixture {
    std::int32_t gun = -1;

    void SetUp() override {
        gun = addTurret(map, makeRect(400, 400, 432, 432));
        t().canMove = 1;
        // Angle per millisecond: 100 ms turns the barrel by 0.1, while 1000 ms would take it from
        // 1.0 to 0.0 and is stopped at an angleMin of 0.5.
        t().rotationSpeed = 0.001f;
        enterTurret(world, map, hero, gun);
    }
    Turret& t() { return state.maps[map].turrets[static_cast<std::size_t>(gun)]; }
};

TEST_F(TurretControlTest, LeftAndRightAloneTurnTheBarrelWithinItsLimits) {
    struct Case {
        const char* what;
        // The pair -1 and -2 stands for a barrel without limits.
        float angleMin;
        float angleMax;
        std::uint8_t canMove;
        std::int32_t keys;
        std::int32_t elapsedMs;
        float angle;
        // Stopping at angleMin leaves 0 and stopping at angleMax leaves 1; a 2 that survives shows
        // no limit was met.
        std::uint8_t sweepState;  // starts at 2
    };
    // The turn of a frame in single precision, as the stage forms it; an unlimited barrel is then brought
    // within one turn in double.
    const auto turn = [](std::int32_t ms) { return 0.001f * static_cast<float>(ms); };
    // Corrects by a single turn: 1 - 2 = -1 gets FullTurn added, 1 + 6 = 7 has it taken off. Pass
    // it only angles out of range, because it subtracts from any that is not negative.
    const auto withinTurn = [](float a) {
        const double full = static_cast<double>(FullTurn);
        const double r = static_cast<double>(a);
        return static_cast<float>(r < 0.0 ? r + full : r - full);
    };
    const std::vector<Case> cases{
        {"left", 0.5f, 2.0f, 1, LeftKey, 100, 1.0f - turn(100), 2},
        {"right", 0.5f, 2.0f, 1, RightKey, 100, 1.0f + turn(100), 2},
        {"left to the limit", 0.5f, 2.0f, 1, LeftKey, 1000, 0.5f, 0},
        {"right to the limit", 0.5f, 2.0f, 1, RightKey, 2000, 2.0f, 1},
        {"no limits: on round below zero", -1.0f, -2.0f, 1, LeftKey, 2000, withinTurn(1.0f - turn(2000)), 2},
        {"no limits: past a whole turn", -1.0f, -2.0f, 1, RightKey, 6000, withinTurn(1.0f + turn(6000)), 2},
        {"left with the jump key", 0.5f, 2.0f, 1, LeftKey | JumpKey, 100, 1.0f, 2},
        {"left with up", 0.5f, 2.0f, 1, LeftKey | UpKey, 100, 1.0f, 2},
        {"left and right", 0.5f, 2.0f, 1, LeftKey | RightKey, 100, 1.0f, 2},
        {"may not move", 0.5f, 2.0f, 0, LeftKey, 100, 1.0f, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        t().angleMin = k.angleMin;
        t().angleMax = k.angleMax;
        t().canMove = k.canMove;
        t().direction = 1.0f;
        t().sweepState = 2;
        local().directionBits = k.keys;
        run(k.elapsedMs);
        // Compared exactly, so the expected angles must be rounded in the same steps as the
        // stage's own.
        EXPECT_EQ(t().direction, k.angle);
        EXPECT_EQ(t().sweepState, k.sweepState);
    }
}

TEST_F(TurretControlTest, TheFireButtonFiresTheTurretWhenItMayMove) {
    DynamicObjectType bullet;
    bullet.boundsLeft = -4.0f;
    bullet.boundsRight = 4.0f;
    data.dynamicObjectTypes.push_back(bullet);
    ItemType weapon = weaponItem(SingleShotWeapon);
    weapon.bulletLook = 0;
    t().weapon = addItem(weapon);
    struct Case {
        const char* what;
        std::uint8_t canMove;
        bool button;
        std::size_t shots;
    };
    const std::vector<Case> cases{
        {"fires", 1, true, 1},
        {"no button", 1, false, 0},
        {"may not move", 0, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.maps[map].projectiles.clear();
        // Without this the shot of the first case could leave a cooldown, and the later cases
        // would count 0 for the wrong reason.
        t().cooldown = 0;
        t().canMove = k.canMove;
        local().useItemButton = k.button ? -1 : 0;
        local().useItemLatch = 0;
        run();
        EXPECT_EQ(state.maps[map].projectiles.size(), k.shots);
    }
}

TEST_F(TurretControlTest, ActionLeavesTheTurretUnlessPlayersMayNotUseIt) {
    struct Case {
        const char* what;
        std::uint8_t playerUsable;
        std::uint8_t canMove;
        bool leaves;
    };
    const std::vector<Case> cases{
        {"usable", 1, 1, true},
        {"usable, barrel fixed", 1, 0, true},
        {"not for players", 0, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A case that leaves the turret clears both ends of the link, so they are joined again by
        // hand before each run.
        t().mannedBy = hero;
        me().turretIndex = gun;
        t().playerUsable = k.playerUsable;
        t().canMove = k.canMove;
        t().direction = 1.0f;
        local().directionBits = LeftKey;
        local().actionButton = -1;
        local().actionLatch = 0;
        run();
        EXPECT_EQ(me().turretIndex, k.leaves ? -1 : gun);
        EXPECT_EQ(t().mannedBy, k.leaves ? -1 : hero);
        // A refused exit does not use up the press, unlike a vehicle without room, where the latch
        // is set although the driver stays.
        EXPECT_EQ(local().actionLatch, k.leaves ? -1 : 0);
        // The first case both turns and leaves in one run, so leaving does not cancel the turn.
        // The other two each lack one condition and keep 1.0.
        EXPECT_EQ(t().direction == 1.0f, k.playerUsable != 1 || k.canMove == 0) << "turning needs both";
        EXPECT_TRUE(recorder.scripts.empty());
    }
}

}  // namespace
}  // namespace yeb::test
