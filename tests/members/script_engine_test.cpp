#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "base/variant_ops.h"
#include "script_fixture.h"
#include "support/script_stepper.h"

namespace yeb::test {
namespace {

struct ScriptEngineTest : ScriptFixture {
    std::int32_t map = -1;

    ScriptEngineTest() {
        map = addMap(u"town");
        Map& town = state.maps[map];
        town.zones.emplace_back().name = u"gate";
        town.characters.emplace_back().name = u"Bob";
        town.vehicles.emplace_back().name = u"cart";
        town.doors.emplace_back().name = u"front";
        town.turrets.emplace_back().name = u"tower";
        town.spawns.emplace_back().name = u"nest";
        town.fields.emplace_back().name = u"score";
        data.itemTypes.emplace_back().name = u"sword";
    }

    // The script of an owner on the town map (or the system script or item type) for event 1.
    Script& scriptOf(ScriptOwnerKind kind) {
        Map& town = state.maps[map];
        switch (kind) {
            case ScriptOwnerKind::system:
                return data.globalScripts[4];
            case ScriptOwnerKind::map:
                return town.mapScript;
            case ScriptOwnerKind::zone:
                return town.zones[0].scripts[1];
            case ScriptOwnerKind::character:
                return town.characters[0].scripts[1];
            case ScriptOwnerKind::vehicle:
                return town.vehicles[0].scripts[1];
            case ScriptOwnerKind::door:
                return town.doors[0].scripts[1];
            case ScriptOwnerKind::item:
                return data.itemTypes[0].scripts[1];
            case ScriptOwnerKind::turret:
                return town.turrets[0].scripts[1];
            case ScriptOwnerKind::spawn:
                return town.spawns[0].scripts[1];
            case ScriptOwnerKind::field:
                return town.fields[0].scripts[1];
        }
        throw std::logic_error("kind");
    }
    Variant run(ScriptOwnerKind kind, std::int32_t startLine = 0, std::int32_t resumeArgument = 0) {
        const std::int32_t owner = kind == ScriptOwnerKind::system ? 4 : 0;
        const std::int32_t event = kind == ScriptOwnerKind::map ? 0 : 1;
        return engine.runScript({.ownerKind = kind,
                                 .ownerIndex = owner,
                                 .event = event,
                                 .map = map,
                                 .relateCharacter = 7,
                                 .startLine = startLine,
                                 .resumeArgument = resumeArgument});
    }
};

TEST_F(ScriptEngineTest, ReturnsTheReturnValueOrTheFaultNumber) {
    EXPECT_EQ(describe(runSystem("Return(6 * 7)")), "Double 42");
    EXPECT_EQ(describe(runSystem("SET x = 1")), "Empty");
    EXPECT_EQ(describe(runSystem("Return(1 / 0)")), "Error 11");
    EXPECT_EQ(describe(runSystem("Exit()\r\nReturn(1)")), "Empty");
    EXPECT_TRUE(runtime.callFrames.empty());
}

TEST_F(ScriptEngineTest, StaticVariablesGoBackToTheirOwnerExceptForMaps) {
    const ScriptOwnerKind kinds[] = {ScriptOwnerKind::system,    ScriptOwnerKind::map,     ScriptOwnerKind::zone,
                                     ScriptOwnerKind::character, ScriptOwnerKind::vehicle, ScriptOwnerKind::door,
                                     ScriptOwnerKind::item,      ScriptOwnerKind::turret,  ScriptOwnerKind::spawn,
                                     ScriptOwnerKind::field};
    for (const ScriptOwnerKind kind : kinds) {
        scriptOf(kind) = compiled("STATIC s\r\nLOCAL l\r\nSET s = s + 1\r\nSET l = l + 1");
        run(kind);
        run(kind);
        const Script& script = scriptOf(kind);
        const std::int32_t expected = kind == ScriptOwnerKind::map ? 0 : 2;
        EXPECT_EQ(script.staticVariables.at(0).value.toLong(), expected) << static_cast<int>(kind);
        EXPECT_EQ(script.localVariables.at(0).value.toLong(), 0) << static_cast<int>(kind);
        EXPECT_EQ(script.running, 0) << static_cast<int>(kind);
    }
}

TEST_F(ScriptEngineTest, AWaitIsRecordedAndResumedWithItsVariables) {
    scriptOf(ScriptOwnerKind::character) =
        compiled("STATIC s\r\nLOCAL l\r\nSET l = 5\r\nSET s = 1\r\nWait(\"0\", 500.5, 3)\r\nSET s = l + 1");
    EXPECT_EQ(describe(run(ScriptOwnerKind::character, 0, 44)), "Empty");
    ASSERT_EQ(runtime.waitRecords.size(), 1u);
    const WaitRecord& record = runtime.waitRecords[0];
    EXPECT_EQ(record.ownerKind, ScriptOwnerKind::character);
    EXPECT_EQ(record.ownerIndex, 0);
    EXPECT_EQ(record.event, 1);
    EXPECT_EQ(record.resumeLine, 3);
    EXPECT_EQ(record.mode, WaitMode::any);
    EXPECT_EQ(record.waitMs, 500);
    EXPECT_EQ(record.inputBits, 3);
    EXPECT_EQ(record.waitCharacter, -1);
    EXPECT_EQ(record.conditionBits, 0);
    EXPECT_EQ(record.resumeArgument, 44);
    EXPECT_EQ(record.frame.map, map);
    EXPECT_EQ(record.frame.relateCharacter, 7);
    EXPECT_EQ(record.frame.thisCharacter, 0);
    EXPECT_EQ(record.frame.localVariables.at(0).value.toLong(), 5);
    EXPECT_EQ(record.frame.staticVariables.at(0).value.toLong(), 1);
    // A waiting script keeps its running flag, but STATIC is written back already.
    EXPECT_EQ(scriptOf(ScriptOwnerKind::character).running, ScriptRunning);
    EXPECT_EQ(scriptOf(ScriptOwnerKind::character).staticVariables[0].value.toLong(), 1);

    // A second start while it waits is refused.
    EXPECT_EQ(describe(run(ScriptOwnerKind::character)), "Empty");
    EXPECT_EQ(runtime.waitRecords.size(), 1u);

    stepScripts(engine, 499);
    EXPECT_EQ(runtime.waitRecords.size(), 1u);
    stepScripts(engine, 1);
    EXPECT_TRUE(runtime.waitRecords.empty());
    EXPECT_EQ(scriptOf(ScriptOwnerKind::character).staticVariables[0].value.toLong(), 6);
    EXPECT_EQ(scriptOf(ScriptOwnerKind::character).running, 0);
    EXPECT_FALSE(runtime.resumingFromWait);
}

// A member that cannot do its work yet (a screen while another is open) waits to run its line again: the run
// resumes at that very line, its first line too, and an owner with a running flag is not refused there as a new
// start would be.
TEST_F(ScriptEngineTest, AWaitThatRunsItsLineAgainResumesThere) {
    std::vector<bool> busy{true, true, false};
    engine.members().addNamespace(u"Stall", [&busy](MemberCall& call) {
        const bool again = busy.front();
        busy.erase(busy.begin());
        call.finish(waitResult({.conditionBits = Variant::fromLong(WaitNoScreenOpen), .lineAgain = again}));
    });
    Script& script = scriptOf(ScriptOwnerKind::character);
    script = compiled("Stall.Open\r\nSTATIC s\r\nSET s = s + 1");
    run(ScriptOwnerKind::character);
    ASSERT_EQ(runtime.waitRecords.size(), 1u);
    EXPECT_EQ(runtime.waitRecords[0].resumeLine, 0);
    // A start while it waits is still refused.
    run(ScriptOwnerKind::character);
    EXPECT_EQ(busy.size(), 2u);
    WaitInputs screenOpen;
    screenOpen.screenOpen = true;
    stepScripts(engine, 16, screenOpen);
    EXPECT_EQ(busy.size(), 2u);
    stepScripts(engine, 16);
    ASSERT_EQ(runtime.waitRecords.size(), 1u);
    EXPECT_EQ(runtime.waitRecords[0].resumeLine, 0);
    EXPECT_EQ(busy.size(), 1u);
    // Done at last, the member's own wait goes on at the line after it.
    stepScripts(engine, 16);
    ASSERT_EQ(runtime.waitRecords.size(), 1u);
    EXPECT_EQ(runtime.waitRecords[0].resumeLine, 1);
    stepScripts(engine, 16);
    EXPECT_TRUE(runtime.waitRecords.empty());
    EXPECT_EQ(script.staticVariables.at(0).value.toLong(), 1);
    EXPECT_EQ(script.running, 0);
}

TEST_F(ScriptEngineTest, WaitModesAndConditions) {
    struct Case {
        const char* wait;
        bool actionPressed;
        bool resumes;
    };
    const Case cases[] = {
        {"Pause(0)", false, true},          // all of no conditions
        {"Wait(0, 0, 0)", false, false},    // any of no conditions: never
        {"Wait(0, 2000, 1)", true, true},   // Action before the time
        {"Wait(1, 2000, 1)", true, false},  // both needed
        {"Wait(0, 0, 4)", true, false},     // a direction, not Action
    };
    for (const Case& c : cases) {
        runtime.waitRecords.clear();
        runSystem(std::string(c.wait) + "\r\nSET done = 1");
        ASSERT_EQ(runtime.waitRecords.size(), 1u) << c.wait;
        WaitInputs inputs;
        inputs.action = c.actionPressed;
        stepScripts(engine, 10, inputs);
        EXPECT_EQ(runtime.waitRecords.empty(), c.resumes) << c.wait;
    }
}

// A WAIT whose request cannot be read ends its run with the fault: no record is left of it, the records of
// the scripts already waiting stay as they were, and the owner is free to start again with its STATIC kept.
TEST_F(ScriptEngineTest, AWaitThatFaultsLeavesNoRecordAndFreesItsOwner) {
    const struct {
        const char* wait;
        const char* fault;
    } cases[] = {
        {"Wait(300, 0, 0)", "Error 6"},
        {"Wait(\"soon\", 0, 0)", "Error 13"},
        {"Wait(0, \"soon\", 0)", "Error 13"},
        {"Wait(0, 0, \"soon\")", "Error 13"},
    };
    for (const auto& each : cases) {
        runtime.waitRecords.clear();
        runSystem("Pause(0)");
        ASSERT_EQ(runtime.waitRecords.size(), 1u);
        const WaitRecord before = runtime.waitRecords[0];
        Script& script = scriptOf(ScriptOwnerKind::character);
        script = compiled(std::string("STATIC s\r\nSET s = 4\r\n") + each.wait);
        EXPECT_EQ(describe(run(ScriptOwnerKind::character)), each.fault) << each.wait;
        ASSERT_EQ(runtime.waitRecords.size(), 1u) << each.wait;
        EXPECT_EQ(runtime.waitRecords[0].ownerKind, before.ownerKind) << each.wait;
        EXPECT_EQ(runtime.waitRecords[0].resumeLine, before.resumeLine) << each.wait;
        EXPECT_EQ(runtime.waitRecords[0].mode, before.mode) << each.wait;
        EXPECT_EQ(script.running, 0) << each.wait;
        EXPECT_EQ(script.staticVariables.at(0).value.toLong(), 4) << each.wait;
        EXPECT_TRUE(runtime.callFrames.empty()) << each.wait;
    }
}

TEST_F(ScriptEngineTest, ScriptsThatCannotRunLeaveTheirOwnerFree) {
    Script& script = scriptOf(ScriptOwnerKind::door);
    script = compiled("SET x = 1");
    script.blocks.resize(1);  // a flow chart of its start block alone
    EXPECT_EQ(describe(run(ScriptOwnerKind::door)), "Empty");
    EXPECT_EQ(script.running, 0);
    script.blocks.clear();
    script.lines.clear();
    run(ScriptOwnerKind::door);
    EXPECT_EQ(script.running, 0);
}

TEST_F(ScriptEngineTest, OwnersAndEventsOutOfRangeAreSubscriptFaults) {
    const ScriptRun events[] = {
        {.ownerKind = ScriptOwnerKind::system, .ownerIndex = 11},
        {.ownerKind = ScriptOwnerKind::map, .ownerIndex = 1, .map = map},
        {.ownerKind = ScriptOwnerKind::map, .ownerIndex = 0, .map = 5},
        {.ownerKind = ScriptOwnerKind::character, .ownerIndex = 1, .map = map},
        {.ownerKind = ScriptOwnerKind::character, .ownerIndex = 0, .event = 11, .map = map},
        {.ownerKind = ScriptOwnerKind::item, .ownerIndex = -1},
        {.ownerKind = ScriptOwnerKind::field, .ownerIndex = 0, .event = 2, .map = map},
        {.ownerKind = static_cast<ScriptOwnerKind>(42)},
    };
    for (const ScriptRun& event : events) {
        EXPECT_EQ(describe(engine.runScript(event)), "Error 9");
        EXPECT_TRUE(runtime.callFrames.empty());
    }
}

TEST_F(ScriptEngineTest, AFaultIsReportedWithItsLine) {
    scriptOf(ScriptOwnerKind::character) = compiled("SET a = 1\r\nSET b = Math.Sqr(-1)");
    EXPECT_EQ(describe(run(ScriptOwnerKind::character)), "Error 5");
    EXPECT_EQ(errorLog(),
              "Script Error in Character: Bob\r\nEvent: 1 Compiled Line: 1\r\nSet (1[-])[Math.Sqr] to b\r\n"
              "Error: Invalid procedure call or argument\r\n");
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(toUtf8(screen.back())
                  .find("\xC2\xB6"
                        "Event: 1"),
              std::string("Script Error in Character: Bob").size());
    // Faults of field scripts are not reported.
    scriptOf(ScriptOwnerKind::field) = compiled("Return(1 / 0)");
    EXPECT_EQ(describe(run(ScriptOwnerKind::field)), "Error 11");
    EXPECT_EQ(screen.size(), 1u);
}

// A source the load could not compile left its script without lines: its first run says why, once, so that the
// game's author learns which script does nothing; later runs do nothing without a word.
TEST_F(ScriptEngineTest, AScriptTheLoadCouldNotCompileSaysWhyOnItsFirstRunOnly) {
    Script& script = scriptOf(ScriptOwnerKind::character);
    script.source = u"SET a = 2x";
    script.compileFault = CompileFault{err::InvalidArgument, u"Invalid procedure call or argument"};
    EXPECT_EQ(describe(run(ScriptOwnerKind::character)), "Error 5");
    EXPECT_EQ(errorLog(),
              "Script Error in Character: Bob\r\nEvent: 1 Compiled Line: 0\r\n\r\n"
              "Error: Invalid procedure call or argument\r\n");
    EXPECT_EQ(screen.size(), 1u);
    EXPECT_EQ(describe(run(ScriptOwnerKind::character)), "Empty");
    EXPECT_EQ(screen.size(), 1u);
    EXPECT_EQ(script.running, 0);
    EXPECT_TRUE(runtime.callFrames.empty());
}

// Regression: a GOTO back to the start with no wait froze the game thread.
TEST_F(ScriptEngineTest, EndlessLoopStopsAtTheLineBudget) {
    engine.setRunBudget(1000);
    scriptOf(ScriptOwnerKind::character) = compiled(":top\r\nSET n = 1\r\nGOTO top");
    EXPECT_EQ(describe(run(ScriptOwnerKind::character)), "Error -1");
    EXPECT_EQ(lastError(), "Script stopped: too many lines without a wait.");
    EXPECT_EQ(scriptOf(ScriptOwnerKind::character).running, 0);
    EXPECT_TRUE(runtime.callFrames.empty());
    // The budget is per outermost run: the next run starts afresh.
    EXPECT_EQ(describe(runSystem("Return(1)")), "Double 1");
}

// Regression: a script run again and again (a field's every 40 ms) that its budget stopped was stopped again at
// every run, costing every frame its whole budget, and a field's stop was never told. Every owner's script is told
// once and runs no more; the script given anew runs again.
TEST_F(ScriptEngineTest, AScriptItsBudgetStoppedIsToldOnceAndRunsNoMore) {
    engine.setRunBudget(1000);
    const ScriptOwnerKind kinds[] = {ScriptOwnerKind::system,    ScriptOwnerKind::map,     ScriptOwnerKind::zone,
                                     ScriptOwnerKind::character, ScriptOwnerKind::vehicle, ScriptOwnerKind::door,
                                     ScriptOwnerKind::item,      ScriptOwnerKind::turret,  ScriptOwnerKind::spawn,
                                     ScriptOwnerKind::field};
    state.variables = {{u"n", Variant::fromLong(0)}};
    for (const ScriptOwnerKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::size_t shown = screen.size();
        scriptOf(kind) = compiled(":top\r\nSET n = n + 1\r\nGOTO top");
        EXPECT_EQ(describe(run(kind)), "Error -1");
        EXPECT_EQ(screen.size(), shown + 1);
        EXPECT_EQ(lastError(), toUtf8(LineBudgetMessage));
        const std::int32_t counted = state.variables[0].value.toLong();
        EXPECT_EQ(describe(run(kind)), "Empty");
        EXPECT_EQ(state.variables[0].value.toLong(), counted) << "the stopped script ran again";
        EXPECT_EQ(screen.size(), shown + 1) << "the stop was told again";
        EXPECT_EQ(scriptOf(kind).running, 0);
        EXPECT_TRUE(runtime.callFrames.empty());
        scriptOf(kind) = compiled("SET n = 0");
        run(kind);
        EXPECT_EQ(state.variables[0].value.toLong(), 0) << "the script given anew";
    }
    EXPECT_NE(errorLog().find("Script Error in Field: score\r\nEvent: 1 Compiled Line: "), std::string::npos)
        << errorLog();
}

// A run nested in another spends the outer run's budget: the outer run is the one stopped, not the script it ran.
TEST_F(ScriptEngineTest, ABudgetStopsTheOutermostRunsScriptForGood) {
    engine.setRunBudget(1000);
    scriptOf(ScriptOwnerKind::character) = compiled("SET n = 1");
    state.variables = {{u"n", Variant::fromLong(0)}};
    engine.members().addNamespace(u"Nested", [&](MemberCall&) { run(ScriptOwnerKind::character); });
    EXPECT_EQ(describe(runSystem(":top\r\nNested()\r\nGOTO top")), "Error -1");
    EXPECT_TRUE(data.globalScripts[1].stoppedByBudget);
    EXPECT_FALSE(scriptOf(ScriptOwnerKind::character).stoppedByBudget);
}

// Regression: work inside lines was not counted; these ran for hours or took gigabytes within one frame.
TEST_F(ScriptEngineTest, HostileLoopsEndWithAReportAndPlayGoesOn) {
    storeMap(u"woods");
    struct Case {
        const char* source;
        std::int64_t budget;
        const char* outcome;
        std::string error;
        std::size_t longestText;  // what s may hold when the run ends
        std::int32_t mapsAdded;
    };
    const Case cases[] = {
        // A doubled text passes the budget before it meets the longest text; on a larger budget it meets it in
        // some twenty passes.
        {"SET s = \"ab\"\r\n:top\r\nSET s = s & s\r\nGOTO top", DefaultRunBudget, "Error -1", toUtf8(TextBudgetMessage),
         MaxTextLength / 2, 0},
        {"SET s = \"ab\"\r\n:top\r\nSET s = s & s\r\nGOTO top", 4 * DefaultRunBudget, "Error 14",
         "Out of string space: a text may hold at most 16777216 characters.", MaxTextLength, 0},
        // Counted by lines alone, this run would make s 10,000 characters long, copying it at every step.
        {":top\r\nSET s = s & \"x\"\r\nGOTO top", 20'000, "Error -1", toUtf8(TextBudgetMessage), 5'000, 0},
        // Five loads fit the budget with the lines between them; the sixth passes it.
        {":top\r\nLoadMap(\"woods\")\r\nGOTO top", MapLoadUnits * 11 / 2, "Error -1", toUtf8(MapBudgetMessage), 0, 6},
    };
    for (const Case& c : cases) {
        state.variables = {{u"s", Variant::fromString(u"")}};
        const std::int32_t mapsBefore = state.maps.upper();
        engine.setRunBudget(c.budget);
        EXPECT_EQ(describe(runSystem(c.source)), c.outcome) << c.source;
        EXPECT_EQ(lastError(), c.error) << c.source;
        EXPECT_TRUE(runtime.callFrames.empty());
        EXPECT_LE(state.variables[0].value.toText().size(), c.longestText) << c.source;
        EXPECT_EQ(state.maps.upper() - mapsBefore, c.mapsAdded) << c.source;
        EXPECT_EQ(describe(runSystem("Return(1)")), "Double 1") << "play goes on after " << c.source;
    }
}

// Once the program is to end, a run stops where it is, within the stretch of work between two looks at the
// watch, and reports nothing; so does the run around it, and every run after it stops at its first line.
TEST_F(ScriptEngineTest, AnEndOfTheProgramStopsEveryRunSilently) {
    engine.setRunBudget(DefaultRunBudget);
    EXPECT_EQ(describe(runSystem(":top\r\nSET n = 1\r\nGOTO top")), "Error -1") << "no end asked: the budget";
    services.endAsked = true;
    scriptOf(ScriptOwnerKind::character) = compiled(":top\r\nSET n = n + 1\r\nGOTO top");
    state.variables = {{u"n", Variant::fromLong(0)}};
    EXPECT_EQ(describe(run(ScriptOwnerKind::character)), "Empty");
    EXPECT_LE(state.variables[0].value.toLong(), WatchUnits);
    EXPECT_EQ(scriptOf(ScriptOwnerKind::character).running, 0);
    EXPECT_TRUE(runtime.callFrames.empty());
    EXPECT_EQ(describe(runSystem("SET n = 7\r\nReturn(1)")), "Empty");
    EXPECT_NE(state.variables[0].value.toLong(), 7);
    EXPECT_EQ(lastError(), toUtf8(LineBudgetMessage)) << "only the first run's fault was reported";
}

// A run takes its owner's variables as it starts, and keeps its STATIC ones for the owner as it waits, with
// their texts shared, not copied: long texts cost the run nothing.
TEST_F(ScriptEngineTest, LongTextsGoIntoARunAndBackForNothing) {
    for (const std::string last : {"Return(1)", "Pause(0)"}) {
        Script& script = scriptOf(ScriptOwnerKind::character) = compiled("STATIC s\r\nLOCAL l\r\n" + last);
        for (std::vector<ScriptVariable>* list : {&script.staticVariables, &script.localVariables}) {
            SCOPED_TRACE(last + (list == &script.staticVariables ? " with a STATIC" : " with a LOCAL"));
            list->at(0).value = Variant::fromString(std::u16string(TextCharactersPerUnit * 100, u'x'));
            engine.setRunBudget(1);  // the line's one unit
            run(ScriptOwnerKind::character);
            EXPECT_EQ(lastError(), "");
            runtime.waitRecords.clear();
            script.running = 0;
        }
    }
}

// Lines read and assign variables of every list without copying their texts: a long text read from a STATIC,
// a LOCAL and a game variable, and returned, is the same characters throughout.
TEST_F(ScriptEngineTest, ReadingAVariableSharesItsText) {
    const Variant text = Variant::fromString(std::u16string(1 << 20, u'x'));
    state.variables = {{u"g", Variant()}};
    Script& script = scriptOf(ScriptOwnerKind::character) =
        compiled("STATIC s\r\nLOCAL l\r\nSET l = s\r\nSET g = l\r\nReturn(g)");
    script.staticVariables[0].value = text;
    const Variant returned = run(ScriptOwnerKind::character);
    ASSERT_TRUE(returned.isString()) << describe(returned);
    EXPECT_EQ(returned.stringValue().data(), text.stringValue().data());
    EXPECT_EQ(state.variables[0].value.stringValue().data(), text.stringValue().data());
}

TEST_F(ScriptEngineTest, TheMapTableStopsGrowingAtItsCap) {
    storeMap(u"woods");
    while (state.maps.upper() + 1 < MaxMaps) state.maps.append();
    EXPECT_EQ(describe(runSystem("LoadMap(\"woods\")")), "Error 7");
    EXPECT_EQ(lastError(), "Out of memory: a game may hold at most 1000 maps.");
    EXPECT_EQ(state.maps.upper() + 1, MaxMaps);
    EXPECT_EQ(describe(runSystem("Return(1)")), "Double 1");
}

// Regression: a stat hook that raises its own event again recursed until the program's stack overflowed.
TEST_F(ScriptEngineTest, RunawayNestingEndsWithOutOfStackSpace) {
    int depthReached = 0;
    engine.members().addNamespace(u"Hook", [this, &depthReached](MemberCall&) {
        depthReached = std::max(depthReached, runtime.callFrameDepth() + 1);
        engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 2});
    });
    data.globalScripts[2] = compiled("Hook()\r\nSET after = 1");
    EXPECT_EQ(describe(engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 2})), "Empty");
    EXPECT_EQ(depthReached, MaxNestedRuns);
    EXPECT_EQ(lastError(), "Out of stack space");
    EXPECT_EQ(screen.size(), 1u);  // only the run past the limit faults; the others go on
    EXPECT_TRUE(runtime.callFrames.empty());
}

