// Stage D: waiting scripts resumed by their conditions, interpolations stepped to their end, the 40-ms cycle.
#include <gtest/gtest.h>

#include <vector>

#include "app/script_timers.h"
#include "mathlib/binding/math_library.h"
#include "support/recording_shell.h"

namespace yeb {
namespace {

// Drives script waits, interpolations and the short cycle by hand, with the elapsed milliseconds
// passed to each call, so no real clock is involved. A test puts records into the state, steps
// once or more, then looks at which records are left and what the shell was asked to do. A wait
// whose conditions are met leaves the list and its script runs; an interpolation writes a value on
// each step until it ends or fails. Callbacks on the shell let a test change the state in the
// middle of a step.
struct Timers : ::testing::Test {
    GameState state;
    test::RecordingShell services;
    // These three are other names for the shell's own lists, so the shell must be declared before
    // them. Clearing one clears the shell's record.
    std::vector<ScriptRun>& resumed = services.scripts;
    std::vector<std::pair<std::u16string, Variant>>& written = services.interpolations;
    std::vector<std::u16string>& logged = services.errors;

    // Index 0 of both lists must exist: player() and the character cases read it directly.
    Timers() {
        state.players.emplace_back();
        state.maps.append();
    }
    Player& player() { return state.players[0]; }
    WaitRecord& addWait(WaitMode mode, std::int32_t ownerIndex) {
        WaitRecord& wait = state.scripts.waitRecords.emplace_back();
        wait.mode = mode;
        wait.ownerIndex = ownerIndex;
        wait.resumeLine = 10 + ownerIndex;
        return wait;
    }
};

// The time and a press must both be met. The button stays down throughout; the latch records that
// this press has been used, so only clearing it makes the button count as new.
TEST_F(Timers, ActionWaitWithTimerInAllModeUsesUpAnEarlyPressAndNeedsANewOne) {
    WaitRecord& wait = addWait(WaitMode::all, 1);
    wait.waitMs = 100;
    wait.inputBits = WaitInputAction;
    player().actionButton = -1;
    resumeWaitingScripts(state, 50, services);
    EXPECT_TRUE(resumed.empty());
    EXPECT_EQ(player().actionLatch, -1);  // the early press is used up
    resumeWaitingScripts(state, 60, services);
    EXPECT_TRUE(resumed.empty()) << "the held press was used already";
    // 100 ms less 50 and 60 would be -10, but time that has run out is stored as -1.
    EXPECT_EQ(state.scripts.waitRecords[0].waitMs, -1);
    player().actionLatch = 0;  // released and pressed again
    // The time was already up, so the new press alone completes the wait, whatever the length of
    // this frame.
    resumeWaitingScripts(state, 16, services);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0].startLine, 11);
    EXPECT_TRUE(state.scripts.waitRecords.empty());
    EXPECT_TRUE(state.scripts.resumingFromWait);
}

// The newest record is tested first and uses up the press, so the older one no longer sees a fresh
// press and stays in the list.
TEST_F(Timers, TwoActionWaitsOnePressResumesOnlyTheNewest) {
    addWait(WaitMode::any, 1).inputBits = WaitInputAction;
    addWait(WaitMode::any, 2).inputBits = WaitInputAction;
    player().actionButton = -1;
    resumeWaitingScripts(state, 16, services);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0].ownerIndex, 2);
    ASSERT_EQ(state.scripts.waitRecords.size(), 1u);
    EXPECT_EQ(state.scripts.waitRecords[0].ownerIndex, 1);
}

