// The frame head: input, interface and probes always; clocks, player, waits only without a screen; the rest
// only on frames that took time, and the maps in play in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/world_update.h"
#include "game/message_log.h"
#include "support/recording_shell.h"

namespace yeb {
namespace {

// The interface's step goes into the frame's order of calls.
struct FrameShell final : test::RecordingShell {
    // Only the reference is kept, so the interface's entry lands in the same list as the fixture's
    // own and their order can be compared.
    explicit FrameShell(std::vector<std::string>& calls) : calls(calls) {}
    void updateInterfaceScreens() override { calls.push_back("interface"); }
    std::vector<std::string>& calls;
};

// The fixture is the player's input and the world's stages: each call goes into the order of calls.
struct FrameHead : ::testing::Test, PlayerInput, WorldStages {
    GameState state;
    View view;
    DisplayOptions display;
    std::vector<std::string> calls;
    FrameShell services{calls};

    // Map 0 is the player's and map 2 the interface's. Map 1 has neither role, so its stages show
    // up only when something else brings it into play.
    FrameHead() {
        state.players.emplace_back();
        for (int m = 0; m < 3; ++m) state.maps.append().gridWidth = 30;
        state.maps[2].isInterface = 1;
        player().mapIndex = 0;
        services.onScript = [this](const ScriptRun&) { calls.push_back("resume"); };
        services.onInterpolation = [this](const LerpRecord&, const Variant&) {
            calls.push_back("lerp");
            return true;
        };
    }
    void readInput() override { calls.push_back("input"); }
    void playerControl() override { calls.push_back("player"); }
    void actionTargets() override { calls.push_back("targets"); }
    // The map's index is glued to the stage's name, so "E20" is stage E2 on map 0 and "E1a2" is
    // stage E1a on map 2.
    void record(const char* stage, std::int32_t map) { calls.push_back(stage + std::to_string(map)); }
    void lightsAndDoors(std::int32_t map) override { record("E1a", map); }
    void projectiles(std::int32_t map) override { record("E1b", map); }
    void weatherItemsSpawns(std::int32_t map) override { record("E1c", map); }
    void vehicles(std::int32_t map) override { record("F", map); }
    void dynamicObjectsAndFields(std::int32_t map) override { record("E2", map); }
    void characters(std::int32_t map) override { record("G", map); }
    void turrets(std::int32_t map) override { record("H", map); }
    Player& player() { return state.players[0]; }
    // The 24-pixel box and the east facing are the base of the probe rectangles the tests expect.
    // Member 0 is tied to character 0, so call this once, before other characters are added to map
    // 0.
    void giveControlledCharacter() {
        player().party.emplace_back().character = 0;
        player().controlledMember = 0;
        Character& character = state.maps[0].characters.emplace_back();
        character.collisionBox = makeRect(100, 100, 124, 124);
        character.direction = 4;  // east
    }
    // The fixture is passed twice, first as the world's stages and then as the player's input. The
    // time is written straight into the view, so a test decides exactly how long a frame took.
    void frame(std::int32_t ms) {
        view.frameElapsedMs = ms;
        updateWorld({state, view, display, services, *this, *this});
    }
};

TEST_F(FrameHead, StagesRunInOrderOverThePlayersMapAndTheInterfaceMap) {
    giveControlledCharacter();
    // A wait for all of nothing is already met, so its script resumes in the first frame that
    // looks at the waits.
    state.scripts.waitRecords.emplace_back().mode = WaitMode::all;
    LerpRecord& lerp = state.scripts.lerpRecords.emplace_back();
    lerp.durationMs = 100;
    lerp.startValue = lerp.targetValue = Variant::fromLong(1);
    frame(16);
    // Map 0 goes through all its stages before map 2 starts, and map 1 is not stepped at all.
    const std::vector<std::string> expected = {"input", "interface", "player", "targets", "resume", "lerp", "E1a0",
                                               "E1b0",  "E1c0",      "F0",     "E20",     "G0",     "H0",   "E1a2",
                                               "E1b2",  "E1c2",      "F2",     "E22",     "G2",     "H2"};
    EXPECT_EQ(calls, expected);
}

TEST_F(FrameHead, TheCameraFollowedMapReplacesThePlayersMap) {
    // No character is controlled here, so "player" and "targets" are missing too. The interface
    // map still comes last.
    state.cameraFollowMap = 1;
    frame(16);
    const std::vector<std::string> expected = {"input", "interface", "E1a1", "E1b1", "E1c1", "F1",  "E21", "G1",
                                               "H1",    "E1a2",      "E1b2", "E1c2", "F2",   "E22", "G2",  "H2"};
    EXPECT_EQ(calls, expected);
}

TEST_F(FrameHead, AnOpenScreenPausesEverythingButInputInterfaceAndProbes) {
    giveControlledCharacter();
    state.currentScreen = 4;
    player().actionButton = -1;
    state.scripts.waitRecords.emplace_back().mode = WaitMode::all;
    state.fadeMode = 2;
    state.fadeDuration = 100;
    frame(16);
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "interface"}));
    // The box moved east by its own width of 24: 100 to 124 becomes 124 to 148.
    EXPECT_EQ(player().probeRect, makeRect(124, 100, 148, 124));
    EXPECT_EQ(state.fadeElapsed, 0);
    // The wait is already met, so the record can only remain because the waits were not looked at.
    EXPECT_EQ(state.scripts.waitRecords.size(), 1u);
}

