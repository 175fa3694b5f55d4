// Stage D: waiting scripts resumed by their conditions, interpolations stepped to their end, the 40-ms cycle.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/shell/script_timers.h"
#include "mathlib/binding/math_library.h"
#include "support/recording_shell.h"

namespace yeb {
namespace {

// Shared set-up: a game state with one player and one map, and a shell that records instead of
// acting. The three references are short names for the recorder's own lists, so clearing one of
// them clears the record itself. Tests change the state, call one stepping function with the
// milliseconds passed, then read what the shell was asked to do.
struct Timers : ::testing::Test {
    GameState state;
    test::RecordingShell services;
    std::vector<ScriptRun>& resumed = services.scripts;
    std::vector<std::pair<std::u16string, Variant>>& written = services.interpolations;
    std::vector<std::u16string>& logged = services.errors;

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

TEST_F(Timers, ActionWaitWithTimerInAllModeUsesUpAnEarlyPressAndNeedsANewOne) {
    WaitRecord& wait = addWait(WaitMode::all, 1);
    wait.waitMs = 100;
    wait.inputBits = WaitInputAction;
    player().actionButton = -1;
    // The timer goes from 100 to 50, so the record stays. The press is met all the same, and the
    // latch is set although nothing resumes.
    resumeWaitingScripts(state, 50, services);
    EXPECT_TRUE(resumed.empty());
    EXPECT_EQ(player().actionLatch, -1);  // the early press is used up
    // Now the timer runs out, 50 - 60 being below 0, but the button is still latched, so only one
    // of the two conditions is met.
    resumeWaitingScripts(state, 60, services);
    EXPECT_TRUE(resumed.empty()) << "the held press was used already";
    // A timer that has run out is stored as -1 whatever the overshoot, and it goes on counting as
    // met in later frames.
    EXPECT_EQ(state.scripts.waitRecords[0].waitMs, -1);
    player().actionLatch = 0;  // released and pressed again
    // The timer was met earlier and the fresh press is met now, so both conditions hold in the
    // same frame.
    resumeWaitingScripts(state, 16, services);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0].startLine, 11);
    EXPECT_TRUE(state.scripts.waitRecords.empty());
    // The flag is raised for the resumed run and is still up afterwards; the recording shell does
    // nothing to lower it.
    EXPECT_TRUE(state.scripts.resumingFromWait);
}

TEST_F(Timers, TwoActionWaitsOnePressResumesOnlyTheNewest) {
    addWait(WaitMode::any, 1).inputBits = WaitInputAction;
    addWait(WaitMode::any, 2).inputBits = WaitInputAction;
    // The list is walked from the newest record down. Owner 2 takes the press and sets the latch,
    // so owner 1 finds the button already used and keeps waiting.
    player().actionButton = -1;
    resumeWaitingScripts(state, 16, services);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0].ownerIndex, 2);
    ASSERT_EQ(state.scripts.waitRecords.size(), 1u);
    EXPECT_EQ(state.scripts.waitRecords[0].ownerIndex, 1);
}

TEST_F(Timers, ConditionsDecideByMode) {
    // Each row sets one frame's conditions and inputs and says whether the script resumes. A
    // waitCharacter of -1 means that no character is waited for, and a button value of -1 means
    // held.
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
    // The first two rows fix the empty case: with no condition at all, all mode is met at once and
    // any mode never is. Character 7 does not exist on a map with two characters and counts as
    // finished, so a script cannot hang on someone who is gone. In the last row the menu button is
    // held but a screen is open, so one condition fails and all mode keeps waiting.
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
        state.scripts.waitRecords.clear();
        resumed.clear();
        state.maps[0].characters.assign(2, Character{});
        // A command queue top of 0 makes character 1 busy; character 0 keeps the default and
        // counts as idle.
        state.maps[0].characters[1].commandQueueTop = 0;
        WaitRecord& wait = addWait(c.mode, 1);
        wait.inputBits = c.inputBits;
        wait.conditionBits = c.conditionBits;
        wait.waitCharacter = c.waitCharacter;
        // The record's frame names the map on which the two characters were just placed.
        wait.frame.map = 0;
        // A fresh player also clears the latches; otherwise a press used in one row would be
        // missing in the next.
        player() = Player{};
        player().menuButton = c.menu;
        player().directionBits = c.directions;
        state.currentScreen = c.screen;
        resumeWaitingScripts(state, 16, services);
        EXPECT_EQ(resumed.size(), c.resumes ? 1u : 0u);
    }
}