// Regression: a LERP followed by a line that waits left its duration for whatever line ran next.
TEST_F(ScriptEngineTest, LerpThenWaitLeavesNoDurationBehind) {
    state.variables.push_back({u"v", Variant::fromLong(0)});
    runSystem("LERP 1000\r\nPause(0)");
    EXPECT_EQ(runtime.lerpDuration, 0);
    runSystem("SET v = 5");
    EXPECT_TRUE(runtime.lerpRecords.empty());
    EXPECT_EQ(state.variables[0].value.toLong(), 5);
    // A nested run neither sees nor clears the duration of the line that started it.
    int seen = -1;
    engine.members().addNamespace(u"Nested", [&](MemberCall& call) {
        seen = runtime.lerpDuration;
        engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 3});
        call.pending = Variant::fromLong(runtime.lerpDuration);
    });
    data.globalScripts[3] = compiled("SET w = 1");
    EXPECT_EQ(describe(runSystem("LERP 250\r\nReturn(Nested())")), "Long 250");
    EXPECT_EQ(seen, 250);
}

// Regression: a log that cannot be written raised out of the run and ended the game. Now the screen says so, and
// the report follows.
TEST_F(ScriptEngineTest, AnUnwritableLogStillShowsTheReport) {
    std::filesystem::create_directory(folder.path() / ErrorLogName);  // a folder where the file should be
    EXPECT_EQ(describe(runSystem("Return(1 / 0)")), "Error 11");
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_TRUE(screen[0].starts_with(u"Could not write ")) << toUtf8(screen[0]);
    EXPECT_EQ(lastError(), "Division by zero");
}

