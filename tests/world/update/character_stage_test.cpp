/*
 * Drives the per-frame update of a map's characters in a small fixture world and checks the state
 * it leaves behind. Some tests call advanceCharacterStep through step() to look at one stretch of
 * walking alone; the others go through runStage(), which runs updateMapCharacters over the map, so
 * walking, queued commands, AI, timers, falling and zone scripts meet in the order of the real
 * stage. SetUp gives each test a fresh map and walker, and loops over cases set again the fields
 * their outcome depends on. The recorder counts camera updates and lets a test act from inside a
 * running script.
 */
#include "world/update/character_stage.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "base/error.h"
#include "world/map_moves.h"
#include "world/spatial_index.h"
#include "world/update/character_physics.h"
#include "world/world_testing.h"

namespace yeb::test {
namespace {

// A walker standing on the flat floor of an open 10 x 10 map.
struct CharacterStageTest : WorldFixture {
    std::int32_t walker = -1;

    // The map has to exist before the walker is put on it. The speed of 0.1 pixels per ms turns
    // 100 ms into 10 pixels, and the expected positions below rest on that.
    void SetUp() override {
        addMap(9, 9);
        walker = addCharacter(0, 144.0f, 144.0f);
        me().stats = {{10, 10}};
        me().speed = 0.1f;
    }
    // Looks the walker up anew on each call, because adding a character can move the list; do not
    // keep the reference across such an add.
    Character& me() { return character(0, walker); }
    // Sets only the direction and the distance left. No box is reserved, so a test about
    // reservedBox fills that in itself.
    void startStep(std::int32_t direction, float distance) {
        me().stepDirection = direction;
        me().stepDistance = distance;
    }
    bool step(std::int32_t elapsedMs, std::int32_t ticks = 0) {
        return advanceCharacterStep(world, 0, walker, elapsedMs, ticks);
    }
    void runStage(std::int32_t elapsedMs = 16, std::int32_t ticks = 0) {
        updateMapCharacters(world, 0, elapsedMs, ticks);
    }
};

// One stretch of walking with its outcome: dx and dy count from the start at 144, and
// distanceAfter goes below zero when the frame was longer than the step needed.
struct StepCase {
    const char* name;
    std::int32_t direction;
    float distance;
    std::int32_t elapsedMs;
    float dx;
    float dy;
    float distanceAfter;
};

TEST_F(CharacterStageTest, AStepMovesAtWalkSpeedAndEndsExactlyAtItsEnd) {
    // The position moves by the smaller of the distance left and speed times time, but the
    // distance is charged the full amount. With 3 pixels left and 100 ms, the walker moves 3 and
    // the distance ends at 3 - 10 = -7. Direction 9 moves nothing yet is charged 10 all the same,
    // so such a step still runs out.
    const StepCase cases[] = {
        {"east", 4, 32.0f, 100, 10.0f, 0.0f, 22.0f},
        {"north-west", 1, 32.0f, 50, -5.0f, -5.0f, 27.0f},
        {"the last move stops at the end", 6, 3.0f, 100, 0.0f, 3.0f, -7.0f},
        {"a diagonal moves its full length on both axes", 5, 32.0f, 400, 32.0f, 32.0f, -8.0f},
        {"an unknown direction stays put", 9, 32.0f, 100, 0.0f, 0.0f, 22.0f},
    };
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.name);
        me().x = 144.0f;
        me().y = 144.0f;
        startStep(k.direction, k.distance);
        EXPECT_TRUE(step(k.elapsedMs));
        EXPECT_EQ(me().x, 144.0f + k.dx);
        EXPECT_EQ(me().y, 144.0f + k.dy);
        EXPECT_EQ(me().stepDistance, k.distanceAfter);
        // The box must follow the position in the same call: after the east case the walker is at
        // (154, 144) and the box is (142, 136) to (166, 160).
        EXPECT_EQ(me().collisionBox,
                  makeRect(static_cast<std::int32_t>(me().x) - 12, static_cast<std::int32_t>(me().y) - 8,
                           static_cast<std::int32_t>(me().x) + 12, static_cast<std::int32_t>(me().y) + 16));
    }
}

