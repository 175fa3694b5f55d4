// The local player's control stage: its gate and the walk on foot.
#include <cmath>
#include <cstdint>
#include <vector>

#include "control_testing.h"
#include "world/character_steps.h"
#include "world/map_moves.h"
#include "world/update/walking.h"

namespace yeb::test {
namespace {

using PlayerControlTest = ControlFixture;

// Every case starts with a character that is free to act and has RightKey held, then closes one
// gate. Without the gate x would leave 320 and the walk frame would not come out as 0. The gate
// wants canMove to be exactly 1, so 255 blocks although it is not zero.
TEST_F(PlayerControlTest, ACharacterNotFreeToActStandsStillWithWalkFrameZero) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas that capture nothing, so the fixture is
        // handed in as the argument.
        void (*set)(PlayerControlTest&);
    };
    const std::vector<Case> cases{
        {"may not move", [](PlayerControlTest& t) { t.me().canMove = 0; }},
        {"may move only when exactly 1", [](PlayerControlTest& t) { t.me().canMove = 255; }},
        {"a command runs", [](PlayerControlTest& t) { t.me().commandQueueTop = 0; }},
        {"dying", [](PlayerControlTest& t) { t.me().state = 2; }},
        {"dead", [](PlayerControlTest& t) { t.me().state = 3; }},
        {"out of the world", [](PlayerControlTest& t) { t.me().nonExistent = 1; }},
        {"message box", [](PlayerControlTest& t) { t.windows[InterfaceWindowId::messageBox].shown = -1; }},
        {"found item", [](PlayerControlTest& t) { t.windows[InterfaceWindowId::foundItem].shown = -1; }},
        {"code keypad", [](PlayerControlTest& t) { t.windows[InterfaceWindowId::codeKeypad].shown = -1; }},
        {"locked popup", [](PlayerControlTest& t) { t.windows[InterfaceWindowId::locked].shown = -1; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // All cases share one fixture. Each field that a case may change is first put back to its
        // open value, or a gate closed earlier would hide whether this one works.
        me().canMove = 1;
        me().commandQueueTop = -1;
        me().state = 0;
        me().nonExistent = 0;
        for (InterfaceWindow& w : windows.windows) w.shown = 0;
        me().x = 320.0f;
        me().walkFrame = 5;
        local().directionBits = RightKey;
        // Button and latch start out different, so that a change of the latch would show.
        local().remoteMineButton = -1;
        local().remoteMineLatch = 0;
        // The gate is closed after the resets, which would otherwise open it again.
        k.set(*this);
        const PlayerFrame frame = run();
        EXPECT_EQ(me().x, 320.0f);
        EXPECT_EQ(me().walkFrame, 0);
        // A character held still is still reported in the frame. Only a player without a usable
        // character gets map -1, as the next test checks.
        EXPECT_EQ(frame.map, map);
        EXPECT_EQ(frame.character, hero);
        EXPECT_EQ(frame.horizontalStep, 0);
        EXPECT_EQ(local().remoteMineLatch, 0) << "the latch keeps its value while the character may not act";
    }
}

// Here the stage finds nobody to control, which differs from the closed gate above: the frame
// carries map -1 instead of the real map and character. The cases break each link in turn, from
// local player to map, to party member, to character, both with -1 and with indices beyond what
// exists.
TEST_F(PlayerControlTest, APlayerWithoutACharacterOnItsMapSkipsBothStages) {
    struct Case {
        const char* what;
        void (*set)(PlayerControlTest&);
    };
    const std::vector<Case> cases{
        {"no controlled member", [](PlayerControlTest& t) { t.local().controlledMember = -1; }},
        {"member beyond the party", [](PlayerControlTest& t) { t.local().controlledMember = 3; }},
        {"no map", [](PlayerControlTest& t) { t.local().mapIndex = -1; }},
        {"map not loaded", [](PlayerControlTest& t) { t.local().mapIndex = 4; }},
        {"member names no character", [](PlayerControlTest& t) { t.local().party[0].character = 9; }},
        {"no such local player", [](PlayerControlTest& t) { t.state.localPlayer = 2; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Player saved = local();
        state.localPlayer = player;
        local().directionBits = RightKey;
        k.set(*this);
        const PlayerFrame frame = run();
        EXPECT_EQ(frame.map, -1);
        EXPECT_EQ(me().x, 320.0f);
        // A case may have changed the index or the player's own fields, so both are restored. The
        // next case then fails on its own broken link and not on this one.
        state.localPlayer = player;
        local() = saved;
    }
}

TEST_F(PlayerControlTest, TheKeysGiveAStepAlongEachAxisAndTheFacing) {
    struct Case {
        const char* what;
        std::int32_t keys;
        float dx;
        float dy;
        std::int32_t facing;
    };
    // 0.2 pixels per ms over 100 ms: 20 pixels; facing 1 (north-west) is what the character had.
    const std::vector<Case> cases{
        {"left", LeftKey, -20.0f, 0.0f, 0},
        {"right", RightKey, 20.0f, 0.0f, 4},
        {"up", UpKey, 0.0f, -20.0f, 2},
        {"down", DownKey, 0.0f, 20.0f, 6},
        {"left and right cancel", LeftKey | RightKey, 0.0f, 0.0f, 1},
        {"left, right and up", LeftKey | RightKey | UpKey, 0.0f, -20.0f, 2},
        {"diagonal faces the vertical key", UpKey | RightKey, 20.0f, -20.0f, 2},
        {"up, down and left", UpKey | DownKey | LeftKey, -20.0f, 0.0f, 0},
        {"nothing", 0, 0.0f, 0.0f, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        me().x = 320.0f;
        me().y = 320.0f;
        // Runs after x and y are set by hand, so that the floor is worked out for the starting
        // place and not for where the previous case ended.
        updateCharacterFloor(state.maps, map, hero);
        // No key in the table gives facing 1, so a 1 afterwards proves that the facing was kept.
        // That happens when left and right cancel and when nothing is pressed.
        me().direction = 1;
        // Starting at 6 makes both outcomes visible as a change: 1 after a step and 0 at rest.
        me().walkFrame = 6;
        state.stepsWalked = 0;
        local().moveLatch = 0;
        local().directionBits = k.keys;
        recorder.cameraUpdates = 0;
        const PlayerFrame frame = run(100, 3);
        const bool moved = k.dx != 0.0f || k.dy != 0.0f;
        EXPECT_EQ(me().x, 320.0f + k.dx);
        EXPECT_EQ(me().y, 320.0f + k.dy);
        EXPECT_EQ(me().direction, k.facing);
        // The step fields are flags and not distances: -1 means that the character moved along
        // that axis, whichever way it went. Left and right both give -1.
        EXPECT_EQ(frame.horizontalStep, k.dx != 0.0f ? -1 : 0);
        EXPECT_EQ(frame.verticalStep, k.dy != 0.0f ? -1 : 0);
        EXPECT_EQ(me().walkFrame, moved ? 1 : 0);
        EXPECT_EQ(local().moveLatch, moved ? -1 : 0);
        EXPECT_EQ(recorder.cameraUpdates, moved ? 1 : 0);
        // The two axes are added up, so the diagonal counts 20 + 20 = 40 and not the length of the
        // slanted path.
        EXPECT_EQ(state.stepsWalked, static_cast<std::int32_t>(std::fabs(k.dx) + std::fabs(k.dy)));
        EXPECT_EQ(me().collisionBox, characterBox(me().x, me().y)) << "the box follows the step";
    }
}

TEST_F(PlayerControlTest, ABlockedDiagonalSlidesAlongXThenY) {
    struct Case {
        const char* what;
        std::vector<Rect> walls;
        float x;
        float y;
    };
    // UpKey and right from (320, 320) to (340, 300): a wall above stops y, one to the right too stops x.
    const Rect above = makeRect(300, 280, 400, 310);
    // At x 320 the character's box ends at 332, one pixel short of this wall; at 340 it would end
    // at 352, inside it. Only a step that includes x is stopped.
    const Rect right = makeRect(333, 300, 400, 400);
    // This wall is met only when both axes move. Either slide alone would be free, so ending at
    // (340, 320) shows that x is tried before y.
    const Rect aboveRight = makeRect(333, 280, 400, 305);
    const std::vector<Case> cases{
        {"free", {}, 340.0f, 300.0f},
        {"wall above: slides along x", {above}, 340.0f, 320.0f},
        {"wall to the right: slides along y", {right}, 320.0f, 300.0f},
        {"only the diagonal is blocked: x first", {aboveRight}, 340.0f, 320.0f},
        {"corner: no step", {above, right}, 320.0f, 320.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Walls of the previous case would otherwise still stand and block this one.
        state.maps[map].sceneries.clear();
        for (const Rect& wall : k.walls) addScenery(map, wall, 200);
        me().x = 320.0f;
        me().y = 320.0f;
        me().walkFrame = 4;
        updateCharacterFloor(state.maps, map, hero);
        local().directionBits = UpKey | RightKey;
        const PlayerFrame frame = run();
        EXPECT_EQ(me().x, k.x);
        EXPECT_EQ(me().y, k.y);
        EXPECT_EQ(me().direction, 2) << "a blocked character still turns";
        EXPECT_EQ(frame.horizontalStep, k.x != 320.0f ? -1 : 0);
        EXPECT_EQ(frame.verticalStep, k.y != 320.0f ? -1 : 0);
        // The walk frame falls to 0 only when neither slide is possible. A slide along one axis
        // still counts as walking, so the other cases leave the frame unchecked.
        if (k.x == 320.0f && k.y == 320.0f) {
            EXPECT_EQ(me().walkFrame, 0);
        }
    }
}

// Down from (320, 320), whose box spans x 308 to 332: a post whose end lies a few pixels over the box's side
// takes the walker round it, toward the nearer side and no farther than the frame's travel (20 pixels in 100 ms).
// Farther over, up to the whole box and a few pixels beyond it, only the end of a wall that goes on four cells past
// the other side is slid round; a post or a counter the walker could pass the other way sooner stops it, as does
// a way round that is itself blocked.
TEST_F(PlayerControlTest, AWalkerHeldBackByTheEndOfAPostOrOfAWallItStandsOverSlidesRoundIt) {
    struct Case {
        const char* what;
        std::vector<Rect> walls;
        std::int32_t elapsedMs;
        float x;
    };
    // The slide is the overlap, capped by the frame's travel. A post from 329 overlaps the box's
    // end at 332 by 3, so x goes to 317; in 10 ms only 2 pixels are possible, giving 318. The wall
    // from 302 would need 30 pixels, so one frame gets 20 of them and ends at 300. In the last
    // case the 3 pixels to the left would put the box's side at 305, inside the second wall, which
    // ends at 307.
    const std::vector<Case> cases{
        {"3 pixels over the right side: 3 to the left", {makeRect(329, 337, 400, 400)}, 100, 317.0f},
        {"3 pixels over the left side: 3 to the right", {makeRect(250, 337, 311, 400)}, 100, 323.0f},
        {"8 pixels over: round it", {makeRect(324, 337, 400, 400)}, 100, 312.0f},
        {"the frame's travel, 2 pixels, of the 3", {makeRect(329, 337, 400, 400)}, 10, 318.0f},
        {"9 pixels over a wall's end: round it", {makeRect(323, 337, 560, 400)}, 100, 311.0f},
        {"9 pixels over a post 32 wide: stopped", {makeRect(323, 337, 355, 400)}, 100, 320.0f},
        {"wholly over a wall, its end 6 beyond the box: off it", {makeRect(302, 337, 560, 400)}, 100, 300.0f},
        {"9 pixels over a counter 77 wide: stopped", {makeRect(323, 337, 400, 400)}, 100, 320.0f},
        {"wholly over a post 32 wide: stopped", {makeRect(304, 337, 336, 400)}, 100, 320.0f},
        {"the way round blocked", {makeRect(329, 337, 400, 400), makeRect(250, 300, 307, 400)}, 100, 320.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.maps[map].sceneries.clear();
        for (const Rect& wall : k.walls) addScenery(map, wall, 200);
        me().x = 320.0f;
        me().y = 320.0f;
        updateCharacterFloor(state.maps, map, hero);
        local().directionBits = DownKey;
        const PlayerFrame frame = run(k.elapsedMs);
        EXPECT_EQ(me().x, k.x);
        // A frame spent sliding takes no step down, even where the slide has already cleared the
        // post.
        EXPECT_EQ(me().y, 320.0f);
        EXPECT_EQ(me().direction, 6) << "it faces the way it was sent";
        EXPECT_EQ(frame.horizontalStep, k.x != 320.0f ? -1 : 0);
        EXPECT_EQ(frame.verticalStep, 0);
    }
}

// The count is the difference between the rounded positions before and after, not the rounded
// distance. From 300.3, a move of 0.4 ends at 300.7, which rounds to 301 and counts 1; from 300.1,
// a move of 0.3 ends at 300.4 and counts 0.
TEST_F(PlayerControlTest, StepsWalkedCountsTheWholePixelsCrossedAsRounded) {
    struct Case {
        float from;
        float speed;
        std::int32_t elapsedMs;
        std::int32_t counted;
    };
    const std::vector<Case> cases{
        {300.3f, 0.4f, 1, 1},     // 300 to 301
        {300.1f, 0.3f, 1, 0},     // 300 to 300
        {300.0f, 0.2f, 250, 50},  // a long frame moves 50 pixels at once
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from);
        me().x = k.from;
        me().speed = k.speed;
        // Starting at 7 shows that the stage adds to the count and does not overwrite it.
        state.stepsWalked = 7;
        local().directionBits = RightKey;
        run(k.elapsedMs);
        EXPECT_EQ(state.stepsWalked, 7 + k.counted);
    }
}

// What decides is a vertical speed of exactly 0, not the height: a character at z 20 with no
// vertical speed still jumps. A negative z halves the jump.
TEST_F(PlayerControlTest, TheJumpKeyLeavesTheGroundOnlyWhenNotMovingVertically) {
    struct Case {
        const char* what;
        double speedBefore;
        float z;
        double speedAfter;
    };
    // The long decimals are the float 0.36 widened to double, and its half. The comparison below
    // is exact, so 0.36 written as a double would not match.
    const std::vector<Case> cases{
        {"on the ground", 0.0, 0.0f, 0.36000001430511475},
        {"above it", 0.0, 20.0f, 0.36000001430511475},
        {"in a pit: half", 0.0, -5.0f, 0.18000000715255737},
        {"already rising", 0.1, 0.0f, 0.1},
        {"falling", -0.2, 30.0f, -0.2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        me().verticalSpeed = k.speedBefore;
        me().z = k.z;
        local().directionBits = JumpKey;
        run();
        EXPECT_EQ(me().verticalSpeed, k.speedAfter);
        EXPECT_EQ(me().z, k.z) << "gravity is not this stage's";
    }
}

TEST_F(PlayerControlTest, AnObstacleBelowTheProbeHeightIsSteppedOntoByFourPixels) {
    struct Case {
        std::int32_t height;
        float x;
        float z;
    };
    const std::vector<Case> cases{
        {2, 340.0f, 4.0f},   // below z + 4: the step is taken and lifts the character
        {4, 320.0f, 0.0f},   // reaches z + 4: the step is blocked
        {-1, 340.0f, 0.0f},  // nothing under the probe at z: a plain step
    };
    // The obstacle begins at x 340. The box ends at 332 before the step and at 352 after it, so it
    // is the step that meets the obstacle.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.height);
        state.maps[map].sceneries.clear();
        // A negative height stands for no obstacle at all.
        if (k.height >= 0) addScenery(map, makeRect(340, 300, 360, 340), k.height);
        me().x = 320.0f;
        me().z = 0.0f;
        updateCharacterFloor(state.maps, map, hero);
        local().directionBits = RightKey;
        run();
        EXPECT_EQ(me().x, k.x);
        // The lift is the fixed 4 pixels and not the obstacle's own height: one of height 2 still
        // leaves the character at z 4.
        EXPECT_EQ(me().z, k.z);
    }
}

TEST_F(PlayerControlTest, WalkingIntoACharacterRaisesItsTouchEventBeforeTheStep) {
    // Standing at y 290, this fighter is in the way of a step up to y 300 but does not touch the
    // hero at 320.
    const std::int32_t other = addFighter(320.0f, 290.0f);
    struct Case {
        const char* what;
        bool script;
        std::int32_t keys;
        std::size_t runs;
        float x;
    };
    const std::vector<Case> cases{
        {"blocked by it", true, UpKey, 1, 320.0f},
        {"no touch script", false, UpKey, 0, 320.0f},
        {"the diagonal meets it, the slide along x goes on", true, UpKey | LeftKey, 1, 300.0f},
        {"walking away", true, DownKey, 0, 320.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        recorder.scripts.clear();
        // The slot is emptied first because the previous case may have left a script in it, and
        // the case without a script needs it empty.
        character(map, other).scripts[TouchedByPartyEvent] = Script{};
        if (k.script) giveScript(character(map, other).scripts[TouchedByPartyEvent]);
        me().x = 320.0f;
        me().y = 320.0f;
        updateCharacterFloor(state.maps, map, hero);
        local().directionBits = k.keys;
        run();
        // An assertion that ends the test, since the first entry is read below. Exactly one run
        // also means that a diagonal followed by a slide does not raise the event twice.
        ASSERT_EQ(recorder.scripts.size(), k.runs);
        if (k.runs == 1) {
            const ScriptRun& touch = recorder.scripts[0];
            EXPECT_EQ(touch.ownerKind, ScriptOwnerKind::character);
            EXPECT_EQ(touch.ownerIndex, other);
            EXPECT_EQ(touch.event, TouchedByPartyEvent);
            EXPECT_EQ(touch.map, map);
            EXPECT_EQ(touch.relateCharacter, hero);
        }
        EXPECT_EQ(me().x, k.x);
    }
}

// A touch script that takes the party to another map leaves the old slot behind: the step computed before
// the script is not applied to it, and nothing is picked up or counted for it.
TEST_F(PlayerControlTest, ATouchScriptThatMovesThePartyAwayEndsTheStage) {
    // The fixture's own map has index 0, so this one becomes map 1, the target of the move.
    addMap(9, 9);
    const std::int32_t other = addFighter(320.0f, 290.0f);
    giveScript(character(map, other).scripts[TouchedByPartyEvent]);
    // The hook plays the part of the script's body: the move happens while the stage is still
    // trying its step.
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.ownerKind == ScriptOwnerKind::character && run.event == TouchedByPartyEvent)
            moveCharacterToMap(world, hero, 0, 1, false);
    };
    local().directionBits = UpKey | LeftKey;
    const PlayerFrame frame = run();
    EXPECT_EQ(local().mapIndex, 1);
    // The same keys against a fighter in the same place ended at x 300 in the test above. Staying
    // at 320 shows that the slide was dropped after the move.
    EXPECT_EQ(me().x, 320.0f);
    EXPECT_EQ(state.stepsWalked, 0);
    EXPECT_EQ(frame.horizontalStep, 0);
}

TEST_F(PlayerControlTest, WhatLiesUnderfootIsPickedUpWithinItsHeights) {
    struct Case {
        const char* what;
        float z;
        std::uint8_t noRect;
        std::int32_t respawnCounter;
        std::int32_t look;
        bool taken;
    };
    const std::vector<Case> cases{
        {"on the ground", 0.0f, 0, 0, -1, true}, {"at the highest", 50.0f, 0, 0, -1, true},
        {"above it", 51.0f, 0, 0, -1, false},    {"no rect", 0.0f, 1, 0, -1, false},
        {"still gone", 0.0f, 0, 1, -1, false},   {"containers too", 0.0f, 0, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.maps[map].mapItems.clear();
        // The box spans 308 to 332 at the start, 328 to 352 after one step and 348 to 372 after
        // two. It misses the item at first, then lies over it in both runs.
        const std::int32_t item = addMapItem(map, makeRect(345, 310, 350, 320));
        MapItem& m = state.maps[map].mapItems[static_cast<std::size_t>(item)];
        m.passable = 1;
        m.look = k.look;
        m.respawnCounter = k.respawnCounter;
        m.money.scaled = 50000;
        local().money.scaled = 0;
        for (InterfaceWindow& w : windows.windows) w.shown = 0;
        me().x = 320.0f;
        me().z = k.z;
        me().noRect = k.noRect;
        local().directionBits = RightKey;
        run();
        ASSERT_EQ(me().x, 340.0f);
        EXPECT_EQ(local().money.scaled, k.taken ? 50000 : 0);
        // A shown window such as the found item one holds the character still, so all are closed
        // before the second step.
        for (InterfaceWindow& w : windows.windows) w.shown = 0;
        run();  // still over it: a taken item waits for its return
        ASSERT_EQ(me().x, 360.0f);
        // A second pickup would make this 100000.
        EXPECT_EQ(local().money.scaled, k.taken ? 50000 : 0);
    }
}

}  // namespace
}  // namespace yeb::test
