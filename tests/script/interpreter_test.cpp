#include "script/interpreter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "script/compiler.h"

namespace yeb {
namespace {

// Global names are variables; Log(x) appends x to the log and records the LERP duration in force;
// Stop(), Give(v) and Hold(...) give the EXIT, RETURN and WAIT keyword results. With throughSlots, "n" and
// "x" are variables a run reaches through slots, refused for assignment while a LERP is in force, as the
// member library does.
class RecordingMembers : public MemberInvoker {
  public:
    explicit RecordingMembers(ScriptRuntime& runtime) : runtime_(runtime) {}
    std::map<std::u16string, Variant> variables;
    std::vector<std::string> log;
    bool throughSlots = false;

    VariableSlot findVariable(std::u16string_view name) override {
        if (!throughSlots || (name != u"n" && name != u"x")) return {VariableSlot::NotAVariable, 0};
        return {0, name == u"n" ? 0 : 1};
    }
    Variant readVariable(VariableSlot slot) override { return variables[slotName(slot)]; }
    bool assignVariable(VariableSlot slot, std::u16string_view, const Variant& value) override {
        if (runtime_.lerpDuration != 0) return false;
        variables[slotName(slot)] = value;
        return true;
    }

    ScriptValue invokeMember(std::u16string_view name, const ScriptValue&, std::span<const ScriptValue> arguments,
                             bool assign, const Variant& value) override {
        std::vector<Variant> values;
        for (const ScriptValue& a : arguments) {
            if (a.kind != ScriptValueKind::argumentSeparator) values.push_back(a.value);
        }
        auto keyword = [&](const char16_t* word) {
            values.insert(values.begin(), Variant::fromString(word));
            return ScriptValue{ScriptValueKind::keywordResult, Variant::fromArray(VarType::Variant, values), {}};
        };
        if (name == u"Log") {
            log.push_back(toUtf8(values.at(0).toText()) +
                          (runtime_.lerpDuration != 0 ? " lerp " + std::to_string(runtime_.lerpDuration) : ""));
            return {};
        }
        if (name == u"Stop") return keyword(u"EXIT");
        if (name == u"Give") return keyword(u"RETURN");
        if (name == u"Hold") return keyword(u"WAIT");
        if (assign) {
            variables[std::u16string(name)] = value;
            return {};
        }
        return ScriptValue::plain(variables[std::u16string(name)]);
    }

  private:
    static std::u16string slotName(VariableSlot slot) { return slot.index == 0 ? u"n" : u"x"; }

    ScriptRuntime& runtime_;
};

struct LoopRun {
    ScriptRuntime runtime;
    RecordingMembers members{runtime};
    RunBudget budget;
    Script script;
    LoopOutcome outcome;
    std::string fault;  // "<line>: <description>"