TEST_F(CharacterStageTest, ABlockedStepWaitsAndTheWalkCycleRestsUnlessThereIsSomethingToDo) {
    addScenery(0, makeRect(156, 120, 170, 170), 64);  // the way east is taken from the walker's side on
    notePlaced(world, 0, IndexedKind::Scenery, 0);
    startStep(FacingEast, 32.0f);
    me().walkFrame = 5;
    // The walker's box ends at x = 156, exactly where the scenery begins, so even the 1.6 pixels
    // of this frame are refused. A refused step keeps its full distance and can be tried again
    // later.
    EXPECT_FALSE(step(16));
    EXPECT_EQ(me().walkFrame, 0);
    EXPECT_EQ(me().stepDistance, 32.0f);
    EXPECT_EQ(me().x, 144.0f);

    state.maps[0].sceneries.clear();
    // The scenery list was emptied directly, so the index is rebuilt to match it before the walker
    // tries the same way again.
    reindexMap(world, 0);
    me().walkFrame = 6;
    EXPECT_TRUE(step(50, 3));  // still stepping: 6 + 3 wraps to 1
    EXPECT_EQ(me().walkFrame, 1);
    // The 50 ms before took 5 of the 32 pixels; 500 ms cover 50, more than the 27 left, so the
    // step ends within this call.
    EXPECT_TRUE(step(500, 3));  // the step is over and nothing else is to do
    EXPECT_EQ(me().walkFrame, 0);
    startStep(FacingEast, 32.0f);
    me().movePath = {1};  // a route keeps the cycle going
    EXPECT_TRUE(step(500, 3));
    EXPECT_EQ(me().walkFrame, 3);
}

TEST_F(CharacterStageTest, TheCameraFollowsTheCharacterItWatches) {
    const std::int32_t other = addCharacter(0, 64.0f, 64.0f);
    addParty(0, {other});
    const struct {
        std::int32_t kind, map, index, mover, updates;
    } cases[] = {
        {1, 0, walker, walker, 1},                             // followed by index
        {1, 0, walker, other, 0},  {1, 1, walker, walker, 0},  // another map's character of that index
        {0, -1, -1, other, 1},                                 // no follow: the local player's controlled character
        {0, -1, -1, walker, 0},
    };
    // The distance is filled up again for each case so that the mover really moves; with a
    // finished step, a count of 0 would prove nothing about whom the camera watches.
    for (const auto& k : cases) {
        state.cameraFollowKind = k.kind;
        state.cameraFollowMap = k.map;
        state.cameraFollowIndex = k.index;
        recorder.cameraUpdates = 0;
        character(0, k.mover).speed = 0.1f;
        character(0, k.mover).stepDirection = FacingEast;
        character(0, k.mover).stepDistance = 32.0f;
        advanceCharacterStep(world, 0, k.mover, 10, 0);
        EXPECT_EQ(recorder.cameraUpdates, k.updates) << k.kind << ' ' << k.map << ' ' << k.mover;
    }
}

// Each of the three is out of play for a different reason, and index 0 already counts as sitting
// in a vehicle or at a turret. All get a step, running timers and a height, so any part of the
// stage that touched them would show.
TEST_F(CharacterStageTest, CharactersOutOfPlayGetNothingOfTheStage) {
    const std::int32_t absent = addCharacter(0, 64.0f, 64.0f);
    const std::int32_t driving = addCharacter(0, 96.0f, 64.0f);
    const std::int32_t gunning = addCharacter(0, 192.0f, 64.0f);
    character(0, absent).nonExistent = 1;
    character(0, driving).vehicleIndex = 0;
    character(0, gunning).turretIndex = 0;
    for (const std::int32_t i : {absent, driving, gunning}) {
        Character& c = character(0, i);
        c.speed = 0.1f;
        c.stepDirection = FacingEast;
        c.stepDistance = 32.0f;
        c.weaponCooldown = 100;
        c.hurtTimer = 100;
        c.z = 50.0f;
    }
    runStage();
    for (const std::int32_t i : {absent, driving, gunning}) {
        const Character& c = character(0, i);
        EXPECT_EQ(c.stepDistance, 32.0f);
        EXPECT_EQ(c.weaponCooldown, 100);
        EXPECT_EQ(c.hurtTimer, 100);
        EXPECT_EQ(c.z, 50.0f);
    }
}