TEST_F(FrameHead, AFrameOfNoTimeStopsAfterTheWaitingScripts) {
    giveControlledCharacter();
    state.scripts.waitRecords.emplace_back().mode = WaitMode::all;
    frame(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "interface", "player", "targets", "resume"}));
    // The clocks after the waits did not move, and no stage of any map was called.
    EXPECT_EQ(state.cycle40Ms, 0);
}

TEST_F(FrameHead, TheMessageLogAgesAfterTheWaitingScripts) {
    // A line a resumed script posts ages in the same frame; an old line goes once past its lifetime.
    state.messageLog.lines.emplace_back().ageMs = LogLifetimeMs - 10;
    state.scripts.waitRecords.emplace_back().mode = WaitMode::all;
    // This replaces the fixture's hook, so "resume" is no longer recorded. The old line reaches
    // its lifetime plus 6 and goes, while the posted one starts at 0 and ends the frame at 16.
    services.onScript = [this](const ScriptRun&) { state.messageLog.lines.emplace_back().text = u"posted"; };
    frame(16);
    // An assertion that stops the test, since the next lines index the list.
    ASSERT_EQ(state.messageLog.lines.size(), 1u);
    EXPECT_EQ(state.messageLog.lines[0].text, u"posted");
    EXPECT_EQ(state.messageLog.lines[0].ageMs, 16);
    frame(0);  // stops after the waits: nothing ages
    EXPECT_EQ(state.messageLog.lines[0].ageMs, 16);
}

TEST_F(FrameHead, PlayerStagesNeedAControlledCharacterOnAMap) {
    player().party.emplace_back().character = 0;
    player().controlledMember = 0;
    player().mapIndex = -1;
    // No time passes, so the world's stages stay out of the list and only the player's two could
    // add to it.
    frame(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "interface"}));
}

TEST_F(FrameHead, TicksRoundHalvesToEven) {
    struct Case {
        std::int32_t remainder, frame, ticks, left;
    };
    // A sum of 100 or less makes no tick and is kept whole. Above that, the sum is divided by 100
    // and a half goes to the even number: 80 + 70 = 150 is 1.5 and gives 2, 0 + 250 is 2.5 and
    // also gives 2. What is left is the part beyond the whole hundreds, 50 in both.
    for (const Case c : {Case{80, 70, 2, 50}, Case{100, 0, 0, 100}, Case{50, 50, 0, 100}, Case{300, 50, 4, 50},
                         Case{0, 250, 2, 50}, Case{60, 190, 2, 50}}) {
        // Written before each frame, so that no case inherits the remainder of the one before.
        state.tickRemainderMs = c.remainder;
        frame(c.frame);
        EXPECT_EQ(state.frameTicks, c.ticks) << c.remainder << "+" << c.frame;
        EXPECT_EQ(state.tickRemainderMs, c.left) << c.remainder << "+" << c.frame;
    }
}