// Regression: a resumption whose run faulted before taking the saved frame handed it to the next run.
TEST_F(ScriptEngineTest, AResumedFrameIsTakenEvenByARunThatFails) {
    runtime.resumingFromWait = true;
    runtime.resumeFrame.localVariables.push_back({u"leak", Variant::fromLong(1)});
    EXPECT_EQ(describe(engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 99})), "Error 9");
    EXPECT_FALSE(runtime.resumingFromWait);
    EXPECT_EQ(describe(runSystem("Return(leak)")), "Empty");
}

// Whatever a run finds in the resume frame, resumed or not, it leaves a new frame there: no lists and no
// object of any kind, so nothing of it reaches the next run.
TEST_F(ScriptEngineTest, ARunLeavesTheResumeFrameAsANewOne) {
    for (const bool resuming : {true, false}) {
        CallFrame& given = runtime.resumeFrame;
        given.localVariables.push_back({u"left", Variant::fromLong(1)});
        given.staticVariables.push_back({u"kept", Variant::fromLong(2)});
        given.map = 0;
        given.relateCharacter = 1;
        given.relateVehicle = 2;
        given.relateTurret = 3;
        given.relateItem = 4;
        given.thisZone = 5;
        given.thisCharacter = 6;
        given.thisVehicle = 7;
        given.thisDoor = 8;
        given.thisTurret = 9;
        given.thisSpawn = 10;
        given.thisItem = 11;
        runtime.resumingFromWait = resuming;
        EXPECT_EQ(describe(runSystem("Return(left)")), resuming ? "Long 1" : "Empty") << resuming;
        const CallFrame fresh;
        const CallFrame& left = runtime.resumeFrame;
        EXPECT_TRUE(left.localVariables.empty() && left.staticVariables.empty()) << resuming;
        EXPECT_EQ(std::vector<std::int32_t>({left.map, left.relateCharacter, left.relateVehicle, left.relateTurret,
                                             left.relateItem, left.thisZone, left.thisCharacter, left.thisVehicle,
                                             left.thisDoor, left.thisTurret, left.thisSpawn, left.thisItem}),
                  std::vector<std::int32_t>(12, fresh.map))
            << resuming;
    }
}