TEST_F(Timers, WithoutALocalPlayerNoInputIsMetButTheOtherConditionsStill) {
    struct Case {
        const char* name;
        WaitMode mode;
        std::int32_t inputBits;
        std::int32_t waitMs;
        bool resumes;
    };
    // The timer of 10 runs out within the 16 ms step. In any mode that alone resumes the script;
    // in all mode the input, which can never be met here, holds it back.
    const Case cases[] = {
        {"action", WaitMode::any, WaitInputAction, 0, false},
        {"menu", WaitMode::any, WaitInputCancel, 0, false},
        {"direction", WaitMode::any, WaitInputDirection, 0, false},
        {"action or a timer run out", WaitMode::any, WaitInputAction, 10, true},
        {"action and a timer run out", WaitMode::all, WaitInputAction, 10, false},
    };
    // With a single player in the list, 1 lies past its end and -1 below it; both have to be
    // treated as having no local player.
    for (const std::int32_t localPlayer : {1, -1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(localPlayer);
            state.scripts.waitRecords.clear();
            resumed.clear();
            state.localPlayer = localPlayer;
            player().actionButton = -1;  // held by a player who is not the local one
            player().menuButton = -1;
            player().directionBits = 1;
            WaitRecord& wait = addWait(c.mode, 1);
            wait.inputBits = c.inputBits;
            wait.waitMs = c.waitMs;
            resumeWaitingScripts(state, 16, services);
            EXPECT_EQ(resumed.size(), c.resumes ? 1u : 0u);
            // The buttons of the other player are not consumed either: both latches stay as they
            // were.
            EXPECT_EQ(player().actionLatch, 0);
            EXPECT_EQ(player().moveLatch, 0);
        }
    }
}

TEST_F(Timers, AResumedScriptThatWaitsAgainIsTestedNextFrame) {
    addWait(WaitMode::all, 1);
    // The new wait is in all mode without conditions, so it would be met at once. It is appended
    // behind the place being visited while the walk goes down, so it is not reached in this frame;
    // otherwise a script that keeps waiting like this would never let the frame end.
    services.onScript = [this](const ScriptRun&) { addWait(WaitMode::all, 2); };
    resumeWaitingScripts(state, 16, services);
    ASSERT_EQ(resumed.size(), 1u);
    ASSERT_EQ(state.scripts.waitRecords.size(), 1u);
    EXPECT_EQ(state.scripts.waitRecords[0].ownerIndex, 2);
}

TEST_F(Timers, AResumedScriptThatClearsEveryWaitEndsTheWalkSafely) {
    addWait(WaitMode::all, 1);
    addWait(WaitMode::all, 2);
    addWait(WaitMode::all, 3);
    // The first run, for owner 3 at index 2, empties the list. The walk would go on at index 1,
    // which no longer exists, so it has to check the size again after each run.
    services.onScript = [this](const ScriptRun&) { state.scripts.waitRecords.clear(); };
    resumeWaitingScripts(state, 16, services);
    EXPECT_EQ(resumed.size(), 1u);
    EXPECT_TRUE(state.scripts.waitRecords.empty());
}