TEST_F(FrameHead, FadesEndOnlyWhenShowing) {
    state.fadeMode = 2;
    state.fadeDuration = 30;
    frame(16);
    EXPECT_EQ(state.fadeMode, 2);
    // 16 + 16 = 32 passes the duration, so the elapsed time is held at 30 and mode 2 ends. Mode 1
    // below is held at 30 as well but keeps its mode.
    frame(16);
    EXPECT_EQ(state.fadeMode, 0);
    EXPECT_EQ(state.fadeElapsed, 30);
    state.fadeMode = 1;
    state.fadeElapsed = 0;
    frame(250);
    EXPECT_EQ(state.fadeMode, 1);
    EXPECT_EQ(state.fadeElapsed, 30);
}

TEST_F(FrameHead, PanClockIsCappedAndMovesTheCamera) {
    giveControlledCharacter();
    state.maps[0].gridWidth = 399;
    state.maps[0].gridHeight = 399;
    // The test does not call recalcView, so the camera's limits are filled in by hand; left unset,
    // they could hold the camera back from the pan.
    view.cameraLimitX = 11999;
    view.cameraLimitY = 11999;
    view.cameraClampRect = makeRect(400, 300, 12399, 12499);
    state.maps[0].characters[0].x = 5000;
    state.maps[0].characters[0].y = 5016;
    state.cameraPanActive = 1;
    state.cameraPanDuration = 1000;
    state.cameraPanStartX = 1000;
    state.cameraPanStartY = 1000;
    state.cameraPanTargetX = 8000;
    state.cameraPanTargetY = 1000;
    frame(250);
    EXPECT_EQ(state.cameraPanElapsed, 250);
    // A quarter of the way from 1000 to 8000 is 2750. Following the character at 5000 would give
    // 4600 instead.
    EXPECT_EQ(view.cameraOffsetX, 2750 - 400);
    // 1500 ms in all, held at the duration of 1000, so the camera rests on the target.
    for (int i = 0; i < 5; ++i) frame(250);
    EXPECT_EQ(state.cameraPanElapsed, 1000);
    EXPECT_EQ(view.cameraOffsetX, 8000 - 400);
}

TEST_F(FrameHead, ProbesReachAlongTheFacingAndBeyondLowObstacles) {
    giveControlledCharacter();
    Character& character = state.maps[0].characters[0];
    character.z = 10.0f;
    std::vector<std::int32_t> levels;
    bool counter = true;
    // The flag is captured by reference, so the test can turn the low counter into a full wall
    // between frames without a new hook.
    services.collision = [&](std::int32_t map, const Rect&, std::int32_t level) {
        EXPECT_EQ(map, 0);
        levels.push_back(level);
        return counter ? level == 10 : true;
    };
    display.showMarkers = -1;
    frame(16);
    EXPECT_EQ(player().probeRect, makeRect(124, 100, 148, 124));
    EXPECT_EQ(player().farProbeValid, -1);
    // The near rectangle moved 32 pixels further east: 124 + 32 = 156.
    EXPECT_EQ(player().farProbeRect, makeRect(156, 100, 180, 124));
    // The near rectangle is tested at the character's height of 10 and, once found blocked, 48
    // higher at 58. The counter is free up there, so the far probe holds.
    EXPECT_EQ(levels, (std::vector<std::int32_t>{10, 58}));

    counter = false;          // a wall higher than the character can reach over
    character.direction = 1;  // north-west
    frame(16);
    EXPECT_EQ(player().farProbeValid, 0);
    // On a diagonal the reach of 24 is split over both axes: 24 * 0.707 is about 17, and 100 - 17
    // = 83.
    EXPECT_EQ(player().probeRect, makeRect(83, 83, 107, 107));
}

TEST_F(FrameHead, ProbesSkipAControlledMemberWhoseCharacterIsGone) {
    // Map 0 has no characters, so index 5 points at nothing and the probe must keep its empty
    // rectangle.
    player().party.emplace_back().character = 5;
    player().controlledMember = 0;
    player().actionButton = -1;
    frame(16);
    EXPECT_EQ(player().probeRect, Rect{});
}

}  // namespace
}  // namespace yeb