// A run keeps the lines of the run before it at its depth only when they are its owner's lines exactly: lines
// that differ in one token, in its value's type alone, or in their count are the owner's to run.
TEST_F(ScriptEngineTest, ARunRunsItsOwnersLinesThoughTheyDifferFromTheLastRunsInOneToken) {
    auto numberAsLong = [](std::string_view source) {
        Script script = compiled(source);
        for (ScriptToken& token : script.lines.at(0).tokens) {
            if (token.type == ScriptTokenType::Number) token.value = Variant::fromLong(token.value.toLong());
        }
        return script;
    };
    struct Case {
        const char* difference;
        Script before;
        Script after;
        const char* expected;
    };
    const Case cases[] = {
        {"a number", compiled("Return(1)"), compiled("Return(2)"), "Double 2"},
        {"a number's type", compiled("Return(1)"), numberAsLong("Return(1)"), "Long 1"},
        {"a text of the same length", compiled("Return(\"ab\")"), compiled("Return(\"ac\")"), "String ac"},
        {"a name of the same length", compiled("LOCAL ab\r\nLOCAL ac\r\nSET ab = 1\r\nSET ac = 2\r\nReturn(ab)"),
         compiled("LOCAL ab\r\nLOCAL ac\r\nSET ab = 1\r\nSET ac = 2\r\nReturn(ac)"), "Double 2"},
        {"an operator", compiled("Return(2 + 3)"), compiled("Return(2 - 3)"), "Double -1"},
        {"a line fewer", compiled("SET n = 1\r\nReturn(n)"), compiled("SET n = 1"), "Empty"},
        {"a line more", compiled("Return(1)"), compiled("Return(1)\r\nReturn(2)"), "Double 1"},
    };
    for (const Case& each : cases) {
        data.globalScripts[1] = each.before;
        engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1});
        data.globalScripts[1] = each.after;
        EXPECT_EQ(describe(engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1})), each.expected)
            << each.difference;
    }
}

