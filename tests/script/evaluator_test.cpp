/*
 * Tests how evaluateLine turns a compiled line's tokens into a value, an assignment or a fault,
 * with a fake answering for the members. The first half runs compiled expressions or hand-made
 * token lists through outcome and compares type and text, often with the fake's call log. The
 * second half also hands over a RunSlots, so that a line can run as decoded steps, and compares
 * that with the plain token walk. SlotMembers writes its quicker paths into the same log, which
 * makes the two comparable. Those comparisons take the walk as given, so its own meaning rests on
 * the first half.
 */
#include "script/evaluator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "first_line.h"
#include "script/compiler.h"

namespace yeb {
namespace {

// Global names are variables; Char(name) gives a character object whose members read as "<member> of <name>";
// every call is written to the log as "name(arguments) on object" with "=value" for an assignment.
class FakeMembers : public MemberInvoker {
  public:
    std::map<std::u16string, Variant> variables;
    std::vector<std::string> log;
    ScriptValueKind charKind = ScriptValueKind::character;  // the kind of object Char gives

    // Logs the call first, then answers in a fixed order: Char makes an object named by its last
    // argument, so it needs at least one; any other name on an object gives a text and stores
    // nothing, even when assigning; only then are variables written or read. An assignment with
    // arguments, such as Move(...), is stored under the bare name too.
    ScriptValue invokeMember(std::u16string_view name, const ScriptValue& object,
                             std::span<const ScriptValue> arguments, bool assign, const Variant& value) override {
        std::string entry = toUtf8(name);
        if (!arguments.empty()) {
            entry += "(";
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                if (i > 0) entry += " ";
                // Separators and call markers get signs of their own, because the span holds them
                // beside the values: f(1, "x", two) arrives as | 1 | x 2, each separator before
                // the argument it follows in the source.
                entry += arguments[i].kind == ScriptValueKind::argumentSeparator ? "|"
                         : arguments[i].kind == ScriptValueKind::callMarker      ? "["
                                                                                 : toUtf8(arguments[i].value.toText());
            }
            entry += ")";
        }
        // Appended piece by piece: GCC 12 warns wrongly about "literal" + string here (-Wrestrict).
        if (object.isObject()) entry.append(" on ").append(toUtf8(object.value.toText()));
        if (assign) entry.append("=").append(toUtf8(value.toText()));
        log.push_back(entry);