// What each resumed run finds in the list, and what the frame leaves. Runs only append to the list, so the
// records resumed this frame leave it together once the walk is over; a run that replaces the list takes
// them with it.
TEST_F(Timers, ResumedRunsSeeTheListInOrderWithTheirOwnRecordStillInIt) {
    // What a run does to the list while it is being walked. The runs that clear differ in how many
    // waits they add afterwards: none, one, two or three. That decides whether the place of the
    // running record exists again when the run returns.
    enum class Run { ends, waitsAgain, clearsList, clearsAndWaits, clearsAndWaitsTwice, clearsAndWaitsThrice };
    struct Case {
        const char* name;
        std::vector<std::int32_t> ready;  // owner indices of the waits, oldest first; negative: never ready
        std::vector<std::pair<std::int32_t, Run>> runs;  // what the run of an owner does (default: ends)
        std::vector<std::int32_t> resumedOwners;
        std::vector<std::vector<std::int32_t>> seenByRuns;  // owner indices in the list during each run
        std::vector<std::int32_t> after;
    };
    // In the reset rows owner 2 runs from index 1. With two new waits the list becomes -102, -202,
    // and index 1 is removed, leaving -102. With three it becomes -102, -202, -302, and again only
    // index 1 goes; the place of owner 3, which ran before the reset, is left alone although index
    // 2 is filled. With a single new wait index 1 is empty, so nothing is removed, and the walk
    // goes down to index 0, where it finds 102 ready.
    const Case cases[] = {
        {"all resume, newest first, each leaving the list as it goes",
         {1, 2, 3},
         {},
         {3, 2, 1},
         {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
         {}},
        {"waits that are not ready keep their places around the resumed ones",
         {1, -2, 3, -4},
         {},
         {3, 1},
         {{1, -2, 3, -4}, {1, -2, 3, -4}},
         {-2, -4}},
        {"waits appended by the runs stay behind the older ones and wait for the next frame",
         {1, -2, 3},
         {{3, Run::waitsAgain}, {1, Run::waitsAgain}},
         {3, 1},
         {{1, -2, 3}, {1, -2, 3, 103}},
         {-2, 103, 101}},
        {"a run that clears the list ends the walk", {1, 2, 3}, {{3, Run::clearsList}}, {3}, {{1, 2, 3}}, {}},
        {"a run that clears the list loses its own wait, and the one it adds is then tested below",
         {1, 2},
         {{2, Run::clearsAndWaits}},
         {2, 102},
         {{1, 2}, {102}},
         {}},
        {"after a run that resets the list, the place its own record had goes, whatever holds it now",
         {1, 2, 3},
         {{2, Run::clearsAndWaitsTwice}},
         {3, 2},
         {{1, 2, 3}, {1, 2, 3}},
         {-102}},
        {"a run that refills the list to its size still replaced it",
         {1, 2, 3},
         {{2, Run::clearsAndWaitsThrice}},
         {3, 2},
         {{1, 2, 3}, {1, 2, 3}},
         {-102, -302}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.scripts.waitRecords.clear();
        resumed.clear();
        // The sign of the owner picks the mode: without conditions, all mode is ready at once and
        // any mode never is, so negative owners stay in the list unless something removes them.
        for (const std::int32_t owner : c.ready) addWait(owner < 0 ? WaitMode::any : WaitMode::all, owner);
        std::vector<std::vector<std::int32_t>> seen;
        services.onScript = [&](const ScriptRun& run) {
            // The list is noted before this run changes it, so seen shows what earlier runs left
            // behind.
            std::vector<std::int32_t>& list = seen.emplace_back();
            for (const WaitRecord& wait : state.scripts.waitRecords) list.push_back(wait.ownerIndex);
            Run does = Run::ends;
            for (const auto& [owner, what] : c.runs)
                if (owner == run.ownerIndex) does = what;
            if (does == Run::clearsList || does == Run::clearsAndWaits || does == Run::clearsAndWaitsTwice ||
                does == Run::clearsAndWaitsThrice)
                state.scripts.waitRecords.clear();
            // These waits are ready as soon as they are tested. Whether 103 resumes in this frame
            // or stays therefore depends only on where it stands relative to the walk.
            if (does == Run::waitsAgain || does == Run::clearsAndWaits) addWait(WaitMode::all, 100 + run.ownerIndex);
            if (does == Run::clearsAndWaitsTwice || does == Run::clearsAndWaitsThrice) {
                // These are never ready, so the walk cannot resume them; one that is missing
                // afterwards was removed for its place.
                addWait(WaitMode::any, -100 - run.ownerIndex);
                addWait(WaitMode::any, -200 - run.ownerIndex);
            }
            // The third wait brings the list back to the three records it started with, so
            // comparing sizes alone would not reveal that it was replaced.
            if (does == Run::clearsAndWaitsThrice) addWait(WaitMode::any, -300 - run.ownerIndex);
        };
        resumeWaitingScripts(state, 16, services);
        std::vector<std::int32_t> resumedOwners;
        for (const ScriptRun& run : resumed) resumedOwners.push_back(run.ownerIndex);
        std::vector<std::int32_t> after;
        for (const WaitRecord& wait : state.scripts.waitRecords) after.push_back(wait.ownerIndex);
        EXPECT_EQ(resumedOwners, c.resumedOwners);
        EXPECT_EQ(seen, c.seenByRuns);
        EXPECT_EQ(after, c.after);
    }
}

// A run takes its record's variables as they are, not a copy of them (a script may hold texts of millions of
// characters through its waits); the record stays in its place with its resumption until the walk is over.
TEST_F(Timers, AResumedRunTakesItsRecordsVariablesWithoutACopy) {
    WaitRecord& older = addWait(WaitMode::all, 1);
    older.frame.localVariables.push_back({u"a", Variant::fromLong(1)});
    WaitRecord& newer = addWait(WaitMode::all, 2);
    // The newer record gets values in the map, vehicle and argument fields as well, so the check
    // on the recorded run covers more than owner and line.
    newer.frame.map = 0;
    newer.frame.relateVehicle = 4;
    newer.frame.localVariables.push_back({u"b", Variant::fromString(u"kept")});
    newer.frame.staticVariables.push_back({u"s", Variant::fromLong(5)});
    newer.resumeArgument = 7;
    const std::vector<WaitRecord>& waits = state.scripts.waitRecords;
    // The addresses of the variable buffers are noted after both records exist. Moving a vector
    // hands its buffer on, while copying makes a new one, so equal addresses later prove that the
    // variables were moved.
    const std::vector<const ScriptVariable*> held = {waits[0].frame.localVariables.data(),
                                                     waits[1].frame.localVariables.data(),
                                                     waits[1].frame.staticVariables.data()};
    std::vector<WaitRecord> listsSeen;
    std::vector<CallFrame> framesGiven;
    std::vector<const ScriptVariable*> taken;
    services.onScript = [&](const ScriptRun& run) {
        for (const WaitRecord& wait : state.scripts.waitRecords) {
            // Copies the run's own record as it stands during the run, to show that it is still
            // listed but no longer holds its variables.
            if (wait.ownerIndex == run.ownerIndex) listsSeen.push_back(wait);
        }
        CallFrame& given = state.scripts.resumeFrame;
        taken.push_back(given.localVariables.data());
        // The older record has no static variables and so no buffer worth comparing; leaving it
        // out keeps the expected list at three addresses.
        if (!given.staticVariables.empty()) taken.push_back(given.staticVariables.data());
        framesGiven.push_back(given);
        EXPECT_TRUE(state.scripts.resumingFromWait);
        // Empties the shared frame, as a run that takes it over would. The copy for the checks was
        // made just above, after the addresses were noted, so it does not disturb them.
        given = CallFrame();
    };
    resumeWaitingScripts(state, 16, services);
    ASSERT_EQ(resumed.size(), 2u);
    // The newest wait runs first. Its start line is 10 + 2 = 12, and map, vehicle and argument
    // come from the record.
    EXPECT_EQ(resumed[0], (ScriptRun{.ownerKind = ScriptOwnerKind::system,
                                     .ownerIndex = 2,
                                     .map = 0,
                                     .relateVehicle = 4,
                                     .startLine = 12,
                                     .resumeArgument = 7}));
    EXPECT_EQ(resumed[1].ownerIndex, 1);
    // Newest first: the locals and statics of owner 2, then the locals of owner 1.
    EXPECT_EQ(taken, (std::vector<const ScriptVariable*>{held[1], held[2], held[0]}));
    ASSERT_EQ(framesGiven.size(), 2u);
    EXPECT_EQ(framesGiven[0].relateVehicle, 4);
    EXPECT_EQ(framesGiven[0].localVariables, (std::vector<ScriptVariable>{{u"b", Variant::fromString(u"kept")}}));
    EXPECT_EQ(framesGiven[0].staticVariables, (std::vector<ScriptVariable>{{u"s", Variant::fromLong(5)}}));
    EXPECT_EQ(framesGiven[1].localVariables, (std::vector<ScriptVariable>{{u"a", Variant::fromLong(1)}}));
    ASSERT_EQ(listsSeen.size(), 2u);
    for (const WaitRecord& seen : listsSeen) {
        EXPECT_TRUE(seen.frame.localVariables.empty() && seen.frame.staticVariables.empty()) << seen.ownerIndex;
    }
    EXPECT_EQ(listsSeen[0].resumeLine, 12);
    // Only the variable lists leave the record; its plain fields can still be read while the run
    // goes on.
    EXPECT_EQ(listsSeen[0].frame.relateVehicle, 4);
    EXPECT_TRUE(state.scripts.waitRecords.empty());
}

// Each run is given its record's whole frame, with nothing left of the frame the run before it was given: the
// shell here leaves the given frame as it found it, as a run that faults before taking it would.
TEST_F(Timers, EachResumedRunIsGivenExactlyItsRecordsFrame) {
    // One frame to be given to a run. The order of the rows matters, because each run follows the
    // one above it and would show whatever that one left behind.
    struct Case {
        const char* name;
        std::vector<ScriptVariable> statics;
        std::vector<ScriptVariable> locals;
        std::int32_t first;  // every other field of the frame, counted up from here
    };
    // The second row has no lists and follows one that has both, so a frame filled only where the
    // record has something would still show the old variables. The last two rows repeat this for
    // each list by itself. The starting numbers lie 100 apart, so a stray field tells which row it
    // came from.
    const std::vector<Case> cases = {
        {"both lists", {{u"s", Variant::fromLong(1)}}, {{u"l", Variant::fromString(u"one")}}, 100},
        {"no lists after lists", {}, {}, 200},
        {"locals only", {}, {{u"a", Variant::fromLong(2)}, {u"b", Variant::fromLong(3)}}, 300},
        {"statics only", {{u"t", Variant::fromDouble(0.5)}}, {}, 400},
    };
    // Builds the frame a row describes. The twelve number fields get consecutive values, 100 to
    // 111 for the first row, so swapped fields show up as well as missing ones.
    auto frameOf = [](const Case& c) {
        CallFrame frame;
        frame.staticVariables = c.statics;
        frame.localVariables = c.locals;
        std::int32_t next = c.first;
        for (std::int32_t* field : {&frame.map, &frame.relateCharacter, &frame.relateVehicle, &frame.relateTurret,
                                    &frame.relateItem, &frame.thisZone, &frame.thisCharacter, &frame.thisVehicle,
                                    &frame.thisDoor, &frame.thisTurret, &frame.thisSpawn, &frame.thisItem}) {
            *field = next++;
        }
        return frame;
    };
    // Reads the same twelve fields in the same order as frameOf writes them, so that two frames
    // can be compared as plain lists. A field added to one of the two has to be added to the
    // other.
    auto fieldsOf = [](const CallFrame& frame) {
        return std::vector<std::int32_t>{frame.map,           frame.relateCharacter, frame.relateVehicle,
                                         frame.relateTurret,  frame.relateItem,      frame.thisZone,
                                         frame.thisCharacter, frame.thisVehicle,     frame.thisDoor,
                                         frame.thisTurret,    frame.thisSpawn,       frame.thisItem};
    };
    // The newest record runs first: the cases are added last to first so that they run in their order.
    for (std::size_t k = cases.size(); k-- > 0;)
        addWait(WaitMode::all, static_cast<std::int32_t>(k)).frame = frameOf(cases[k]);
    std::vector<CallFrame> framesGiven;
    // Only copies the frame and leaves the original filled, which is the hard case: the next
    // resumption has to overwrite everything itself.
    services.onScript = [&](const ScriptRun&) { framesGiven.push_back(state.scripts.resumeFrame); };
    resumeWaitingScripts(state, 16, services);
    ASSERT_EQ(framesGiven.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        // Built afresh from the row, since the record's own lists were handed to its run.
        const CallFrame expected = frameOf(cases[k]);
        EXPECT_EQ(framesGiven[k].staticVariables, expected.staticVariables);
        EXPECT_EQ(framesGiven[k].localVariables, expected.localVariables);
        EXPECT_EQ(fieldsOf(framesGiven[k]), fieldsOf(expected));
    }
}

TEST_F(Timers, NumberLerpWritesOnEachFrameAndEndsOnTheExactEnd) {
    LerpRecord& lerp = state.scripts.lerpRecords.emplace_back();
    lerp.property = u"X";
    lerp.startValue = Variant::fromLong(0);
    lerp.targetValue = Variant::fromLong(1000);
    lerp.durationMs = 1000;
    int frames = 0;
    // The limit of 100 frames keeps a record that is never removed from hanging the test.
    while (!state.scripts.lerpRecords.empty() && frames < 100) {
        stepInterpolations(state, 16, services);
        ++frames;
    }
    // 1000 / 16 is 62.5. After 62 frames 992 ms have passed; the 63rd would reach 1008, so it
    // writes the end value itself and removes the record.
    EXPECT_EQ(frames, 63);
    ASSERT_EQ(written.size(), 63u);
    EXPECT_EQ(written.back().second.toDouble(), 1000.0);
    // The flag must be down again once the step is over.
    EXPECT_FALSE(state.scripts.applyingLerp);
}

// The lowest wait a script or a saved game can give runs out at the next frame, and an interpolation saved near
// the end of the range still reaches its end: neither clock wraps round.
TEST_F(Timers, ClocksAtTheEndsOfTheirRangeRunOutInsteadOfWrapping) {
    // Taking 16 from the lowest 32-bit value would overflow, and a result wrapped round to a large
    // positive number would wait for weeks. A value this low has to count as run out.
    addWait(WaitMode::any, 1).waitMs = std::numeric_limits<std::int32_t>::min();
    resumeWaitingScripts(state, 16, services);
    EXPECT_EQ(resumed.size(), 1u);
    LerpRecord& lerp = state.scripts.lerpRecords.emplace_back();
    lerp.property = u"X";
    lerp.startValue = Variant::fromLong(0);
    lerp.targetValue = Variant::fromLong(10);
    lerp.durationMs = std::numeric_limits<std::int32_t>::max();
    // Five milliseconds before the top of the range, a 16 ms step goes past it. The elapsed time
    // must stop at the duration, so that the end value 10 is written and the record is removed.
    lerp.elapsedMs = lerp.durationMs - 5;
    stepInterpolations(state, 16, services);
    EXPECT_TRUE(state.scripts.lerpRecords.empty());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].second.toDouble(), 10.0);
}