TEST_F(ScriptEngineTest, AFailingInterpolationStepIsDroppedAndLogged) {
    engine.members().addNamespace(u"Fragile", [](MemberCall& call) {
        if (call.assign) raise(err::Custom, u"Read-only.");
    });
    state.variables.push_back({u"label", Variant::fromString(u"abc")});
    runSystem("LERP 100\r\nSET Fragile.Value = 5\r\nLERP 100\r\nSET label = 7\r\nLERP 100\r\nSET kept = 1");
    ASSERT_EQ(runtime.lerpRecords.size(), 3u);
    stepScripts(engine, 10);
    ASSERT_EQ(runtime.lerpRecords.size(), 1u);
    EXPECT_EQ(runtime.lerpRecords[0].property, u"kept");
    EXPECT_EQ(screen.size(), 2u);
    EXPECT_EQ(lastError(), "Read-only.");
    EXPECT_FALSE(runtime.applyingLerp);
}

// Lines reach variables by the same search as every member call (LOCAL, STATIC, the game's variables, then
// its switches), each run in its own frame, and an assignment still meets the interpolations of its name.
TEST_F(ScriptEngineTest, LinesFindVariablesInTheirOrderInTheirOwnFrame) {
    state.variables = {{u"g", Variant::fromLong(10)}, {u"both", Variant::fromLong(20)}};
    state.switches = {{u"both", 0}, {u"lit", -1}};
    engine.members().addNamespace(
        u"Nested", [&](MemberCall&) { engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 3}); });
    data.globalScripts[3] = compiled("LOCAL g\r\nSET g = 99\r\nSET both = g");
    EXPECT_EQ(describe(runSystem("LOCAL n\r\nSET n = g + 1\r\nSET g = n * 2\r\nSET lit = 0\r\nSET both = 5\r\n"
                                 "Nested()\r\nReturn(n & \",\" & g & \",\" & lit & \",\" & both)")),
              "String 11,22,False,99");
    EXPECT_EQ(state.variables[0].value.toLong(), 22);
    EXPECT_EQ(state.switches[0].value, 0);
    EXPECT_EQ(state.switches[1].value, 0);
    EXPECT_EQ(value("lit"), "Boolean False");
    EXPECT_EQ(value("n"), "Empty");  // a name that is no variable of this run reads as the library answers it

    EXPECT_EQ(describe(runSystem("SET lit = \"maybe\"")), "Error -1");
    EXPECT_EQ(lastError(), "Boolean \"maybe\" is invalid.");
    EXPECT_EQ(describe(runSystem("SET lit = \"On\"\r\nIF lit\r\nReturn(1)\r\nENDIF\r\nReturn(2)")), "Double 1");

    runSystem("LERP 100\r\nSET g = 50");
    ASSERT_EQ(runtime.lerpRecords.size(), 1u);
    EXPECT_EQ(state.variables[0].value.toLong(), 22);
    runSystem("SET g = 3");
    EXPECT_TRUE(runtime.lerpRecords.empty());
    EXPECT_EQ(state.variables[0].value.toLong(), 3);
}

