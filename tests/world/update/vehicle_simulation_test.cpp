/*
 * Drives a vehicle through updateMapVehicles and compares its speed, fuel, heading, height,
 * damage, zone events and camera updates with values worked out by hand. Limits, acceleration,
 * turn rate and movement flags sit in the shared vehicle type, while throttle, steering, position
 * and fuel sit in the vehicle. Both outlive a single table case, so a case loop has to set again
 * whatever the previous case may have changed. Scripts and camera updates are read back from the
 * fixture's recorder.
 */
#include "world/update/vehicle_simulation.h"

#include <cmath>
#include <functional>
#include <vector>

#include "world/spatial_index.h"
#include "world/world_testing.h"

namespace yeb::test {
namespace {

// A 1280 x 1280 map and one 32 x 32 vehicle at (400, 400) heading east: limits 0.5 forward and -0.25 back,
// acceleration 0.001, turn rate 0.001, full hit points, no fuel in use, kept on the ground
// and tested against the world at its own height.
struct VehicleTest : WorldFixture {
    // Indices rather than references, because adding a vehicle or a type can move the list's
    // elements; the accessors below look the element up afresh on each call.
    std::int32_t type = -1;
    std::int32_t v = -1;

    void SetUp() override {
        addMap(39, 39);
        type = addVehicleType(32, 32);
        VehicleType& t = vehicleType();
        t.forwardLimit = 0.5f;
        t.reverseLimit = -0.25f;
        t.acceleration = 0.001f;
        t.turnRate = 0.001f;
        t.movementFlags = 1;
        v = addVehicle(0, type, 400.0f, 400.0f);
        // Without this the pass leaves the vehicle where it is, as the test of still vehicles
        // shows.
        vehicle().canMove = 1;
    }
    Map& map() { return state.maps[0]; }
    Vehicle& vehicle() { return map().vehicles[static_cast<std::size_t>(v)]; }
    VehicleType& vehicleType() { return data.vehicleTypes[static_cast<std::size_t>(type)]; }
    // Drives at a steady speed: full throttle with no acceleration keeps it.
    void cruise(float speed) {
        // Changes the type, not just this vehicle, so the acceleration stays 0 until a test sets
        // it again.
        vehicleType().acceleration = 0.0f;
        vehicle().throttle = 1;
        vehicle().velocity = speed;
    }
    std::vector<std::int32_t> zoneEvents() const {
        std::vector<std::int32_t> out;
        for (const ScriptRun& run : recorder.scripts) {
            if (run.ownerKind == ScriptOwnerKind::zone) out.push_back(run.event);
        }
        return out;
    }
};

TEST_F(VehicleTest, ThrottleBrakeAndCoastWithinTheLimits) {
    struct Case {
        const char* what;
        std::int16_t throttle;
        float speed, z;
        std::int32_t hp, maxHp;
        float speedAfter;
    };
    // One frame of 16 ms changes the speed by 0.016 under throttle, 0.032 when braking and 0.008
    // when reversing or coasting. Results are cut at the limits: 0.495 + 0.016 becomes 0.5, and
    // coasting from 0.004 stops at 0 instead of turning negative. A damaged vehicle drops to its
    // lower limit within one frame, from 0.5 to 0.333, and a maximum of 0 hit points must not lead
    // to a division.
    const Case cases[] = {
        {"throttle from rest", 1, 0.0f, 0.0f, 100, 100, 0.016f},
        {"throttle at the limit", 1, 0.495f, 0.0f, 100, 100, 0.5f},
        {"braking at twice the rate", -1, 0.1f, 0.0f, 100, 100, 0.068f},
        {"reversing at half the rate", -1, 0.0f, 0.0f, 100, 100, -0.008f},
        {"reverse limit", -1, -0.249f, 0.0f, 100, 100, -0.25f},
        {"coasting stops exactly at 0", 0, 0.004f, 0.0f, 100, 100, 0.0f},
        {"coasting backwards", 0, -0.1f, 0.0f, 100, 100, -0.092f},
        {"half hit points: two thirds of the limit", 1, 0.5f, 0.0f, 50, 100, 0.5f * 0.6666667f},
        {"a tenth of the hit points: still two thirds", 1, 0.5f, 0.0f, 10, 100, 0.5f * 0.6666667f},
        {"no hit-point maximum: the full limit", 1, 0.5f, 0.0f, 0, 0, 0.5f},
        {"off the ground there is no reverse", -1, 0.0f, 10.0f, 100, 100, 0.0f},
    };
    for (const Case& c : cases) {
        // The cases before have moved the vehicle, so it is put back to keep the runs independent.
        vehicle().x = 400.0f;
        vehicle().y = 400.0f;
        vehicle().throttle = c.throttle;
        vehicle().velocity = c.speed;
        vehicle().z = c.z;
        vehicle().hp = c.hp;
        vehicle().maxHp = c.maxHp;
        updateMapVehicles(world, 0, 16);
        EXPECT_NEAR(vehicle().velocity, c.speedAfter, 1e-6f) << c.what;
    }
}

TEST_F(VehicleTest, FuelIsUsedByTheShareOfFullSpeed) {
    struct Case {
        const char* what;
        float speed, gas;
        float speedAfter, gasAfter;
    };
    // Full speed burns 0.01 x 16 = 0.16 a frame and half speed 0.08. The low-tank case also burns
    // the whole 0.16 although its speed falls to 0.333; measured against the limit of 0.5, that
    // speed would burn only about 0.107. The last 0.1 is less than a frame's use, so the tank
    // stops at 0 instead of going negative.
    const Case cases[] = {
        {"full speed: 0.01 per ms", 0.5f, 100.0f, 0.5f, 99.84f},
        {"half speed: half of it", 0.25f, 100.0f, 0.25f, 99.92f},
        {"under a third full: two thirds of the limit", 0.5f, 10.0f, 0.5f * 0.6666667f, 9.84f},
        {"the last drop", 0.5f, 0.1f, 0.5f * 0.6666667f, 0.0f},
    };
    for (const Case& c : cases) {
        cruise(c.speed);
        vehicle().maxGas = 100.0f;
        vehicle().gas = c.gas;
        updateMapVehicles(world, 0, 16);
        EXPECT_NEAR(vehicle().velocity, c.speedAfter, 1e-6f) << c.what;
        EXPECT_NEAR(vehicle().gas, c.gasAfter, 1e-4f) << c.what;
    }
    // Empty: the controls are let go and the vehicle coasts.
    vehicle().steer = 1;
    vehicle().climb = 1;
    // Continues from the last case, with an empty tank and a speed of 0.333. Cruising had set the
    // acceleration to 0, and without it there would be no coasting loss of 0.008 to see.
    vehicleType().acceleration = 0.001f;
    updateMapVehicles(world, 0, 16);
    EXPECT_EQ(vehicle().throttle, 0);
    EXPECT_EQ(vehicle().steer, 0);
    EXPECT_EQ(vehicle().climb, 0);
    EXPECT_NEAR(vehicle().velocity, 0.5f * 0.6666667f - 0.008f, 1e-6f);
}

TEST_F(VehicleTest, FuelUseWithoutForwardLimitCountsAsFullSpeed) {
    // With a limit of 0 the share of full speed cannot be worked out by division, so a frame costs
    // the full 0.16.
    vehicleType().forwardLimit = 0.0f;
    vehicle().maxGas = 100.0f;
    vehicle().gas = 100.0f;
    vehicle().throttle = -1;
    updateMapVehicles(world, 0, 16);
    EXPECT_FLOAT_EQ(vehicle().velocity, -0.008f);
    EXPECT_NEAR(vehicle().gas, 99.84f, 1e-4f);
    // In the air and at rest it burns nothing.
    vehicle().throttle = 0;
    vehicle().velocity = 0.0f;
    vehicle().z = 100.0f;
    // The forward limit is still 0 here, so this also shows that the full-speed rule does not
    // charge a vehicle hanging still in the air.
    updateMapVehicles(world, 0, 16);
    EXPECT_NEAR(vehicle().gas, 99.84f, 1e-4f);
}

TEST_F(VehicleTest, TurnsGrowThenShrinkWithSpeed) {
    struct Case {
        const char* what;
        float speed;
        std::int16_t steer;
        float turnRate;
        double turn;  // added to the heading of 1.0
    };
    // forwardLimit 0.75: the bands change at 0.25 and 0.5; 10-ms frames.
    const Case cases[] = {
        {"slow: speed x e x rate", 0.15f, 1, 0.001f, 0.0015},
        {"just below a third", 0.24f, 1, 0.001f, 0.0024},
        {"at a third: the middle rule, twice as much", 0.25f, 1, 0.001f, 0.005},
        {"at two thirds", 0.5f, 1, 0.001f, 0.0025},
        {"above two thirds: held", 0.6f, 1, 0.001f, 0.005},
        {"backwards the other way", -0.15f, 1, 0.001f, -0.0015},
        {"steering toward smaller angles", 0.15f, -1, 0.001f, -0.0015},
        {"at most a quarter turn", 0.6f, 1, 1000.0f, 1.5707964},
        {"no steering", 0.6f, 0, 0.001f, 0.0},
    };
    for (const Case& c : cases) {
        // Raised from the fixture's 0.5, which would cut the speed of 0.6 before the turn is
        // worked out.
        vehicleType().forwardLimit = 0.75f;
        vehicleType().reverseLimit = -0.75f;
        vehicleType().turnRate = c.turnRate;
        cruise(c.speed);
        vehicle().steer = c.steer;
        // A start at 1.0 keeps even the quarter turn in either direction easy to compare, since
        // the largest result, about 2.57, does not wrap.
        vehicle().angle = 1.0f;
        vehicle().x = 400.0f;
        vehicle().y = 400.0f;
        vehicle().z = 0.0f;
        updateMapVehicles(world, 0, 10);
        EXPECT_NEAR(vehicle().angle, 1.0 + c.turn, 1e-6) << c.what;
    }
}

TEST_F(VehicleTest, HeadingsStayWithinOneTurnWhileSteeringLeft) {
    vehicleType().turnRate = 0.01f;  // a circle of 100 pixels at 0.15 per ms
    vehicle().x = 600.0f;
    vehicle().y = 600.0f;
    vehicle().angle = 1.0f;
    vehicle().steer = -1;
    cruise(0.15f);
    // A frame turns 0.15 x 16 x 0.01 = 0.024 radians, so 2000 frames make 48 radians, more than
    // seven full turns to the left.
    constexpr int Frames = 2000;
    for (int frame = 0; frame < Frames; ++frame) {
        updateMapVehicles(world, 0, 16);
        ASSERT_GE(vehicle().angle, 0.0f) << frame;
        ASSERT_LT(vehicle().angle, FullTurn) << frame;
    }
    // fmod keeps the sign of its first argument, so -47 leaves about -3.02 and needs one more turn
    // to reach 3.27. The wide tolerance below allows for float rounding summed over all the
    // frames.
    double expected = std::fmod(1.0 - Frames * 0.024, static_cast<double>(FullTurn));
    if (expected < 0.0) expected += FullTurn;
    EXPECT_NEAR(vehicle().angle, expected, 1e-3);
}

TEST_F(VehicleTest, HeightFollowsClimbAndTheFloorBits) {
    struct Case {
        const char* what;
        std::int32_t flags, driver;
        std::int16_t climb;
        float z, speed;
        float zAfter;
    };
    // Rate 0.001 over 10 ms: a climb of 0.2, a sink of 1.0. The vehicle moves without the collision test, which
    // for types without bits 1 and 8 looks at the grid below the ground.
    vehicle().noRect = 1;
    // The flags are sums of bits: 10 is 2 and 8, 48 is 16 and 32. The hold at -1 does not lift a
    // vehicle that is already deeper, so -5 sinks on to -6. With bits 16 and 32, climb 1 has no
    // effect without a driver and the full sink of 1.0 applies. The fast case needs more than 0.5
    // / 3 = 0.167, and 255.9 + 0.2 is cut to 256.
    const Case cases[] = {
        {"no floor rule", 0, -1, 0, 0.0f, 0.0f, -1.0f},
        {"bit 1: not below 0", 1, -1, 0, 0.0f, 0.0f, 0.0f},
        {"bit 2: not below 0", 2, -1, 0, 0.0f, 0.0f, 0.0f},
        {"bits 2 and 8: held at -1", 10, -1, 0, 0.0f, 0.0f, -1.0f},
        {"bits 2 and 8: deeper stays deeper", 10, -1, 0, -5.0f, 0.0f, -6.0f},
        {"bits 1 and 2: no floor rule", 3, -1, 0, 0.0f, 0.0f, -1.0f},
        {"bit 16 climbs under its driver", 16, 5, 1, 10.0f, 0.0f, 10.2f},
        {"bit 16 descends under its driver", 16, 5, -1, 10.0f, 0.0f, 9.8f},
        {"bits 16 and 32 hover under the driver", 48, 5, 0, 10.0f, 0.0f, 10.0f},
        {"bits 16 and 32 sink without a driver", 48, -1, 1, 10.0f, 0.0f, 9.0f},
        {"bit 16 on the ground lifts off without a driver", 16, -1, 1, 0.0f, 0.0f, 0.2f},
        {"faster than a third of the limit climbs", 0, -1, 1, 0.0f, 0.3f, 0.2f},
        {"not above 256", 16, 5, 1, 255.9f, 0.0f, 256.0f},
    };
    for (const Case& c : cases) {
        vehicleType().movementFlags = c.flags;
        // The test adds no character with index 5; a driver other than -1 is enough for these
        // height rules.
        vehicle().driver = c.driver;
        vehicle().climb = c.climb;
        vehicle().z = c.z;
        vehicle().velocity = c.speed;
        vehicle().x = 400.0f;
        updateMapVehicles(world, 0, 10);
        EXPECT_NEAR(vehicle().z, c.zAfter, 1e-5f) << c.what;
    }
}

TEST_F(VehicleTest, HitsBounceAndHurtBothSides) {
    enum class Struck { Vehicle, Character, KilledCharacter, Scenery };
    struct Case {
        const char* what;
        Struck struck;
        float speedAfter;
        std::int32_t hpAfter;        // the rammer's
        std::int32_t struckHpAfter;  // the other vehicle's or character's
    };
    // 0.5 per ms for 16 ms brings the rammer 8 pixels east, into what stands at x 430 to 436.
    const Case cases[] = {
        {"a vehicle: both lose z / 32 + |bounced speed| x 10, 2.5 to even", Struck::Vehicle, -0.25f, 98, 98},
        {"a character: |speed| x 20", Struck::Character, -0.25f, 98, 90},
        {"a character left without hit points stops nothing", Struck::KilledCharacter, 0.5f, 100, 0},
        {"a wall: bounce and own damage", Struck::Scenery, -0.25f, 98, 0},
    };
    for (const Case& c : cases) {
        // Keeps only the rammer, which has index 0. The lists are cut directly, so the spatial
        // index has to be rebuilt or it would still refer to the objects just removed.
        map().vehicles.resize(1);
        map().characters.clear();
        map().sceneries.clear();
        reindexMap(map());
        vehicle().x = 400.0f;
        vehicle().hp = 100;
        cruise(0.5f);
        std::int32_t struck = -1;
        switch (c.struck) {
            case Struck::Vehicle:
                struck = addVehicle(0, type, 436.0f, 400.0f);
                break;
            case Struck::Character:
            case Struck::KilledCharacter:
                struck = addCharacter(0, 430.0f, 400.0f);
                // Starting from 10, the blow takes exactly the last hit points, which separates
                // the character that dies from the one that stops the vehicle.
                character(0, struck).stats = {StatValue{100, c.struck == Struck::Character ? 100 : 10}};
                break;
            case Struck::Scenery:
                addScenery(0, makeRect(420, 380, 460, 420));
                break;
        }
        updateMapVehicles(world, 0, 16);
        // Holds for the killed character too: the rammer keeps its speed and hit points there, but
        // this frame's step of 8 pixels is still not taken.
        EXPECT_FLOAT_EQ(vehicle().x, 400.0f) << c.what;
        EXPECT_FLOAT_EQ(vehicle().velocity, c.speedAfter) << c.what;
        EXPECT_EQ(vehicle().hp, c.hpAfter) << c.what;
        if (c.struck == Struck::Vehicle) {
            EXPECT_EQ(map().vehicles[1].hp, c.struckHpAfter) << c.what;
        }
        if (c.struck == Struck::Character || c.struck == Struck::KilledCharacter) {
            EXPECT_EQ(character(0, struck).stats[0].current, c.struckHpAfter) << c.what;
        }
    }
}

TEST_F(VehicleTest, ZoneEventsAndTheCameraFollowTheVehicle) {
    struct Case {
        const char* what;
        // Runs after the vehicle has been rebuilt and set in motion, so a case can override any of
        // those values, for example by stopping it again.
        std::function<void(VehicleTest&)> setUp;
        std::vector<std::int32_t> events;
        std::int32_t cameraUpdates;
    };
    const Case cases[] = {
        {"driving inside a zone enters it", [](VehicleTest&) {}, {ZoneVehicleEntersEvent}, 0},
        {"at rest nothing is checked", [](VehicleTest& t) { t.vehicle().velocity = 0.0f; }, {}, 0},
        {"a script moved it there: checked at rest",
         [](VehicleTest& t) {
             t.vehicle().velocity = 0.0f;
             t.vehicle().movedByScript = 1;
         },
         {ZoneVehicleEntersEvent},
         0},
        {"the local player's vehicle",
         [](VehicleTest& t) {
             // Placed far from the vehicle so that it cannot be run over; only its index links it
             // to the vehicle as driver.
             const std::int32_t driver = t.addCharacter(0, 100.0f, 100.0f);
             t.character(0, driver).vehicleIndex = t.v;
             t.addParty(0, {driver});
             t.vehicle().driver = driver;
         },
         {ZoneLocalVehicleEntersEvent},
         1},
        {"followed by the camera",
         [](VehicleTest& t) {
             t.state.cameraFollowMap = 0;
             t.state.cameraFollowKind = FollowVehicle;
             t.state.cameraFollowIndex = t.v;
         },
         {ZoneVehicleEntersEvent},
         1},
        {"a zone switched off is left",
         [](VehicleTest& t) {
             // Starts the vehicle as already inside zone 0, so switching the zone off has
             // something to leave.
             t.vehicle().vehicleZone = 0;
             t.map().zones[0].noRect = 1;
         },
         {ZoneVehicleLeavesEvent},
         0},
        {"a wreck raises none", [](VehicleTest& t) { t.vehicle().wrecked = 1; }, {}, 0},
    };
    for (const Case& c : cases) {
        // With the zones cleared, the one added below has index 0 again, which the switched-off
        // case writes into the vehicle by hand.
        map().zones.clear();
        map().characters.clear();
        state.players.clear();
        reindexMap(map());
        state.cameraFollowMap = -1;
        const std::int32_t zone = addZone(0, makeRect(300, 300, 500, 500), false);
        for (const std::int32_t event : {ZoneVehicleEntersEvent, ZoneVehicleLeavesEvent, ZoneLocalVehicleEntersEvent,
                                         ZoneLocalVehicleLeavesEvent}) {
            // Gives the script of each event one blank line, so that whichever event is raised
            // there is something to run.
            map().zones[zone].scripts[static_cast<std::size_t>(event)].lines.emplace_back();
        }
        // A fresh vehicle drops the zone, driver, wreck and script-move marks of the case before,
        // and with them the type and canMove, which have to be set again.
        vehicle() = Vehicle{};
        vehicle().vehicleType = type;
        vehicle().canMove = 1;
        vehicle().x = 400.0f;
        vehicle().y = 400.0f;
        cruise(0.1f);
        c.setUp(*this);
        // Cleared after the case's own set-up, so that only the one frame below is counted.
        recorder.scripts.clear();
        recorder.cameraUpdates = 0;
        updateMapVehicles(world, 0, 16);
        EXPECT_EQ(zoneEvents(), c.events) << c.what;
        EXPECT_EQ(recorder.cameraUpdates, c.cameraUpdates) << c.what;
        // The mark is used up by the pass, so a move by script causes the check at rest only once.
        EXPECT_EQ(vehicle().movedByScript, 0) << c.what;
        for (const ScriptRun& run : recorder.scripts) {
            EXPECT_EQ(run.relateVehicle, v) << c.what;
            EXPECT_EQ(run.relateCharacter, vehicle().driver) << c.what;
        }
    }
}

TEST_F(VehicleTest, VehicleInsideALargeZoneStaysInIt) {
    // From the middle of a 400-pixel zone out past its east border at 8 pixels a frame.
    const std::int32_t zone = addZone(0, makeRect(200, 200, 600, 600), false);
    for (const std::int32_t event : {ZoneVehicleEntersEvent, ZoneVehicleLeavesEvent}) {
        map().zones[zone].scripts[static_cast<std::size_t>(event)].lines.emplace_back();
    }
    cruise(0.5f);
    std::vector<std::pair<std::int32_t, float>> events;
    // Notes the position at the moment the script runs, which is already the one after the step:
    // 408 for the first frame, not 400.
    recorder.onScript = [&](const ScriptRun& run) { events.emplace_back(run.event, vehicle().x); };
    for (int frame = 0; frame < 40; ++frame) updateMapVehicles(world, 0, 16);
    // Forty frames cover 320 pixels, from 400 to 720, and give exactly one entry and one exit,
    // with no leaving and entering again on the way. With half a width of 16, the outline clears
    // the border at 600 when x reaches 616.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_pair(ZoneVehicleEntersEvent, 408.0f));
    EXPECT_EQ(events[1].first, ZoneVehicleLeavesEvent);
    EXPECT_GT(events[1].second, 615.0f);  // once the outline is clear of the border
    EXPECT_EQ(vehicle().vehicleZone, -1);
}

TEST_F(VehicleTest, StillVehiclesAndTheHurtTimer) {
    struct Case {
        const char* what;
        std::function<void(Vehicle&)> setUp;
        bool moves;
    };
    // The hurt timer runs only for a vehicle that the pass handles: 100 - 16 = 84 for the free
    // one, still 100 for the rest. Types -1 and 99 both lie outside the type table.
    const Case cases[] = {
        {"free to move", [](Vehicle&) {}, true},
        {"cannot move", [](Vehicle& x) { x.canMove = 0; }, false},
        {"not existing", [](Vehicle& x) { x.nonExistent = 1; }, false},
        {"no type", [](Vehicle& x) { x.vehicleType = -1; }, false},
        {"a type past the table", [](Vehicle& x) { x.vehicleType = 99; }, false},
    };
    for (const Case& c : cases) {
        vehicle() = Vehicle{};
        vehicle().vehicleType = type;
        vehicle().canMove = 1;
        vehicle().x = 400.0f;
        vehicle().y = 400.0f;
        vehicle().hurtTimer = 100;
        cruise(0.5f);
        // Comes last, since the lines above would otherwise overwrite the canMove or type that the
        // case wants to test.
        c.setUp(vehicle());
        updateMapVehicles(world, 0, 16);
        EXPECT_EQ(vehicle().x != 400.0f, c.moves) << c.what;
        EXPECT_EQ(vehicle().hurtTimer, c.moves ? 84 : 100) << c.what;
    }
    // Once negative the timer stays.
    vehicle() = Vehicle{};
    vehicle().vehicleType = type;
    vehicle().canMove = 1;
    vehicle().hurtTimer = -5;
    updateMapVehicles(world, 0, 16);
    EXPECT_EQ(vehicle().hurtTimer, -5);
}

}  // namespace
}  // namespace yeb::test