TEST_F(CharacterStageTest, AStepInProgressHoldsBackTheCommandsAndAFinishedOneFreesTheReservation) {
    // The command is a bit chosen by the direction, shifted by 2, joined with the low bits 3: for
    // east, 1 << 6 | 3 = 67. A top of 0 means one command waits, and -1 means the queue is empty.
    me().commandQueue = {(1 << (FacingEast + 2)) | 3};
    me().commandQueueTop = 0;
    startStep(FacingEast, 32.0f);
    me().reservedBox = makeRect(164, 136, 188, 160);
    runStage(100);
    EXPECT_EQ(me().x, 154.0f);
    EXPECT_EQ(me().commandQueueTop, 0);

    // 22 pixels are left and 250 ms cover 25, so the walker stops at 154 + 22 = 176. The next step
    // leads to 208, whose box spans 208 - 12 = 196 to 208 + 12 = 220; that reservation takes the
    // place of the old one at 164 to 188.
    runStage(250);  // the step ends at 176 and the queued east step starts at once
    EXPECT_EQ(me().x, 176.0f);
    EXPECT_EQ(me().commandQueueTop, -1);
    EXPECT_EQ(me().stepDistance, 32.0f);
    EXPECT_EQ(me().reservedBox, makeRect(196, 136, 220, 160));
}

TEST_F(CharacterStageTest, OnlyACharacterWithJustARouteRecordsItsHome) {
    me().x = 200.0f;
    me().y = 80.0f;
    me().direction = 6;
    me().homeCellX = 1;
    me().homeCellY = 1;
    me().movePath = {2};
    me().canMove = 0;  // the route is not walked: the character only stands
    // Cells are 32 pixels wide: 200 / 32 gives column 6 and 80 / 32 gives row 2, both different
    // from the 1 set before.
    runStage();
    EXPECT_EQ(me().homeCellX, 6);
    EXPECT_EQ(me().homeCellY, 2);
    EXPECT_EQ(me().homeDirection, 6);

    // At x = 40 the column would be 1, so a home still at 6 shows that nothing was recorded under
    // this style.
    me().x = 40.0f;
    me().autoMoveStyle = 65539;
    runStage();
    EXPECT_EQ(me().homeCellX, 6);
}