// A run finds the handler of a global call once, yet each call still meets what invokeMember would: a
// variable of the call's name (LOCAL, STATIC or the game's) answers instead of the namespace, Random still
// draws, and an assignment still meets the interpolations.
TEST_F(ScriptEngineTest, GlobalCallsFoundOncePerRunAnswerAsEachCallWould) {
    std::vector<std::string> echoes;
    engine.members().addNamespace(u"Echo", [&](MemberCall& call) {
        std::string entry = toUtf8(call.name);
        if (call.assign) entry.append("=").append(toUtf8(call.assigned().text()));
        echoes.push_back(entry);
        if (!call.assign) call.pending = call.argument(0).passOn();
    });
    EXPECT_EQ(describe(runSystem("LOCAL n\r\n:top\r\nSET n = n + Echo(2, \"x\")\r\nIF n < 6\r\nGOTO top\r\n"
                                 "ENDIF\r\nReturn(n)")),
              "Double 6");
    EXPECT_EQ(echoes, (std::vector<std::string>{"Echo", "Echo", "Echo"}));
    EXPECT_EQ(describe(runSystem("LOCAL Echo\r\nLOCAL r\r\nSET Echo = 5\r\nSET r = Echo(1) + 1\r\nReturn(r)")),
              "Double 6");
    state.variables = {{u"Echo", Variant::fromLong(40)}};
    EXPECT_EQ(describe(runSystem("LOCAL r\r\nSET r = Echo(1) + 2\r\nReturn(r)")), "Double 42");
    state.variables.clear();
    EXPECT_EQ(echoes.size(), 3u);
    draws = {0.25f};
    EXPECT_EQ(describe(runSystem("LOCAL r\r\nSET r = Random(0, 100) & Echo(\"a\")\r\nReturn(r)")),
              describe(runSystem("Return(\"25a\")")));
    runSystem("LERP 100\r\nSET Echo(1) = 50");
    ASSERT_EQ(runtime.lerpRecords.size(), 1u);
    runSystem("SET Echo(1) = 3");
    EXPECT_TRUE(runtime.lerpRecords.empty());
    EXPECT_EQ(echoes.back(), "Echo=3");
}