    explicit LoopRun(std::string_view source, std::int32_t startLine = 0, std::int64_t lines = DefaultRunBudget,
                     bool throughSlots = false) {
        members.throughSlots = throughSlots;
        script.source = fromUtf8(source);
        compileScript(script);
        budget.setLimit(lines);
        budget.refill(0);
        LineLoop loop(script.lines, runtime, members, budget);
        try {
            outcome = loop.run(startLine);
        } catch (const Error& e) {
            fault = std::to_string(loop.line()) + ": " + toUtf8(e.description());
        }
    }
    std::string logged() const {
        std::string all;
        for (const std::string& entry : members.log) all += (all.empty() ? "" : ",") + entry;
        return all;
    }
};

TEST(LineLoop, BranchesTakeTheFirstTrueConditionAndSkipTheRest) {
    struct Case {
        const char* source;
        const char* logged;
    };
    const Case cases[] = {
        {"IF 1\r\nLog(\"a\")\r\nELSE\r\nLog(\"b\")\r\nENDIF\r\nLog(\"c\")", "a,c"},
        {"IF 0\r\nLog(\"a\")\r\nELSE\r\nLog(\"b\")\r\nENDIF\r\nLog(\"c\")", "b,c"},
        {"IF 0\r\nLog(\"a\")\r\nELSEIF \"off\"\r\nLog(\"b\")\r\nELSEIF \"yes\"\r\nLog(\"c\")\r\nELSE\r\nLog(\"d\")\r\n"
         "ENDIF",
         "c"},
        {"IF 1\r\nLog(\"a\")\r\nELSEIF 1\r\nLog(\"b\")\r\nENDIF\r\nLog(\"c\")", "a,c"},
        // Nested IFs are passed over by the scan of a false condition and by the end of a branch.
        {"IF 0\r\nIF 1\r\nLog(\"a\")\r\nELSE\r\nLog(\"b\")\r\nENDIF\r\nELSE\r\nLog(\"c\")\r\nENDIF", "c"},
        {"IF 1\r\nIF 0\r\nLog(\"a\")\r\nENDIF\r\nLog(\"b\")\r\nELSE\r\nIF 1\r\nLog(\"c\")\r\nENDIF\r\nENDIF\r\n"
         "Log(\"d\")",
         "b,d"},
        // A false IF with nothing to go to runs the lines after it as if it were true.
        {"IF 0\r\nLog(\"a\")\r\nLog(\"b\")", "a,b"},
        // An ELSE reached by running on without an ENDIF stays where it is and runs on.
        {"IF 1\r\nLog(\"a\")\r\nELSE\r\nLog(\"b\")", "a,b"},
    };
    for (const Case& c : cases) {
        LoopRun run(c.source);
        EXPECT_EQ(run.fault, "") << c.source;
        EXPECT_EQ(run.logged(), c.logged) << c.source;
    }
}

TEST(LineLoop, ConditionFaults) {
    EXPECT_EQ(LoopRun("Log(1)\r\nIF Hold(1, 0, 0)\r\nLog(2)").fault, "1: Invalid use of IF keyword.");
    EXPECT_EQ(LoopRun("IF \"maybe\"\r\nLog(2)").fault, "0: Boolean \"maybe\" is invalid.");
    // The fault names the ELSEIF whose condition failed.
    EXPECT_EQ(LoopRun("IF 0\r\nLog(1)\r\nELSEIF \"maybe\"\r\nENDIF").fault, "2: Boolean \"maybe\" is invalid.");
}

TEST(LineLoop, GotoMovesToItsLine) {
    LoopRun loop("SET n = 0\r\n:top\r\nSET n = n + 1\r\nIF n < 3\r\nGOTO top\r\nENDIF\r\nLog(n)");
    EXPECT_EQ(loop.logged(), "3");

    // Two GOTOs met in turn (a loop in a loop) each keep their own target.
    LoopRun nested(
        "SET n = 0\r\n:outer\r\nSET x = 0\r\n:inner\r\nSET x = x + 1\r\nLog(n & x)\r\nIF x < 2\r\n"
        "GOTO inner\r\nENDIF\r\nSET n = n + 1\r\nIF n < 3\r\nGOTO outer\r\nENDIF\r\nLog(\"end\")");
    EXPECT_EQ(nested.fault, "");
    EXPECT_EQ(nested.logged(), "01,02,11,12,21,22,end");

    // A label that is missing compiles to line 0: the script restarts, here until the budget stops it.
    LoopRun missing("Log(1)\r\nGOTO nowhere", 0, 7);
    EXPECT_EQ(missing.fault, "1: Script stopped: too many lines without a wait.");
    EXPECT_EQ(missing.logged(), "1,1,1,1");
}

TEST(LineLoop, HostileGotoTargets) {
    Script script;
    script.lines.resize(2);
    script.lines[0].opcode = ScriptOpcode::GOTO;
    ScriptRuntime runtime;
    RecordingMembers members(runtime);
    RunBudget budget;
    struct Case {
        std::vector<ScriptToken> tokens;
        std::string outcome;
    };
    const Case cases[] = {
        {{}, "fault 9"},
        {{ScriptToken::lineNumber(-4)}, "fault 9"},
        {{ScriptToken::number(1e12)}, "fault 6"},
        {{ScriptToken::text(ScriptTokenType::String, u"x")}, "fault 13"},
        {{ScriptToken::lineNumber(40)}, "ran out"},  // past the last line: the loop ends
    };
    for (const Case& c : cases) {
        script.lines[0].tokens = c.tokens;
        LineLoop loop(script.lines, runtime, members, budget);
        std::string outcome;
        try {
            outcome = loop.run(0).end == LoopEnd::ranOut ? "ran out" : "other";
        } catch (const Error& e) {
            outcome = "fault " + std::to_string(e.number());
        }
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST(LineLoop, FlowRequestsEndTheLoop) {
    LoopRun exited("Log(1)\r\nStop()\r\nLog(2)");
    EXPECT_EQ(exited.outcome.end, LoopEnd::exited);
    EXPECT_EQ(exited.logged(), "1");

    LoopRun returned("Give(41 + 1)\r\nLog(2)");
    EXPECT_EQ(returned.outcome.end, LoopEnd::returned);
    EXPECT_EQ(returned.outcome.returned.toLong(), 42);

    LoopRun waiting("Log(1)\r\nHold(1, 250, 4)\r\nLog(2)");
    EXPECT_EQ(waiting.outcome.end, LoopEnd::waiting);
    EXPECT_EQ(waiting.logged(), "1");

    // A keyword result inside an expression is a plain value that ends nothing.
    LoopRun inside("SET x = Stop()\r\nLog(2)");
    EXPECT_EQ(inside.outcome.end, LoopEnd::ranOut);
    EXPECT_EQ(inside.logged(), "2");

    // Resuming after the last line just ends.
    LoopRun past("Log(1)", 1);
    EXPECT_EQ(past.outcome.end, LoopEnd::ranOut);
    EXPECT_EQ(past.logged(), "");
}

TEST(LineLoop, LerpLastsForTheNextLineOnly) {
    LoopRun run("LERP 500\r\nLog(1)\r\nLog(2)\r\nLERP 20\r\nStop()");
    EXPECT_EQ(run.logged(), "1 lerp 500,2");
    // The line that ends the loop keeps the duration; the engine puts it back when the run ends.
    EXPECT_EQ(run.runtime.lerpDuration, 20);
}

// A run decodes its plain SET, IF, ELSEIF and LERP lines once and runs them as steps; the loop they steer
// goes exactly as when every line walks its tokens: the same calls, values, faults and fault lines.
TEST(LineLoop, DecodedLinesSteerAsTheWalkDoes) {
    const char* const sources[] = {
        "SET n = 0\r\n:top\r\nSET n = n + 1\r\nIF n < 3\r\nGOTO top\r\nENDIF\r\nLog(n)",
        "SET n = 2\r\nIF n = 1\r\nLog(1)\r\nELSEIF n = 2\r\nLog(2)\r\nELSE\r\nLog(3)\r\nENDIF\r\nLog(n)",
        "SET n = 3\r\nIF n = 1\r\nLog(1)\r\nELSEIF n = 2\r\nLog(2)\r\nENDIF\r\nLog(n)",
        "SET x = \"maybe\"\r\nLog(0)\r\nIF x\r\nLog(1)\r\nENDIF",
        "SET n = 1\r\nIF 0\r\nELSEIF Not n = 1\r\nELSEIF x & \"\"\r\nENDIF",
        "SET n = 1\r\nLERP n * 500\r\nSET x = n + 1\r\nLog(x)\r\nSET x = x * 3\r\nLog(x)",
        "SET n = 1\r\nLog(n)\r\nSET n = n / 0\r\nLog(n)",
        "SET n = \"a\"\r\nSET x = n & n & n\r\nLog(x)\r\nSET n = x - 1",
        "SET n = 0\r\n:top\r\nSET n = n + 1\r\nGOTO top",
    };
    for (const char* source : sources) {
        LoopRun walked(source, 0, 40, false);
        LoopRun decoded(source, 0, 40, true);
        EXPECT_EQ(decoded.fault, walked.fault) << source;
        EXPECT_EQ(decoded.logged(), walked.logged()) << source;
        EXPECT_EQ(decoded.outcome.end, walked.outcome.end) << source;
        EXPECT_EQ(decoded.runtime.lerpDuration, walked.runtime.lerpDuration) << source;
        ASSERT_EQ(decoded.members.variables.size(), walked.members.variables.size()) << source;
        for (const auto& [name, value] : walked.members.variables) {
            EXPECT_TRUE(sameVariant(decoded.members.variables.at(name), value)) << source << " " << toUtf8(name);
        }
    }
}

// Whole numbers, as the flow words make them, at the edges of a mode's byte and of a time: each reads as the
// same value of another type does, or faults as it does.
TEST(WaitRecordOf, ReadsWholeNumbersAsOtherTypesOfTheSameValue) {
    auto read = [&](const Variant& mode, const Variant& time) -> std::pair<int, std::int32_t> {
        try {
            const WaitRecord record = waitRecordOf(waitResult({.mode = mode, .waitMs = time}).value);
            return {static_cast<int>(record.mode), record.waitMs};
        } catch (const Error& e) {
            return {-e.number(), 0};
        }
    };
    const struct {
        std::int32_t mode;
        std::int32_t time;
        std::pair<int, std::int32_t> read;
    } cases[] = {
        {0, 0, {0, 0}},
        {1, 16, {1, 16}},
        {255, -1, {255, -1}},
        {1, -250, {1, -250}},
        {1, 2147483647, {1, 2147483647}},
        {256, 0, {-err::Overflow, 0}},
        {-1, 0, {-err::Overflow, 0}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(read(Variant::fromLong(each.mode), Variant::fromLong(each.time)), each.read)
            << each.mode << " " << each.time;
        EXPECT_EQ(read(Variant::fromDouble(each.mode), Variant::fromDouble(each.time)), each.read)
            << each.mode << " " << each.time << " as fractions";
        EXPECT_EQ(read(Variant::fromLong(each.mode), Variant::fromString(Variant::fromLong(each.time).toText())),
                  each.read)
            << each.mode << " " << each.time << " as a text";
    }
    // Times of the other number types, the fractions that round to a whole number, and times beyond the range,
    // held at the end they lie beyond, the lower as the upper.
    const struct {
        Variant time;
        std::pair<int, std::int32_t> read;
    } times[] = {
        {Variant::fromInteger(-7), {1, -7}},
        {Variant::fromInteger(0), {1, 0}},
        {Variant::fromBoolean(true), {1, -1}},
        {Variant::fromBoolean(false), {1, 0}},
        {Variant::fromDouble(0.4), {1, 0}},
        {Variant::fromDouble(-0.0), {1, 0}},
        {Variant::fromDouble(2.5), {1, 2}},
        {Variant::fromDouble(1e12), {1, 2147483647}},
        {Variant::fromDouble(-1e300), {1, -2147483647 - 1}},
        {Variant::fromString(u"-1E+300"), {1, -2147483647 - 1}},
        {Variant::fromString(u"soon"), {-err::TypeMismatch, 0}},
        {Variant(), {1, 0}},
    };
    for (const auto& each : times) {
        EXPECT_EQ(read(Variant::fromLong(1), each.time), each.read) << toUtf8(each.time.toText());
    }
}

TEST(WaitRecordOf, ConvertsEveryField) {
    const ScriptValue request = waitResult({.mode = Variant::fromString(u"1"),
                                            .waitMs = Variant::fromDouble(2000.5),
                                            .inputBits = Variant::fromDouble(3.0),
                                            .waitCharacter = Variant::fromInteger(-1),
                                            .conditionBits = Variant::fromString(u"2")});
    const WaitRecord record = waitRecordOf(request.value);
    EXPECT_EQ(record.mode, WaitMode::all);
    EXPECT_EQ(record.waitMs, 2000);  // half to even
    EXPECT_EQ(record.inputBits, 3);
    EXPECT_EQ(record.waitCharacter, -1);
    EXPECT_EQ(record.conditionBits, 2);

    auto faultOf = [](std::vector<Variant> elements) {
        try {
            waitRecordOf(Variant::fromArray(VarType::Variant, std::move(elements)));
        } catch (const Error& e) {
            return e.number();
        }
        return 0;
    };
    const Variant word = Variant::fromString(u"WAIT");
    const Variant zero = Variant::fromLong(0);
    EXPECT_EQ(faultOf({word, Variant::fromLong(300), zero, zero, zero, zero}), err::Overflow);
    EXPECT_EQ(faultOf({word, zero, Variant::fromString(u"soon"), zero, zero, zero}), err::TypeMismatch);
    EXPECT_EQ(faultOf({word, zero, zero}), err::Subscript);
    // The fields are read mode, input bits, time, character, conditions: the first that fails names the fault.
    const Variant tooBig = Variant::fromLong(300);
    const Variant soon = Variant::fromString(u"soon");
    const struct {
        std::vector<Variant> elements;
        int fault;
    } faults[] = {
        {{word}, err::Subscript},
        {{word, tooBig}, err::Overflow},
        {{word, zero, soon}, err::Subscript},
        {{word, zero, soon, zero}, err::TypeMismatch},
        {{word, zero, zero, soon}, err::TypeMismatch},
        {{word, zero, zero, zero, soon}, err::TypeMismatch},
        {{word, zero, zero, zero, zero}, err::Subscript},
        {{word, zero, zero, zero, zero, soon}, err::TypeMismatch},
        {{word, zero, zero, zero, zero, zero, soon}, err::TypeMismatch},
    };
    for (const auto& each : faults) {
        EXPECT_EQ(faultOf(each.elements), each.fault) << each.elements.size() << " elements";
    }
    try {
        waitRecordOf(Variant::fromString(u"WAIT"));
        ADD_FAILURE() << "a request that is no array";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
    }
    // A character's wait carries the character's map.
    EXPECT_EQ(waitRecordOf(waitResult({}).value).waitCharacterMap, WaitOnFrameMap);
    EXPECT_EQ(waitRecordOf(waitResult({.waitCharacterMap = Variant::fromLong(3)}).value).waitCharacterMap, 3);
    // No time is no time condition, whatever type the zero has.
    EXPECT_EQ(waitRecordOf(waitResult({.waitMs = Variant::fromBoolean(false)}).value).waitMs, 0);
}

}  // namespace
}  // namespace yeb