TEST_F(CharacterStageTest, TheAiDecidesOnlyBetweenStepsAndWhenItsGateIsOpen) {
    state.teams = {Team{u"blue", {Friendly, Hostile}}, Team{u"red", {Hostile, Friendly}}};
    const std::int32_t enemy = addCharacter(0, 300.0f, 144.0f);
    character(0, enemy).team = 1;
    // Each row closes one gate and leaves the others open, so a failure names the gate. The value
    // 2 for canMove and aiEnabled matters: a plain test for nonzero would let the AI decide.
    const struct {
        const char* name;
        std::function<void(Character&)> close;
        bool decides;
    } cases[] = {
        {"open", [](Character&) {}, true},
        {"cannot move", [](Character& c) { c.canMove = 2; }, false},
        {"not AI-driven", [](Character& c) { c.aiEnabled = 2; }, false},
        {"its Action script runs", [](Character& c) { c.scripts[0].running = 255; }, false},
        {"no AI", [](Character& c) { c.aiState = 5; }, false},
        {"a step in progress", [](Character& c) { c.stepDistance = 32.0f, c.stepDirection = 8; }, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        me().team = 0;
        me().canMove = 1;
        me().aiEnabled = 1;
        me().aiState = 0;
        me().attackTarget = -1;
        me().direction = FacingEast;
        me().stepDistance = 0.0f;
        me().scripts[0].running = 0;
        k.close(me());
        // With no time passing, the step in progress cannot finish within the call and open the
        // gate by itself.
        runStage(0);
        EXPECT_EQ(me().attackTarget, k.decides ? enemy : -1);
    }
}

TEST_F(CharacterStageTest, TheDeadOnlyCountTheirTimersAndTheDyingFallToo) {
    me().state = 3;
    me().z = 20.0f;
    me().hurtTimer = 50;
    me().weaponCooldown = 50;
    startStep(FacingEast, 32.0f);
    runStage(10);
    EXPECT_EQ(me().hurtTimer, 40);
    EXPECT_EQ(me().weaponCooldown, 50);
    EXPECT_EQ(me().z, 20.0f);
    EXPECT_EQ(me().x, 144.0f);

    // In state 2 the height drops and the hurt timer runs on from 40 to 30, while the step and the
    // weapon cooldown stay frozen as they were in state 3.
    me().state = 2;
    me().stats[0].current = 0;
    runStage(10);
    EXPECT_EQ(me().weaponCooldown, 50);
    EXPECT_EQ(me().x, 144.0f);
    EXPECT_LT(me().z, 20.0f);
    EXPECT_EQ(me().hurtTimer, 30);
}

TEST_F(CharacterStageTest, AppendedCharactersWaitForTheNextFrame) {
    Zone zone;
    zone.rect = makeRect(0, 0, 320, 320);
    zone.scripts[OtherEntersZoneEvent].lines.resize(1);
    state.maps[0].zones.push_back(zone);
    std::int32_t added = -1;
    recorder.onScript = [&](const ScriptRun&) {
        // The zone can raise its script again in the second frame; this guard keeps the test at
        // one added character.
        if (added >= 0) return;
        added = addCharacter(0, 64.0f, 64.0f);
        character(0, added).hurtTimer = 100;
    };
    // This flag lets the walker raise the zone's event, which is what runs the callback in the
    // middle of the stage.
    me().characterFlags |= 1;
    runStage(10);
    ASSERT_EQ(added, 1);
    // An untouched timer shows that the stage settled how many characters it would visit before
    // the script ran; a loop that read the size again would have made it 90.
    EXPECT_EQ(character(0, added).hurtTimer, 100);
    runStage(10);
    EXPECT_EQ(character(0, added).hurtTimer, 90);
}

TEST_F(CharacterStageTest, ScriptsCannotGrowTheCharactersFromTheUpdateStartToTheLanding) {
    addMap(9, 9);
    const std::int32_t stranger = addCharacter(1, 64.0f, 64.0f);
    const std::int32_t below = addCharacter(0, 144.0f, 150.0f);  // the walker comes down onto it
    character(0, below).characterFlags = 0;                      // it raises no zone event of its own
    Zone zone;
    zone.rect = makeRect(0, 0, 320, 320);
    zone.scripts[OtherEntersZoneEvent].lines.resize(1);
    state.maps[0].zones.push_back(zone);

    struct Attempt {
        ScriptOwnerKind owner;
        int moveError;
        int loadError;
    };
    std::vector<Attempt> attempts;
    recorder.onScript = [&](const ScriptRun& run) {
        Attempt a{run.ownerKind, 0, 0};
        // Both calls are tried separately so that a refusal of the first does not hide the second.
        // The errors are caught here, inside the script, so the stage runs on to its later steps.
        try {
            checkMapTableMayGrow(state);
        } catch (const Error& e) {
            a.loadError = e.number();
        }
        try {
            if (character(1, stranger).nonExistent == 0) moveCharacterToMap(world, stranger, 1, 0, true);
        } catch (const Error& e) {
            a.moveError = e.number();
        }
        attempts.push_back(a);
    };
    me().z = 64.5f;
    me().verticalSpeed = -0.1;
    me().characterFlags |= 1;
    runStage(16);
    // The order of the attempts tells the phases apart: while the walker is being lifted over the
    // one below, the list is held and both calls fail; by the time of the zone script the hold is
    // gone.
    ASSERT_EQ(attempts.size(), 3u);  // two lifts over the one below, then the zone
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(attempts[k].owner, ScriptOwnerKind::character);
        EXPECT_EQ(attempts[k].moveError, err::ArrayLocked);
        EXPECT_EQ(attempts[k].loadError, err::ArrayLocked);
    }
    EXPECT_EQ(attempts[2].owner, ScriptOwnerKind::zone);
    EXPECT_EQ(attempts[2].moveError, 0);
    EXPECT_EQ(attempts[2].loadError, 0);
    // A moveError of 0 would also fit a move that was skipped. The third character, beside the
    // walker and the one below, proves that the stranger arrived.
    EXPECT_EQ(state.maps[0].characters.size(), 3u);
    EXPECT_EQ(state.listHold.list, HeldList::None);
}

}  // namespace
}  // namespace yeb::test