// A SET line whose parts read a member of a call's plain value runs the same on every round: the first
// round walks its tokens, the later ones run its decoded steps, and a member met on a value that is no object
// hands the rest of the part back to the walk, in the value part as in the target.
TEST_F(ScriptEngineTest, MembersOfPlainValuesInASetLineGoAsOnTheFirstRound) {
    std::vector<std::string> echoes;
    engine.members().addNamespace(u"Echo", [&](MemberCall& call) {
        echoes.push_back(toUtf8(call.argument(0).text()));
        call.pending = call.argument(0).passOn();
    });
    EXPECT_EQ(describe(runSystem("LOCAL n\r\nLOCAL X\r\nLOCAL r\r\nLOCAL s\r\n:top\r\nSET n = n + 1\r\n"
                                 "SET Echo(3).X = n * 10\r\nSET r = Echo(2).X + 1\r\nSET s = s & r & \",\"\r\n"
                                 "IF n < 3\r\nGOTO top\r\nENDIF\r\nReturn(s & X)")),
              "String 011,21,31,30");  // s starts as 0
    EXPECT_EQ(echoes, (std::vector<std::string>{"3", "2", "3", "2", "3", "2"}));
}

// A condition reads as a Boolean word or number would: whole numbers and Booleans by being 0 or not, any other
// value by its text, so a fraction holds and a word that is no Boolean faults.
TEST_F(ScriptEngineTest, ConditionsHoldAsTheirValuesRead) {
    const struct {
        const char* condition;
        const char* result;
    } cases[] = {
        {"1 = 1", "Double 1"},     {"1 = 2", "Double 2"},         {"0", "Double 2"},
        {"-3", "Double 1"},        {"0.25", "Double 1"},          {"\"off\"", "Double 2"},
        {"\" YES \"", "Double 1"}, {"\"\"", "Double 2"},          {"\"maybe\"", "Error -1"},
        {"Null = 1", "Error -1"},  {"Char(\"Bob\")", "Error -1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(runSystem(std::string("IF ") + c.condition + "\r\nReturn(1)\r\nENDIF\r\nReturn(2)")),
                  c.result)
            << c.condition;
    }
}

}  // namespace
}  // namespace yeb::test