// A saved game may hold an interpolation's elapsed time below 0, which the frame never makes: the value written is
// the start, never one far beyond it (a money value out there would overflow).
TEST_F(Timers, ASavedLerpElapsedBelowZeroWritesTheStart) {
    // The money value is one billion, held in ten-thousandths. With the elapsed time at the lowest
    // value and a duration of 1000, an unlimited fraction would be about -2.1 million, and the
    // result about 2.1 million billion, more than a 64-bit currency can hold.
    for (const Variant& start : {Variant::fromLong(7), Variant::fromCurrency(Currency{1'000'000'000'0000})}) {
        LerpRecord& lerp = state.scripts.lerpRecords.emplace_back();
        lerp.property = u"X";
        lerp.startValue = start;
        lerp.targetValue = Variant::fromLong(1000);
        lerp.durationMs = 1000;
        lerp.elapsedMs = std::numeric_limits<std::int32_t>::min();
        stepInterpolations(state, 16, services);
        // The record goes on: writing the start is an ordinary step, not the end.
        EXPECT_EQ(state.scripts.lerpRecords.size(), 1u);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].second.toDouble(), start.toDouble());
        // An overflow in the calculation would show up here as a logged error.
        EXPECT_EQ(logged, std::vector<std::u16string>{});
        // Both lists are emptied so that the second start value meets the same single-record
        // checks.
        state.scripts.lerpRecords.clear();
        written.clear();
    }
}

