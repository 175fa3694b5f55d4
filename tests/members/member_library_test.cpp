/*
 * Exercises the script member library on a small character table and three namespaces of its own:
 * how names are split and found, and how values are converted, clamped, assigned and interpolated.
 * For a member name, the table's callback binds a field of a Record, and the library reads,
 * assigns or interpolates through that binding. Who supplies the characters, singly or as a list,
 * while Args and Words show the arguments and name parts a callback receives. Tests either invoke
 * a member directly or run script text, in which a LERP line turns the SET after it into an
 * interpolation record that stepScripts moves forward.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "script_fixture.h"
#include "support/script_stepper.h"

namespace yeb::test {
namespace {

// A stand-in character table: X is a float field, Gold an integer clamped to 0..999, Level a byte, Visible
// a flag byte, Purse currency; each character is a record of this struct on the character's index.
struct Record {
    float x = 0.0f;
    std::int32_t gold = 0;
    std::uint8_t level = 0;
    std::uint8_t visible = 0;
    Currency purse;
    // Color and Direction serve the interpolation test, the one blended as a colour and the other
    // turned as an angle.
    std::int32_t color = 0;
    float direction = 0.0f;
};

struct MemberLibraryTest : ScriptFixture {
    // Braces or not, this makes three default records, as an integer does not convert to a Record.
    // Bindings hold pointers into the vector, so it must not be resized while one is in use.
    std::vector<Record> records{3};
    std::vector<std::vector<Variant>> argumentsSeen;

    MemberLibraryTest() {
        // The object's value is the character's index and part 0 is the member's name. A callback
        // that returns without binding a field leaves the member unknown for that character.
        engine.members().addObjectTable(ScriptValueKind::character, [this](MemberCall& call) {
            Record& r = records.at(static_cast<std::size_t>(call.object.value.toLong()));
            const std::u16string_view word = call.part(0);
            // Character 1 has no Level: its read in a list must not see another character's field.
            if (word == u"X") call.binding.field = &r.x;
            // This return has to come before the Level binding below, or character 1 would be
            // bound like the others.
            if (word == u"Level" && call.object.value.toLong() == 1) return;
            if (word == u"Color") call.binding.field = &r.color;
            if (word == u"Direction") call.binding.field = &r.direction;
            // Level and Visible are both stored as bytes, but the wrapper picks the conversion:
            // ByteField takes numbers and overflows beyond 255, while FlagByte also takes words
            // such as "yes" and stores 0 or 1.
            if (word == u"Level") call.binding.field = ByteField{&r.level};
            if (word == u"Visible") call.binding.field = FlagByte{&r.visible};
            if (word == u"Purse") call.binding.field = &r.purse;
            if (word == u"Gold") {
                // The range travels with the binding, and the library clamps to it on assignment:
                // 5000 becomes 999 and -5 becomes 0.
                call.binding.field = &r.gold;
                call.binding.minimum = 0.0;
                call.binding.maximum = 999.0;
            }
        });
        engine.members().addNamespace(u"Args", [this](MemberCall& call) {
            std::vector<Variant> values;
            // A separator that survives the cleaning has no value of its own, so it is recorded as
            // a bar to make it visible.
            for (const ScriptValue& a : call.passOnArguments()) {
                values.push_back(a.kind == ScriptValueKind::argumentSeparator ? Variant::fromString(u"|") : a.value);
            }
            argumentsSeen.push_back(values);
        });
        engine.members().addNamespace(u"Words", [](MemberCall& call) {
            std::u16string joined;
            for (std::size_t i = 0; i < call.parts.size(); ++i)
                joined += (i > 0 ? u"|" : u"") + std::u16string(call.part(i));
            call.finish(ScriptValue::plain(Variant::fromString(joined)));
        });
        // Without arguments Who gives the list of all three characters, otherwise the single
        // character whose index is the first argument.
        engine.members().addNamespace(u"Who", [](MemberCall& call) {
            if (call.passOnArguments().empty()) {
                call.finish({ScriptValueKind::characterList,
                             Variant::fromArray(VarType::Long,
                                                {Variant::fromLong(0), Variant::fromLong(1), Variant::fromLong(2)}),
                             Variant::fromLong(0)});
            } else {
                call.finish({ScriptValueKind::character, call.argument(0).passOn(), Variant::fromLong(0)});
            }
        });
    }

    // Calls the library without a script or an object, so a test can pass separators exactly as it
    // wants them.
    ScriptValue invoke(std::u16string_view name, std::vector<ScriptValue> arguments, bool assign = false,
                       const Variant& value = {}) {
        return engine.members().invokeMember(name, {}, std::move(arguments), assign, value);
    }
};

ScriptValue plain(std::int32_t n) {
    return ScriptValue::plain(Variant::fromLong(n));
}
ScriptValue separator() {
    return {ScriptValueKind::argumentSeparator, {}, {}};
}

TEST_F(MemberLibraryTest, CleaningRemovesSeparatorsButLeavesOneOfTwoInARow) {
    // A lone separator disappears, at the start as well as between two values. A run of two or
    // three is reduced to one, even when nothing else was passed.
    invoke(u"Args", {separator(), plain(1), separator(), plain(2), plain(3)});
    invoke(u"Args", {plain(1), separator(), separator(), plain(2)});
    invoke(u"Args", {separator(), separator(), separator()});
    ASSERT_EQ(argumentsSeen.size(), 3u);
    auto text = [](const std::vector<Variant>& values) {
        std::string joined;
        for (const Variant& v : values) joined += toUtf8(v.toText()) + " ";
        return joined;
    };
    EXPECT_EQ(text(argumentsSeen[0]), "1 2 3 ");
    EXPECT_EQ(text(argumentsSeen[1]), "1 | 2 ");
    EXPECT_EQ(text(argumentsSeen[2]), "| ");
}

TEST_F(MemberLibraryTest, ANameSplitsIntoEveryWordBetweenItsDots) {
    // Empty words are kept: two dots in a row give an empty word between them, and a dot at the
    // end gives an empty last word.
    const struct {
        const char16_t* name;
        const char* words;
    } cases[] = {
        {u"Words", "Words"},       {u"Words.a.b.c.d.e.f", "Words|a|b|c|d|e|f"},
        {u"Words..b", "Words||b"}, {u"Words.", "Words|"},
        {u"Words.x.", "Words|x|"},
    };
    for (const auto& c : cases) EXPECT_EQ(toUtf8(invoke(c.name, {}).value.toText()), c.words) << toUtf8(c.name);
}

TEST_F(MemberLibraryTest, NamesAreFoundLocalThenStaticThenGameVariablesThenSwitches) {
    // The name shared is both a variable and a switch, and Random is both a variable and a
    // function, so the values read below show which is found first.
    state.variables.push_back({u"Random", Variant::fromLong(3)});
    state.variables.push_back({u"shared", Variant::fromLong(4)});
    state.switches.push_back({u"shared", -1});
    state.switches.push_back({u"door", 0});
    EXPECT_EQ(value("Random"), "Long 3");  // a variable hides the function
    EXPECT_EQ(value("shared"), "Long 4");
    EXPECT_EQ(value("door"), "Boolean False");
    EXPECT_EQ(describe(runSystem("LOCAL shared\r\nSET shared = 9\r\nReturn(shared)")), "Double 9");
    // The script set its local, and the game variable of the same name kept its 4.
    EXPECT_EQ(state.variables[1].value.toLong(), 4);
    EXPECT_EQ(value("Shared"), "Empty");  // letter case counts
    state.variables.push_back({u"Math", Variant::fromLong(8)});
    EXPECT_EQ(value("Math"), "Long 8");  // a variable hides a namespace for one-word names
    // A name with a dot still reaches the namespace, although the variable Math now exists.
    EXPECT_EQ(value("Math.Abs(-2)"), "Double 2");

    // A switch holds -1 or 0: the number 5 is stored as -1 and the word "off" as 0, while a word
    // that is no Boolean faults.
    runSystem("SET door = 5");
    EXPECT_EQ(state.switches[1].value, -1);
    runSystem("SET door = \"off\"");
    EXPECT_EQ(state.switches[1].value, 0);
    EXPECT_EQ(describe(runSystem("SET door = \"maybe\"")), "Error -1");
    EXPECT_EQ(lastError(), "Boolean \"maybe\" is invalid.");
}

TEST_F(MemberLibraryTest, TypedFieldsConvertClampAndFault) {
    struct Case {
        const char* assignment;
        const char* outcome;  // the field read back, or the fault
    };
    // Conversion to the field's type comes before clamping. For Gold, 5000 fits a Long and is held
    // at 999, but 3000000000 does not fit and faults with 6 instead of being clamped.
    const Case cases[] = {
        {"SET Who(0).Gold = 12.5", "Long 12"},      {"SET Who(0).Gold = -5", "Long 0"},
        {"SET Who(0).Gold = 5000", "Long 999"},     {"SET Who(0).Gold = 3000000000", "fault 6"},
        {"SET Who(0).Gold = \"many\"", "fault 13"}, {"SET Who(0).Level = 255", "Byte 255"},
        {"SET Who(0).Level = 300", "fault 6"},  // bytes overflow, they are not clamped
        {"SET Who(0).X = 1.25", "Single 1.25"},     {"SET Who(0).Visible = \"yes\"", "Byte 1"},
        {"SET Who(0).Visible = 0", "Byte 0"},       {"SET Who(0).Visible = \"maybe\"", "fault -1"},
        {"SET Who(0).Purse = 2.5", "Currency 2.5"},
    };
    for (const Case& c : cases) {
        // Starts each case from zeroed fields, so a value left by an earlier case cannot pass for
        // this one's.
        records[0] = Record{};
        // "SET Who(0)." is 11 characters long, so the member's name runs from there to the next
        // space, as Gold does from 11 to 15.
        const std::string word = std::string(c.assignment).substr(11, std::string(c.assignment).find(' ', 11) - 11);
        // A fault in the assignment ends the script before its Return, so the result is either the
        // field read back or the error.
        const Variant result = runSystem(std::string(c.assignment) + "\r\nReturn(Who(0)." + word + ")");
        const std::string outcome = result.type() == VarType::Error
                                        ? "fault " + std::to_string(static_cast<std::int32_t>(result.scalarBits()))
                                        : describe(result);
        EXPECT_EQ(outcome, c.outcome) << c.assignment;
    }
}

TEST_F(MemberLibraryTest, AListRunsTheMemberForEachCharacter) {
    records[0].x = 100;
    records[1].x = 200;
    records[2].x = 300;
    // Reading a member of a list joins the single values as text with nothing between them.
    EXPECT_EQ(value("Who().X"), "String 100200300");
    runSystem("SET Who().Gold = 7");
    for (const Record& r : records) EXPECT_EQ(r.gold, 7);
    // A character whose member binds nothing reads empty and takes no assignment, between two that do.
    records[0].level = 4;
    records[1].level = 5;
    records[2].level = 6;
    // The 4 and 6 belong to characters 0 and 2; character 1 adds nothing, and its 5 survives the
    // assignment below.
    EXPECT_EQ(value("Who().Level"), "String 46");
    runSystem("SET Who().Level = 9");
    EXPECT_EQ(records[0].level, 9);
    EXPECT_EQ(records[1].level, 5);
    EXPECT_EQ(records[2].level, 9);
}

// A time beyond the 32-bit range is held at the end it lies beyond, the lower end as the upper: a wait or an
// interpolation far too long runs for the longest time there is, one far below 0 runs out at once.
TEST_F(MemberLibraryTest, TimesBeyondTheRangeAreHeldAtItsEnds) {
    constexpr std::int32_t Longest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
    state.variables.push_back({u"v", Variant::fromLong(0)});
    // A lerpMs of 0 marks the rows without LERP, which must leave no interpolation record. The
    // LERP rows end in Pause(1), so one wait record is expected in all four.
    const struct {
        const char* source;
        std::int32_t waitMs, lerpMs;
    } cases[] = {
        {"Pause(1E+300)", Longest, 0},
        {"Pause(0 - 1E+300)", Lowest, 0},
        {"LERP 1E+300\r\nSET v = 1\r\nPause(1)", 1, Longest},
        {"LERP 0 - 1E+300\r\nSET v = 1\r\nPause(1)", 1, Lowest},
    };
    for (const auto& c : cases) {
        // Waits and interpolations outlive the run that made them, so those of the row before must
        // go first.
        runtime.waitRecords.clear();
        runtime.lerpRecords.clear();
        runSystem(c.source);
        ASSERT_EQ(runtime.waitRecords.size(), 1u) << c.source;
        EXPECT_EQ(runtime.waitRecords[0].waitMs, c.waitMs) << c.source;
        ASSERT_EQ(runtime.lerpRecords.size(), c.lerpMs != 0 ? 1u : 0u) << c.source;
        if (c.lerpMs != 0) {
            EXPECT_EQ(runtime.lerpRecords[0].durationMs, c.lerpMs) << c.source;
        }
    }
}

TEST_F(MemberLibraryTest, LerpRegistersAnInterpolationInsteadOfAssigning) {
    records[0].x = 10;
    state.variables.push_back({u"v", Variant::fromLong(0)});
    // Each LERP applies to the one SET that follows it, so two records with their own durations
    // are expected.
    runSystem("LERP 1000\r\nSET Who(0).X = 20\r\nLERP 400\r\nSET v = 100");
    EXPECT_EQ(records[0].x, 10.0f);
    ASSERT_EQ(runtime.lerpRecords.size(), 2u);
    const LerpRecord& record = runtime.lerpRecords[0];
    EXPECT_EQ(record.property, u"X");
    EXPECT_EQ(record.object.kind, ScriptValueKind::character);
    EXPECT_EQ(record.object.value.toLong(), 0);
    EXPECT_EQ(record.isColour, 0);
    // The start is read from the field when the record is made and keeps its Single type, while
    // the target is the script's value, still a Double.
    EXPECT_EQ(describe(record.startValue), "Single 10");
    EXPECT_EQ(describe(record.targetValue), "Double 20");
    EXPECT_EQ(record.elapsedMs, 0);
    EXPECT_EQ(record.durationMs, 1000);

    stepScripts(engine, 250);
    // A quarter of 1000 ms takes X from 10 to 12.5, and 250 of 400 ms takes v from 0 to 62.5.
    EXPECT_EQ(records[0].x, 12.5f);
    EXPECT_EQ(state.variables[0].value.toDouble(), 62.5);
    stepScripts(engine, 250);
    // After 500 ms the 400 ms of v are over: it stops exactly at its target and its record is
    // dropped, while X is only halfway.
    EXPECT_EQ(state.variables[0].value.toDouble(), 100.0);
    EXPECT_EQ(runtime.lerpRecords.size(), 1u);  // the variable's ended

    // A set of the same property cancels the interpolation; a set of another property does not.
    runSystem("SET Who(0).Gold = 1");
    EXPECT_EQ(runtime.lerpRecords.size(), 1u);
    runSystem("SET Who(0).X = 50");
    EXPECT_TRUE(runtime.lerpRecords.empty());
    EXPECT_EQ(records[0].x, 50.0f);
}

TEST_F(MemberLibraryTest, ColoursAndAnglesInterpolateTheirOwnWay) {
    // From 170 to -170 degrees the plain difference is -340. The stored target is moved by a full
    // turn so that it lies 20 degrees past the start.
    records[0].direction = 170.0f * 3.1415927f / 180.0f;
    runSystem("LERP 100\r\nSET Who(0).Color = -1\r\nLERP 100\r\nSET Who(0).Direction = -170 * 3.1415927 / 180");
    ASSERT_EQ(runtime.lerpRecords.size(), 2u);
    EXPECT_EQ(runtime.lerpRecords[0].isColour, 1);
    const LerpRecord& turn = runtime.lerpRecords[1];
    EXPECT_EQ(turn.isColour, 0);
    const double degrees = (turn.targetValue.toDouble() - turn.startValue.toDouble()) * 180.0 / 3.1415927;
    EXPECT_NEAR(degrees, 20.0, 1e-3);  // the shorter way round, not 340 degrees back
    stepScripts(engine, 50);
    // Half the time has passed, and the colour must match the colour blend at 0.5, not a blend of
    // 0 and -1 as plain numbers.
    EXPECT_EQ(records[0].color, math.colorLerp(0, -1, 0.5f));
}

// Regression: a list under LERP was one record with an index array as its object (a later set faulted with a
// type mismatch) and its joined text as start value.
TEST_F(MemberLibraryTest, AListInterpolatesEachCharacterOnItsOwn) {
    records[0].x = 100;
    records[1].x = 200;
    records[2].x = 300;
    runSystem("LERP 100\r\nSET Who().X = 0");
    ASSERT_EQ(runtime.lerpRecords.size(), 3u);
    EXPECT_EQ(describe(runtime.lerpRecords[2].startValue), "Single 300");
    // Empty means that the script ended without a fault.
    EXPECT_EQ(describe(runSystem("SET Who(1).X = 5")), "Empty");  // cancels the second only
    EXPECT_EQ(runtime.lerpRecords.size(), 2u);
    stepScripts(engine, 50);
    // At half time the first and third are halfway to 0, from 100 to 50 and from 300 to 150, while
    // the second keeps the 5 it was set to.
    EXPECT_EQ(records[0].x, 50.0f);
    EXPECT_EQ(records[1].x, 5.0f);
    EXPECT_EQ(records[2].x, 150.0f);
}

TEST_F(MemberLibraryTest, RandomAndDeviatePDrawFirstFromTheOneSource) {
    // The largest float below 1, for the upper end of a draw that can be 0 but never 1. With it
    // Random(1, 6) must reach 6 and not go past it.
    const float justBelowOne = 0.99999994f;
    struct Case {
        const char* expression;
        float draw;
        const char* outcome;
    };
    const Case cases[] = {
        {"Random(1, 6)", 0.0f, "Double 1"},
        {"Random(1, 6)", justBelowOne, "Double 6"},
        {"Random(3, 3)", justBelowOne, "Double 3"},
        {"DeviateP(100, 10)", 0.0f, "Double 90"},
        {"Math.Random(1, 6)", justBelowOne, "Double 6"},
        {"Math.DeviateP(100, 10)", 0.5f, "Double 100"},
        {"Random(1)", 0.25f, "fault 9: Subscript out of range"},
    };
    for (const Case& c : cases) {
        // The second number is there to be left over: one remaining draw proves that a single one
        // was taken, even by Random(1), which faults.
        draws = {c.draw, 0.75f};
        EXPECT_EQ(value(c.expression), c.outcome) << c.expression;
        EXPECT_EQ(draws.size(), 1u) << c.expression;  // one draw, made before the arguments were read
    }
    draws = {justBelowOne};
    // Skips the 7 characters of "Double " to get at the number. A draw of 0 gives 90 and 0.5 gives
    // 100, so one just below 1 must come close to 110 without reaching it.
    const double deviated = std::stod(value("DeviateP(100, 10)").substr(7));
    EXPECT_GT(deviated, 109.99);
    EXPECT_LT(deviated, 110.0);
}

}  // namespace
}  // namespace yeb::test