        if (name == u"Char") {
            return {charKind, arguments.back().value, Variant::fromLong(0)};
        }
        if (object.isObject())
            return ScriptValue::plain(Variant::fromString(std::u16string(name) + u" of " + object.value.toText()));
        if (assign) {
            variables[std::u16string(name)] = value;
            return {};
        }
        // find, unlike operator[], adds no entry, so reading an unknown name gives Empty and
        // leaves variables unchanged.
        const auto found = variables.find(std::u16string(name));
        return ScriptValue::plain(found == variables.end() ? Variant() : found->second);
    }
};

CompiledLine expression(std::string_view source) {
    CompiledLine line;
    compileExpression(line, fromUtf8(source));
    return line;
}

using test::firstLine;

// Types outside the list show by number, so a Byte or Date result still differs from a Double one
// in the compared text.
std::string typeName(VarType type) {
    switch (type) {
        case VarType::Empty:
            return "Empty";
        case VarType::Integer:
            return "Integer";
        case VarType::Long:
            return "Long";
        case VarType::Double:
            return "Double";
        case VarType::String:
            return "String";
        case VarType::Boolean:
            return "Boolean";
        default:
            return "Type" + std::to_string(static_cast<int>(type));
    }
}

// "Double 8", "String abc3", or the fault as "fault 13" / "fault: <description>" for the evaluator's own.
std::string outcome(const CompiledLine& line, FakeMembers& members, LineMode mode = LineMode::value,
                    const Variant& value = Variant()) {
    try {
        // A new budget for each call keeps one evaluation's charges from reaching the next. No
        // slots are passed below, so this takes the token walk.
        RunBudget budget;
        const Variant result = evaluateLine(line, mode, value, members, budget).value;
        return typeName(result.type()) + " " + toUtf8(result.toText());
    } catch (const Error& error) {
        // The evaluator's own faults share the number err::Custom, so only their description tells
        // them apart.
        if (error.number() == err::Custom) return "fault: " + toUtf8(error.description());
        return "fault " + std::to_string(error.number());
    }
}

// The variable two is a Long and the others are Booleans, while numbers written in a script line
// are Doubles; the result types in the tables below depend on that difference.
FakeMembers withVariables() {
    FakeMembers members;
    members.variables[u"two"] = Variant::fromLong(2);
    members.variables[u"yes"] = Variant::fromBoolean(true);
    members.variables[u"no"] = Variant::fromBoolean(false);
    return members;
}

// The source is script text; expected is in the notation of outcome, type name first.
struct OperatorCase {
    const char* source;
    const char* expected;
};

class OperatorTest : public testing::TestWithParam<OperatorCase> {};

TEST_P(OperatorTest, GivesTheValueAndType) {
    FakeMembers members = withVariables();
    EXPECT_EQ(outcome(expression(GetParam().source), members), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Numbers, OperatorTest,
                         testing::Values(OperatorCase{"1 + 2 * 3", "Double 7"}, OperatorCase{"two + two", "Long 4"},
                                         OperatorCase{"7 \\ 2", "Long 3"}, OperatorCase{"two / two", "Double 1"},
                                         OperatorCase{"2 ^ 3", "Double 8"}, OperatorCase{"3 * -two", "Double -6"},
                                         OperatorCase{"1 / 0", "fault 11"}, OperatorCase{"6 And 3", "Long 2"},
                                         OperatorCase{"yes And no", "Boolean False"},
                                         OperatorCase{"yes Or no", "Boolean True"}, OperatorCase{"Not 0", "Long -1"},
                                         OperatorCase{"Not yes", "Boolean False"},
                                         OperatorCase{"yes = Not no", "Boolean True"},
                                         OperatorCase{"Not Not 1", "Long 1"}, OperatorCase{"2 >= two", "Boolean True"},
                                         OperatorCase{"3 <= 2", "Boolean False"}, OperatorCase{"1 & 2", "String 12"}));

// In sums and comparisons, text that reads as a number counts as one: "10" < "9" is 10 < 9, False,
// while "a10" < "a9" compares characters and 1 comes before 9. With + a text that is no number
// turns the sum into a join, but - has no such way out and faults with 13. Comparing texts ignores
// case and outer spaces.
INSTANTIATE_TEST_SUITE_P(
    NumericTexts, OperatorTest,
    testing::Values(OperatorCase{"\"5\" + 3", "Double 8"}, OperatorCase{"\"1\" + \" 2 \"", "Double 3"},
                    OperatorCase{"\"5\" & 3", "String 53"}, OperatorCase{"\"abc\" + 3", "String abc3"},
                    OperatorCase{"\"10\" < \"9\"", "Boolean False"}, OperatorCase{"\"a10\" < \"a9\"", "Boolean True"},
                    OperatorCase{"\" ABC \" = \"abc\"", "Boolean True"},
                    OperatorCase{"\"x\" <> \"X \"", "Boolean False"}, OperatorCase{"\"abc\" > 5", "Boolean True"},
                    OperatorCase{"\"abc\" - 1", "fault 13"}, OperatorCase{"yes Or \"abc\"", "fault 13"},
                    OperatorCase{"Not \"abc\"", "fault 13"}));

// A name never set reads as Empty: it passes the numeric test but no arithmetic takes it.
INSTANTIATE_TEST_SUITE_P(
    EmptyOperands, OperatorTest,
    testing::Values(OperatorCase{"unset + 1", "fault: Unsupported data-type on left side of operator."},
                    OperatorCase{"1 - unset", "fault: Unsupported data-type on right side of operator."},
                    OperatorCase{"Not unset", "fault: Unsupported data-type on right side of operator."},
                    OperatorCase{"unset & 1", "fault: Unsupported data-type on left side of operator."},
                    OperatorCase{"unset + \"abc\"", "String abc"}, OperatorCase{"unset = \"\"", "Boolean True"}));

TEST(EvaluateLine, NamesAndCallsReachTheMembersInOrder) {
    FakeMembers members = withVariables();
    members.variables[u"f"] = Variant::fromLong(1);
    EXPECT_EQ(outcome(expression("f(1, \"x\", two) & Char(\"main\").X"), members), "String 1X of main");
    // Arguments are evaluated before their call, so two is logged ahead of f, and the left side of
    // & ahead of the right.
    EXPECT_EQ(members.log, (std::vector<std::string>{"two", "f(| 1 | x 2)", "Char(main)", "X on main"}));
}

TEST(EvaluateLine, ACallOnAnObjectReplacesTheObject) {
    FakeMembers members;
    // Walk(3) leaves the text "Walk of a" where the object was. That text is no number, so + joins
    // the 1 to it.
    EXPECT_EQ(outcome(expression("Char(\"a\").Walk(3) + 1"), members), "String Walk of a1");
    EXPECT_EQ(members.log.back(), "Walk(3) on a");
}

TEST(EvaluateLine, ValueModeStopsAtTheSetSeparator) {
    FakeMembers members = withVariables();
    EXPECT_EQ(outcome(firstLine("SET total = two + 1"), members), "Double 3");
    // The log holds two alone: value mode never touches the name total behind the separator.
    EXPECT_EQ(members.log, std::vector<std::string>{"two"});
}

TEST(EvaluateLine, TargetModeAssignsWithTheLastTokenOnly) {
    FakeMembers members;
    const Variant five = Variant::fromLong(5);
    // The value comes from the caller, not from the line, so total receives 5 although the source
    // says 1. In the third line Y of the guard is read as an argument, and only Move, the last
    // token, gets the assignment.
    outcome(firstLine("SET total = 1"), members, LineMode::target, five);
    outcome(firstLine("SET Char(\"guard\").X = 1"), members, LineMode::target, five);
    outcome(firstLine("SET Move(Char(\"guard\").Y) = 1"), members, LineMode::target, five);
    EXPECT_EQ(members.log, (std::vector<std::string>{"total=5", "Char(guard)", "X on guard=5", "Char(guard)",
                                                     "Y on guard", "Move(Y of guard)=5"}));
    EXPECT_TRUE(sameVariant(members.variables.at(u"total"), five));
}

CompiledLine tokens(ScriptOpcode opcode, std::vector<ScriptToken> list) {
    return {opcode, std::move(list)};
}

// Apply needs three slots, left operand, operator and right operand, so + 1 Apply faults with 9
// for want of the left one. An operator must also sit in its slot as an operator: the text "+"
// there is refused just as the unknown % is. CallClose needs the marker of a CallOpen below it. A
// token of unknown type is passed over, so the 1 before it remains the result.
TEST(EvaluateLine, MalformedLinesFaultInsteadOfReadingPastTheStack) {
    const auto apply = ScriptToken::plain(ScriptTokenType::Apply);
    const auto separator = ScriptToken::plain(ScriptTokenType::SetSeparator);
    const auto one = ScriptToken::number(1);
    struct Case {
        const char* what;
        CompiledLine line;
        LineMode mode;
        const char* expected;
    } cases[] = {
        {"empty line", tokens(ScriptOpcode::Call, {}), LineMode::value, "fault 9"},
        {"no value part", tokens(ScriptOpcode::Set, {separator, ScriptToken::text(ScriptTokenType::Name, u"a")}),
         LineMode::value, "fault 9"},
        {"target without separator", tokens(ScriptOpcode::Set, {ScriptToken::text(ScriptTokenType::Name, u"a")}),
         LineMode::target, "fault 9"},
        {"apply alone", tokens(ScriptOpcode::Call, {apply}), LineMode::value, "fault 9"},
        {"apply without left operand", tokens(ScriptOpcode::Call, {ScriptToken::op('+'), one, apply}), LineMode::value,
         "fault 9"},
        {"negate alone", tokens(ScriptOpcode::Call, {ScriptToken::plain(ScriptTokenType::Negate)}), LineMode::value,
         "fault 9"},
        {"unknown operator", tokens(ScriptOpcode::Call, {one, ScriptToken::op('%'), one, apply}), LineMode::value,
         "fault: Internal stack error. Please report this problem, including the script itself."},
        {"text in the operator slot",
         tokens(ScriptOpcode::Call, {one, ScriptToken::text(ScriptTokenType::String, u"+"), one, apply}),
         LineMode::value, "fault: Internal stack error. Please report this problem, including the script itself."},
        {"call close alone", tokens(ScriptOpcode::Call, {ScriptToken::text(ScriptTokenType::CallClose, u"f")}),
         LineMode::value, "fault: Missing parameter."},
        {"unknown token type", tokens(ScriptOpcode::Call, {one, ScriptToken::plain(static_cast<ScriptTokenType>(42))}),
         LineMode::value, "Double 1"},
    };
    for (const Case& c : cases) {
        FakeMembers members;
        EXPECT_EQ(outcome(c.line, members, c.mode), c.expected) << c.what;
    }
}

// A call whose own marker is on the top has no arguments; it never takes an enclosing call's slots.
TEST(EvaluateLine, EmptyCallsHaveNoArguments) {
    FakeMembers members;
    members.variables[u"f"] = Variant::fromLong(7);
    EXPECT_EQ(outcome(expression("f()"), members), "Long 7");
    // The inner call closes right on its own marker, so f's 7 becomes the last argument of g while
    // the 1 stays with g. No variable g exists, so it gives Empty, whose text is empty; hence the
    // space at the end of the expected text.
    EXPECT_EQ(outcome(expression("g(1, f())"), members), "Empty ");
    // The log runs over both evaluations, so the first f belongs to f() alone.
    EXPECT_EQ(members.log, (std::vector<std::string>{"f", "f", "g(| 1 7)"}));
}

// FakeMembers whose variables a run may also reach through slots. A read or an accepted assignment through a
// slot logs as the same invokeMember would, so both ways of evaluating a line leave the same log.
class SlotMembers : public FakeMembers {
  public:
    // When false, assignVariable refuses, and the evaluator has to reach the variable through
    // invokeMember instead.
    bool acceptAssignments = true;

    // Each successful lookup adds an entry to names and the slot carries its index; entries are
    // never removed, so a slot handed out stays valid. A name not in variables at this moment gets
    // NotAVariable.
    VariableSlot findVariable(std::u16string_view name) override {
        if (variables.find(std::u16string(name)) == variables.end()) return {VariableSlot::NotAVariable, 0};
        names.emplace_back(name);
        return {0, static_cast<std::int32_t>(names.size() - 1)};
    }
    Variant readVariable(VariableSlot slot) override {
        const std::u16string& name = names.at(static_cast<std::size_t>(slot.index));
        log.push_back(toUtf8(name));
        return variables.at(name);
    }
    bool assignVariable(VariableSlot slot, std::u16string_view name, const Variant& value) override {
        // Refuses before writing to the log, so the invokeMember call that follows leaves the one
        // entry.
        if (!acceptAssignments) return false;
        EXPECT_EQ(name, names.at(static_cast<std::size_t>(slot.index)));
        log.push_back(toUtf8(name) + "=" + toUtf8(value.toText()));
        variables[std::u16string(name)] = value;
        return true;
    }

    // Char is found once and prepared for constant arguments, and a character's members are found once per
    // kind: each then logs as the same invokeMember would, through it, so that a wrong name, object, mode or
    // value handed to them shows in the log. A found member checks that it serves its own kind only.
    const void* findGlobal(std::u16string_view name) override { return name == u"Char" ? &charWord : nullptr; }
    std::unique_ptr<PreparedCall> prepareGlobal(const void* found, std::span<const ScriptValue> arguments) override {
        EXPECT_EQ(found, &charWord);
        // The span does not own its values, so the prepared call takes copies to be read at later
        // evaluations.
        return std::make_unique<PreparedChar>(std::vector<ScriptValue>(arguments.begin(), arguments.end()));
    }
    ScriptValue readPrepared(const PreparedCall& prepared) override {
        // The cast holds because prepareGlobal makes nothing but PreparedChar. Going through
        // invokeMember builds the object anew each time, so a changed charKind takes effect at
        // once.
        return invokeMember(u"Char", ScriptValue{}, static_cast<const PreparedChar&>(prepared).arguments, false,
                            Variant());
    }
    bool findsMembers() const override { return true; }
    const void* findMember(ScriptValueKind kind, std::u16string_view) override {
        // Recorded before the answer is known, so lookups that find nothing are counted too. Kinds
        // other than character get null and their members are reached by name.
        foundKinds.push_back(kind);
        return kind == ScriptValueKind::character ? &characterMember : nullptr;
    }
    ScriptValue invokeFoundMember(const void* found, std::u16string_view name, const ScriptValue& object, bool assign,
                                  const Variant& value) override {
        EXPECT_EQ(found, &characterMember);
        EXPECT_EQ(object.kind, ScriptValueKind::character);
        // No arguments are passed on: this path serves plain reads and assignments of a member,
        // not calls such as Walk(3).
        return invokeMember(name, object, {}, assign, value);
    }
    std::vector<ScriptValueKind> foundKinds;

  private:
    struct PreparedChar : PreparedCall {
        explicit PreparedChar(std::vector<ScriptValue> given) : arguments(std::move(given)) {}
        std::vector<ScriptValue> arguments;
    };
    std::vector<std::u16string> names;
    // The values of these two are never read; their addresses serve as identities. They belong to
    // this one object, so what was found through it does not fit a copy of it.
    int charWord = 0;
    int characterMember = 0;
};

SlotMembers slotVariables() {
    SlotMembers members;
    members.variables[u"two"] = Variant::fromLong(2);
    members.variables[u"half"] = Variant::fromDouble(0.5);
    members.variables[u"yes"] = Variant::fromBoolean(true);
    // 100 characters long, so that joins with it are long enough to show in the charges by length.
    members.variables[u"word"] = Variant::fromString(std::u16string(100, u'w'));
    // A variable that exists and holds Empty, so it can be read through a slot; in withVariables
    // the name is absent.
    members.variables[u"unset"] = Variant();
    // One of each number type, for operators whose decoded step is chosen by its constant's type.
    members.variables[u"small"] = Variant::fromInteger(3);
    members.variables[u"tiny"] = Variant::fromByte(200);
    members.variables[u"single"] = Variant::fromSingle(1.5F);
    members.variables[u"wide"] = Variant::fromSingle(3e38F);
    members.variables[u"money"] = Variant::fromCurrency(Currency{12345});
    members.variables[u"day"] = Variant::fromDate(45000.25);
    // The largest Long, so adding 1 leaves the Long range.
    members.variables[u"most"] = Variant::fromLong(2147483647);
    // 1e308 times 10, or -1e308 less 1E+308, passes the Double limit of about 1.8e308.
    members.variables[u"huge"] = Variant::fromDouble(1e308);
    return members;
}

// What one evaluation did: its value and type or its fault, the calls it made, and what it left of the budget.
struct Evaluation {
    std::string result;
    std::vector<std::string> log;
    std::int64_t budgetLeft = 0;
    std::map<std::u16string, Variant> variables;
};

// Counts by spending until spendLine throws. That empties the budget, so it must come after all
// evaluations, and the loop ends only because a budget runs out.
std::int64_t unitsLeft(RunBudget& budget) {
    std::int64_t units = 0;
    try {
        for (;;) {
            budget.spendLine();
            ++units;
        }
    } catch (const Error&) {
    }
    return units;
}

// Evaluates the line twice, either through a run's slots (so that the run decodes it) or with every name
// sent to invokeMember, the way the evaluator has always walked tokens.
Evaluation evaluateTwice(const CompiledLine& line, LineMode mode, bool throughSlots, bool acceptAssignments) {
    SlotMembers members = slotVariables();
    members.acceptAssignments = acceptAssignments;
    // RunSlots is built for this vector and index 0 names the line in it, so lines[0] is
    // evaluated, not the caller's line.
    const std::vector<CompiledLine> lines{line};
    RunSlots slots(lines);
    RunBudget budget;
    // A small limit lets heavy cases run out: one line has two arguments of 3500 characters each,
    // there to pass on the first evaluation and fault on the second.
    budget.setLimit(200);
    budget.refill(0);
    Evaluation seen;
    // A line is decoded on its second evaluation, so one pass alone would compare the walk with
    // itself. Variables, slots and budget carry over, and a target line may meet on the second
    // pass a variable it made on the first.
    for (int pass = 0; pass < 2; ++pass) {
        // Caught inside the loop, so a fault in the first pass still lets the second one run.
        try {
            const ScriptValue result =
                evaluateLine(lines[0], mode, Variant::fromLong(9), members, budget, throughSlots ? &slots : nullptr, 0);
            seen.result += typeName(result.value.type()) + " " + toUtf8(result.value.toText());
            // An object keeps its kind and owner: a member of it must still reach the same thing.
            if (result.kind != ScriptValueKind::value || !result.owner.isEmpty()) {
                seen.result += " kind " + std::to_string(static_cast<int>(result.kind)) + " owner " +
                               typeName(result.owner.type()) + " " + toUtf8(result.owner.toText());
            }
            seen.result += "; ";
        } catch (const Error& error) {
            seen.result += "fault " + std::to_string(error.number()) + " " + toUtf8(error.description()) + "; ";
        }
    }
    seen.log = members.log;
    seen.budgetLeft = unitsLeft(budget);
    seen.variables = members.variables;
    return seen;
}

// A run evaluates the lines it can as decoded steps and the rest by walking tokens; either way a line gives the
// same value, type, fault, calls and charges as the walk with no slots at all.
TEST(EvaluateLine, DecodedLinesGiveWhatTheTokenWalkGives) {
    const auto apply = ScriptToken::plain(ScriptTokenType::Apply);
    const auto negateToken = ScriptToken::plain(ScriptTokenType::Negate);
    const auto one = ScriptToken::number(1);
    const auto two = ScriptToken::text(ScriptTokenType::Name, u"two");
    // expression sets no opcode; this puts IF on a copy of the line, so the cases of this table
    // share one apart from the SET line.
    auto withOpcode = [](CompiledLine line) {
        line.opcode = ScriptOpcode::IF;
        return line;
    };
    // No expected value is written down: the walk gives it. The cases cover names that may not be
    // variables, objects and their members, constants on either side of an operator, nesting that
    // keeps one left operand waiting for each open parenthesis, and hand-made token orders, some
    // of which fault.
    const struct Case {
        const char* what;
        CompiledLine line;
    } cases[] = {
        {"arithmetic", withOpcode(expression("two * 2 + 1 - two / 4"))},
        {"comparison", withOpcode(expression("two >= 1 And two < 10"))},
        {"join, charged by length",
         withOpcode(expression("\"" + std::string(70, 'c') + "\" & word & two & \"" + std::string(70, 'd') + "\""))},
        {"Not and negation", withOpcode(expression("Not -two = -2"))},
        {"text read as a number", withOpcode(expression("\"5\" + half"))},
        {"division by zero", withOpcode(expression("two / 0"))},
        {"empty operand", withOpcode(expression("1 + unset"))},
        {"text that is no number", withOpcode(expression("word - 1"))},
        {"a name that is no variable", withOpcode(expression("two + other"))},
        {"a call", withOpcode(expression("two + f(1)"))},
        {"a member", withOpcode(expression("Char(\"a\").X & two"))},
        {"a member read with arithmetic", withOpcode(expression("Char(\"main\").X + 64"))},
        {"an object alone", withOpcode(expression("Char(\"a\")"))},
        {"a member alone", withOpcode(expression("Char(\"a\").X"))},
        {"a member with a text joined", withOpcode(expression("Char(\"a\").X & \"!\""))},
        {"operators on a member", withOpcode(expression("Char(\"a\").X & \"!\" & 2"))},
        {"members on both sides", withOpcode(expression("two & Char(\"b\").Y & Char(\"c\").Z"))},
        {"a call of several constants", withOpcode(expression("Char(\"a\", 2, , \"b\").X & f()"))},
        {"an object as an operand", withOpcode(expression("Char(\"a\") + 1"))},
        {"a negated object", withOpcode(expression("-Char(\"7\") & Char(\"8\").X"))},
        {"Not of a member", withOpcode(expression("Not Char(\"a\").X"))},
        {"a member of a plain value", withOpcode(expression("f(1).X & two"))},
        {"a member of a member's value", withOpcode(expression("Char(\"a\").X.Y + two"))},
        {"a call with a variable argument", withOpcode(expression("Char(two).X & Char(\"a\").X"))},
        {"a call on an object", withOpcode(expression("Char(\"a\").Walk(3) + Char(\"b\").X"))},
        {"a long constant argument, charged by length",
         withOpcode(expression(std::string("Char(\"").append(150, 'c').append("\").X & word")))},
        {"text arguments that run the budget out on the second pass",
         withOpcode(expression(
             std::string("Char(\"").append(3500, 'a').append("\", 2, \"").append(3500, 'b').append("\").X")))},
        {"a member in a name that is no variable", withOpcode(expression("Char(\"a\").X & other"))},
        {"a member of a plain value, one value deep", withOpcode(expression("f(1).X + 1"))},
        {"a member of a member's value, one value deep", withOpcode(expression("-Char(\"a\").X.Y & \"!\""))},
        {"a constant operand with members", withOpcode(expression("\"7\".X * 2"))},
        {"a long constant right operand, charged by length",
         withOpcode(expression(std::string("Char(\"a\").X & \"").append(150, 'c').append("\" & \"d\"")))},
        {"a negated member", withOpcode(expression("-Char(\"a\").X * 2"))},
        // A Double constant on the right of +, - and *: each operand type gives the type and value the general
        // operator gives, overflow faults alike, and the step stays right when the constant is not a Double.
        {"Long and Double constants", withOpcode(expression("two + 2.5 - 0.25 * two"))},
        {"Long with Double constants, each operator", withOpcode(expression("two * 2.5 + 1 - 0.75"))},
        {"Double with Double constants", withOpcode(expression("half * 3 + 1 - 0.5"))},
        {"Integer with Double constants", withOpcode(expression("small * 2.5 + 0.5 - 1"))},
        {"Byte with a Double constant", withOpcode(expression("tiny + 100"))},
        {"Boolean with Double constants", withOpcode(expression("yes * 2 + 1"))},
        {"Single with Double constants", withOpcode(expression("single * 2 + 1.5 - 1"))},
        {"Single with each operator", withOpcode(expression("single - 0.1 & single + 0.1 & single * 0.1"))},
        {"Byte with each operator", withOpcode(expression("tiny - 0.5 & tiny * 1.5 & tiny + 0.25"))},
        {"Single past its range with a Double constant", withOpcode(expression("wide * 1E+300"))},
        {"Currency with Double constants", withOpcode(expression("money + 1.5 - 2"))},
        {"Currency times a Double constant", withOpcode(expression("money * 1.5"))},
        {"Date with Double constants", withOpcode(expression("day + 1 - 0.5"))},
        {"Date times a Double constant", withOpcode(expression("day * 2"))},
        {"Long past its range with a Double constant", withOpcode(expression("most + 1"))},
        {"a Double constant that overflows the sum", withOpcode(expression("huge * 10"))},
        {"a Double constant that overflows the difference", withOpcode(expression("-huge - 1E+308"))},
        {"text with a Double constant", withOpcode(expression("\"5\" * 2 + 0.5"))},
        {"text that is no number with a Double constant", withOpcode(expression("word + 1"))},
        {"Empty with a Double constant", withOpcode(expression("unset - 1"))},
        {"a call's number with Double constants", withOpcode(expression("two(1) * 2.5 - 0.5"))},
        {"an object's member with Double constants", withOpcode(expression("Char(\"9\").X * 2 - 0.5"))},
        {"deeper than the decoded stack",
         withOpcode(expression("1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + (1 + "
                               "(1 + (1 + two)))))))))))))))))"))},
        {"set value", firstLine("SET total = two * two")},
        {"operator in the operand slot",
         withOpcode(tokens(ScriptOpcode::IF, {ScriptToken::op('+'), ScriptToken::op('+'), one, apply}))},
        {"value in the operator slot", withOpcode(tokens(ScriptOpcode::IF, {one, two, one, apply}))},
        {"apply without left operand", withOpcode(tokens(ScriptOpcode::IF, {ScriptToken::op('+'), one, apply}))},
        {"unknown operator", withOpcode(tokens(ScriptOpcode::IF, {one, ScriptToken::op('%'), one, apply}))},
        {"negate alone", withOpcode(tokens(ScriptOpcode::IF, {negateToken}))},
        {"negated operator slot", withOpcode(tokens(ScriptOpcode::IF, {one, ScriptToken::op('+'), negateToken}))},
        {"operator slot on the top", withOpcode(tokens(ScriptOpcode::IF, {one, ScriptToken::op('+')}))},
        {"two values left", withOpcode(tokens(ScriptOpcode::IF, {one, two}))},
        {"empty line", withOpcode(tokens(ScriptOpcode::IF, {}))},
        {"name that is no text",
         withOpcode(tokens(ScriptOpcode::IF, {ScriptToken{ScriptTokenType::Name, Variant::fromLong(2)}}))},
        {"unknown token type", withOpcode(tokens(ScriptOpcode::IF, {one, ScriptToken::plain(ScriptTokenType(42))}))},
    };
    for (const Case& c : cases) {
        // The third argument alone differs, false for the walk and true for the slots. Comparing
        // log and budget as well as result catches a step that gives the right value but calls
        // twice or charges differently.
        const Evaluation walked = evaluateTwice(c.line, LineMode::value, false, true);
        const Evaluation decoded = evaluateTwice(c.line, LineMode::value, true, true);
        EXPECT_EQ(decoded.result, walked.result) << c.what;
        EXPECT_EQ(decoded.log, walked.log) << c.what;
        EXPECT_EQ(decoded.budgetLeft, walked.budgetLeft) << c.what;
    }
}

TEST(EvaluateLine, DecodedTargetsAssignAsTheTokenWalkDoes) {
    const struct Case {
        const char* what;
        CompiledLine line;
    } cases[] = {
        {"a variable", firstLine("SET two = 1")},
        {"a name that is no variable", firstLine("SET total = 1")},
        {"a member", firstLine("SET Char(\"guard\").X = 1")},
        {"a call", firstLine("SET Move(two) = 1")},
        {"a call of constants", firstLine("SET Move(1, \"x\") = 1")},
        {"a member of a plain value", firstLine("SET f(1).X = 1")},
        {"a member of a member", firstLine("SET Char(\"a\").Pos.X = 1")},
        {"a member of a call with a variable argument", firstLine("SET Char(two).X = 1")},
        {"no separator", tokens(ScriptOpcode::Set, {ScriptToken::text(ScriptTokenType::Name, u"two")})},
    };
    for (const Case& c : cases) {
        // The walk sends its assignments to invokeMember in both rounds; for the decoded line,
        // false covers the refused write.
        for (const bool accept : {true, false}) {
            const Evaluation walked = evaluateTwice(c.line, LineMode::target, false, accept);
            const Evaluation decoded = evaluateTwice(c.line, LineMode::target, true, accept);
            EXPECT_EQ(decoded.result, walked.result) << c.what;
            EXPECT_EQ(decoded.log, walked.log) << c.what;
            EXPECT_EQ(decoded.budgetLeft, walked.budgetLeft) << c.what;
            // The loop goes over the walk's names, so an extra variable on the decoded side would
            // show only here; at throws if a name is missing.
            ASSERT_EQ(decoded.variables.size(), walked.variables.size()) << c.what;
            for (const auto& [name, value] : walked.variables) {
                EXPECT_TRUE(sameVariant(decoded.variables.at(name), value)) << c.what << " " << toUtf8(name);
            }
        }
    }
}

// A decoded member step keeps what it found for the kind of object it met last, and finds again when the
// object's kind changes between evaluations: a member found for one kind never serves another.
TEST(EvaluateLine, AMemberStepFindsItsMemberAgainForAnotherKind) {
    SlotMembers members = slotVariables();
    const std::vector<CompiledLine> lines{firstLine("SET Char(\"a\").X = Char(\"b\").Y")};
    RunSlots slots(lines);
    RunBudget budget;
    const ScriptValueKind door = ScriptValueKind::door, character = ScriptValueKind::character;
    // The order holds repeats, a change and a return. The line has two member steps, Y and X, so
    // rounds 2, 4 and 6 add two lookups each, and rounds 3 and 5 add none: the null found for door
    // is kept as well. Coming back to character asks again, since a step keeps only the last kind.
    for (const ScriptValueKind kind : {character, character, character, door, door, character}) {
        members.charKind = kind;
        members.log.clear();
        // Value first, then target with what it gave, the two halves of a SET: Y of b is read and
        // then written to X on a.
        const Variant value = evaluateLine(lines[0], LineMode::value, Variant(), members, budget, &slots, 0).value;
        evaluateLine(lines[0], LineMode::target, value, members, budget, &slots, 0);
        // The log is the same for both kinds: a character's members can go through
        // invokeFoundMember, a door's go by name, and both end in invokeMember.
        EXPECT_EQ(members.log, (std::vector<std::string>{"Char(b)", "Y on b", "Char(a)", "X on a=Y of b"}));
    }
    // Decoded on the second evaluation; then each step asks once per change of kind.
    EXPECT_EQ(members.foundKinds,
              (std::vector<ScriptValueKind>{character, character, door, door, character, character}));
}

}  // namespace
}  // namespace yeb