TEST_F(Timers, ColourLerpGoesThroughColorLerpWithAFloatT) {
    MathLibrary math{MathLibrary::besideProgram()};
    // The shell's colour function is bound to the real library, and its third parameter is a
    // float, so the fraction reaches the library in that precision.
    services.colourLerp = [&math](std::int32_t a, std::int32_t b, float t) { return math.colorLerp(a, b, t); };
    LerpRecord& lerp = state.scripts.lerpRecords.emplace_back();
    // This flag sends the values to the colour function instead of blending them as ordinary
    // numbers, which would carry from one colour channel into the next.
    lerp.isColour = 1;
    // An opaque colour has its top bit set and does not fit a positive 32-bit integer; the cast
    // keeps the bits and makes the number negative.
    lerp.startValue = Variant::fromLong(static_cast<std::int32_t>(0xFF000000u));
    lerp.targetValue = Variant::fromLong(static_cast<std::int32_t>(0xFF0000FFu));
    lerp.durationMs = 100;
    stepInterpolations(state, 50, services);
    ASSERT_EQ(written.size(), 1u);
    // 50 of 100 ms gives 0.5, which a float holds exactly, so the expected value can come from the
    // same library call.
    EXPECT_EQ(written[0].second.toLong(), math.colorLerp(lerp.startValue.toLong(), lerp.targetValue.toLong(), 0.5f));
    // Only half the time has passed, so the record has to remain.
    EXPECT_EQ(state.scripts.lerpRecords.size(), 1u);
}