TEST_F(Timers, ConditionsDecideByMode) {
    struct Case {
        const char* name;
        WaitMode mode;
        std::int32_t inputBits;
        std::int32_t conditionBits;
        std::int32_t waitCharacter;
        std::int16_t menu;
        std::int32_t directions;
        std::int32_t screen;
        bool resumes;
    };
    // With no conditions, all mode is met at once and any mode never is. A waitCharacter of -1
    // means none. Index 7 lies beyond the two characters made below, and a character that is gone
    // counts as finished. In the last case the held menu button is met but screen 3 is open, so
    // all mode goes on waiting.
    const Case cases[] = {
        {"no condition in all mode", WaitMode::all, 0, 0, -1, 0, 0, 0, true},
        {"no condition in any mode", WaitMode::any, 0, 0, -1, 0, 0, 0, false},
        {"held menu", WaitMode::any, WaitInputCancel, 0, -1, -1, 0, 0, true},
        {"jump meets a direction wait", WaitMode::any, WaitInputDirection, 0, -1, 0, 16, 0, true},
        {"screen open", WaitMode::any, 0, WaitNoScreenOpen, -1, 0, 0, 5, false},
        {"screen closed", WaitMode::any, 0, WaitNoScreenOpen, -1, 0, 0, 0, true},
        {"pan not running", WaitMode::any, 0, WaitPanFinished, -1, 0, 0, 0, true},
        {"idle character", WaitMode::any, 0, 0, 0, 0, 0, 0, true},
        {"walking character", WaitMode::any, 0, 0, 1, 0, 0, 0, false},
        {"character gone", WaitMode::any, 0, 0, 7, 0, 0, 0, true},
        {"one of two in all mode", WaitMode::all, WaitInputCancel, WaitNoScreenOpen, -1, -1, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that do not resume leave their record behind, and it would be tested again in the
        // next case.
        state.scripts.waitRecords.clear();
        resumed.clear();
        state.maps[0].characters.assign(2, Character{});
        // A queue top of 0 means a command is still queued, so character 1 counts as walking;
        // character 0 keeps its defaults and is idle.
        state.maps[0].characters[1].commandQueueTop = 0;
        WaitRecord& wait = addWait(c.mode, 1);
        wait.inputBits = c.inputBits;
        wait.conditionBits = c.conditionBits;
        wait.waitCharacter = c.waitCharacter;
        wait.frame.map = 0;
        // A new player also drops the latches, so a press used in an earlier case cannot hide this
        // one.
        player() = Player{};
        player().menuButton = c.menu;
        player().directionBits = c.directions;
        state.currentScreen = c.screen;
        resumeWaitingScripts(state, 16, services);
        EXPECT_EQ(resumed.size(), c.resumes ? 1u : 0u);
    }
}

TEST_F(Timers, AResumedScriptThatWaitsAgainIsTestedNextFrame) {
    addWait(WaitMode::all, 1);
    // The added wait has no conditions and would be met at once. Were it tested in the same step,
    // it would run this callback again, add another wait, and the step would never end.
    services.onScript = [this](const ScriptRun&) { addWait(WaitMode::all, 2); };
    resumeWaitingScripts(state, 16, services);
    ASSERT_EQ(resumed.size(), 1u);
    ASSERT_EQ(state.scripts.waitRecords.size(), 1u);
    EXPECT_EQ(state.scripts.waitRecords[0].ownerIndex, 2);
}

// The callback empties the list while two older records are still to be tested, so the walk must
// not trust a position or size taken before the script ran.
TEST_F(Timers, AResumedScriptThatClearsEveryWaitEndsTheWalkSafely) {
    addWait(WaitMode::all, 1);
    addWait(WaitMode::all, 2);
    addWait(WaitMode::all, 3);
    services.onScript = [this](const ScriptRun&) { state.scripts.waitRecords.clear(); };
    resumeWaitingScripts(state, 16, services);
    EXPECT_EQ(resumed.size(), 1u);
    EXPECT_TRUE(state.scripts.waitRecords.empty());
}

TEST_F(Timers, NumberLerpWritesOnEachFrameAndEndsOnTheExactEnd) {
    LerpRecord& lerp = state.scripts.lerpRecords.emplace_back();
    lerp.property = u"X";
    lerp.startValue = Variant::fromLong(0);
    lerp.targetValue = Variant::fromLong(1000);
    lerp.durationMs = 1000;
    int frames = 0;
    // The limit of 100 ends the loop if the record is never removed.
    while (!state.scripts.lerpRecords.empty() && frames < 100) {
        stepInterpolations(state, 16, services);
        ++frames;
    }
    // After 62 frames 992 ms have passed; the 63rd would reach 1008, past the end, so it writes
    // exactly 1000 and removes the record.
    EXPECT_EQ(frames, 63);
    ASSERT_EQ(written.size(), 63u);
    EXPECT_EQ(written.back().second.toDouble(), 1000.0);
    EXPECT_FALSE(state.scripts.applyingLerp);
}

TEST_F(Timers, ColourLerpGoesThroughColorLerpWithAFloatT) {
    MathLibrary math{MathLibrary::besideProgram()};
    // Lets the step use the real library, so the expected value below comes from the same
    // function.
    services.colourLerp = [&math](std::int32_t a, std::int32_t b, float t) { return math.colorLerp(a, b, t); };
    LerpRecord& lerp = state.scripts.lerpRecords.emplace_back();
    lerp.isColour = 1;
    // Colours are kept as signed 32-bit values, so opaque black, 0xFF000000, becomes -16777216.
    lerp.startValue = Variant::fromLong(static_cast<std::int32_t>(0xFF000000u));
    lerp.targetValue = Variant::fromLong(static_cast<std::int32_t>(0xFF0000FFu));
    lerp.durationMs = 100;
    stepInterpolations(state, 50, services);
    ASSERT_EQ(written.size(), 1u);
    // 50 of 100 ms gives a t of 0.5. The reference into the list is still good because an
    // unfinished record is not removed.
    EXPECT_EQ(written[0].second.toLong(), math.colorLerp(lerp.startValue.toLong(), lerp.targetValue.toLong(), 0.5f));
    EXPECT_EQ(state.scripts.lerpRecords.size(), 1u);
}

// The two records fail differently. Text cannot be interpolated, so it is logged and never reaches
// the shell. The number is written, the shell answers false, and the record is dropped without an
// entry in the log.
TEST_F(Timers, LerpsThatCannotGoOnAreDroppedNotFatal) {
    LerpRecord text;
    text.property = u"Name";
    text.startValue = Variant::fromString(u"abc");
    text.targetValue = Variant::fromString(u"xyz");
    text.durationMs = 100;
    LerpRecord refused = text;
    refused.property = u"Refused";
    refused.startValue = Variant::fromLong(0);
    refused.targetValue = Variant::fromLong(10);
    state.scripts.lerpRecords = {text, refused};
    services.onInterpolation = [](const LerpRecord&, const Variant&) { return false; };
    stepInterpolations(state, 16, services);
    EXPECT_TRUE(state.scripts.lerpRecords.empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(u"Name"), std::u16string::npos);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].first, u"Refused");
}

TEST_F(Timers, Cycle40ReturnsToZeroOnceAbove40) {
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 6; ++i) {
        advanceCycle40(state, 16);
        seen.push_back(state.cycle40Ms);
    }
    // The third step reaches 48 and the count restarts at 0; the 8 ms beyond 40 are not carried
    // over.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{16, 32, 0, 16, 32, 0}));
    // One long frame also ends at 0, not at the 10 ms left over after six whole cycles.
    advanceCycle40(state, 250);
    EXPECT_EQ(state.cycle40Ms, 0);
}

}  // namespace
}  // namespace yeb