TEST_F(Timers, LerpsThatCannotGoOnAreDroppedNotFatal) {
    LerpRecord text;
    text.property = u"Name";
    text.startValue = Variant::fromString(u"abc");
    text.targetValue = Variant::fromString(u"xyz");
    text.durationMs = 100;
    // Starts as a copy of the text record and keeps its duration. Numbers replace the texts, so
    // this one can be calculated and fails only when the shell is asked to write it.
    LerpRecord refused = text;
    refused.property = u"Refused";
    refused.startValue = Variant::fromLong(0);
    refused.targetValue = Variant::fromLong(10);
    state.scripts.lerpRecords = {text, refused};
    // Returning false is how the shell refuses a value.
    services.onInterpolation = [](const LerpRecord&, const Variant&) { return false; };
    stepInterpolations(state, 16, services);
    // Both are dropped in the same step, so removing one must not make the walk skip the other.
    EXPECT_TRUE(state.scripts.lerpRecords.empty());
    // The two failures differ. Texts that are not numbers cannot be blended, so that record is
    // logged under its property and never written. The refused one reached the shell and is
    // dropped without a log entry from this step.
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
    // The third step reaches 48, which is above 40, and the counter goes back to 0. The 8 ms of
    // overshoot are not carried over, so the next cycle starts with 16 again.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{16, 32, 0, 16, 32, 0}));
    // One long frame covering several cycles also gives plain 0, not a remainder.
    advanceCycle40(state, 250);
    EXPECT_EQ(state.cycle40Ms, 0);
}

}  // namespace
}  // namespace yeb
