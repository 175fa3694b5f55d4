#include "script/compiler.h"

#include <gtest/gtest.h>

#include <random>

#include "base/error.h"
#include "base/text.h"
#include "describe_tokens.h"

namespace yeb {
namespace {

using test::describe;

Script compiled(std::string_view source) {
    Script script;
    script.source = fromUtf8(source);
    compileScript(script);
    return script;
}

struct LineCase {
    const char* source;
    ScriptOpcode opcode;
    const char* tokens;
};

class CompiledLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CompiledLineTest, GivesTheTokenLayout) {
    const LineCase& c = GetParam();
    Script script = compiled(c.source);
    ASSERT_EQ(script.lines.size(), 1u) << c.source;
    EXPECT_EQ(script.lines[0].opcode, c.opcode) << c.source;
    EXPECT_EQ(describe(script.lines[0]), c.tokens) << c.source;
}

constexpr auto Call = ScriptOpcode::Call;

INSTANTIATE_TEST_SUITE_P(
    Examples, CompiledLineTest,
    testing::Values(LineCase{"SET damage = damage / 2", ScriptOpcode::Set,
                             "Name damage, Operator /, Number 2, Apply, SetSeparator, Name damage"},
                    LineCase{"IF damage <= \"0\"", ScriptOpcode::IF, "Name damage, Operator l, String 0, Apply"},
                    LineCase{"Char(\"main\").X + 64", Call,
                             "CallOpen, String main, CallClose Char, Name X, Operator +, Number 64, Apply"},
                    LineCase{"c * (a + b)", Call, "Name c, Operator *, Name a, Operator +, Name b, Apply, Apply"},
                    LineCase{"480 - Vehicle(\"main\").Z * 0.5", Call,
                             "Number 480, Operator -, CallOpen, String main, CallClose Vehicle, Name Z, Operator *, "
                             "Number 0.5, Apply, Apply"},
                    LineCase{"f(a, b, c)", Call,
                             "CallOpen, ArgumentSeparator, Name a, ArgumentSeparator, Name b, Name c, CallClose f"},
                    LineCase{"a * -b", Call, "Name a, Operator *, Name b, Negate, Apply"},
                    LineCase{"Not x", Call, "Operator N, Name x, Apply"},
                    LineCase{"MsgBox.Hide", Call, "Name MsgBox.Hide"}));

INSTANTIATE_TEST_SUITE_P(
    Precedence, CompiledLineTest,
    testing::Values(LineCase{"x And Not y", Call, "Name x, Operator A, Operator N, Name y, Apply, Apply"},
                    LineCase{"a * b - c", Call, "Name a, Operator *, Name b, Apply, Operator -, Name c, Apply"},
                    LineCase{"a - b - c", Call, "Name a, Operator -, Name b, Apply, Operator -, Name c, Apply"},
                    LineCase{"a ^ b * c", Call, "Name a, Operator ^, Name b, Apply, Operator *, Name c, Apply"},
                    LineCase{"a & b = c Or d", Call,
                             "Name a, Operator &, Name b, Apply, Operator =, Name c, Apply, Operator O, Name d, Apply"},
                    LineCase{"a Or b And c", Call, "Name a, Operator O, Name b, Operator A, Name c, Apply, Apply"},
                    LineCase{"a <> b", Call, "Name a, Operator u, Name b, Apply"},
                    LineCase{"a >= b", Call, "Name a, Operator g, Name b, Apply"},
                    LineCase{"a \\ b + c", Call, "Name a, Operator \\, Name b, Apply, Operator +, Name c, Apply"},
                    LineCase{"a \\ b * c", Call, "Name a, Operator \\, Name b, Operator *, Name c, Apply, Apply"},
                    LineCase{"a + b & c", Call, "Name a, Operator +, Name b, Apply, Operator &, Name c, Apply"},
                    LineCase{"Not a = b", Call, "Operator N, Name a, Operator =, Name b, Apply, Apply"},
                    // Not after an operator of any rank applies before that operator.
                    LineCase{"a = Not b", Call, "Name a, Operator =, Operator N, Name b, Apply, Apply"},
                    LineCase{"a + Not b", Call, "Name a, Operator +, Operator N, Name b, Apply, Apply"},
                    LineCase{"Not Not a", Call, "Operator N, Operator N, Name a, Apply, Apply"},
                    LineCase{"a Xor b Or c", Call, "Name a, Operator X, Name b, Operator O, Name c, Apply, Apply"},
                    LineCase{"a Eqv b Xor c", Call, "Name a, Operator E, Name b, Operator X, Name c, Apply, Apply"},
                    LineCase{"a Imp b Eqv c", Call, "Name a, Operator I, Name b, Operator E, Name c, Apply, Apply"},
                    // A leading minus belongs to its value before any operator.
                    LineCase{"-a ^ b", Call, "Name a, Negate, Operator ^, Name b, Apply"},
                    // Before a group it is the group's first value that it negates.
                    LineCase{"-(a + b)", Call, "Name a, Negate, Operator +, Name b, Apply"}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CompiledLineTest,
    testing::Values(
        // The character after an operator is skipped unseen, so the 5 is lost.
        LineCase{"x -5", Call, "Name x, Operator -, Apply"}, LineCase{"1.5", Call, "Number 1.5"},
        LineCase{"a - 1E-3 + 2e+1", Call, "Name a, Operator -, Number 0.001, Apply, Operator +, Number 20, Apply"},
        LineCase{"Main.Money", Call, "Name Main.Money"}, LineCase{"Main Money", Call, "Name Main.Money"},
        LineCase{"\"Char(\"main\").X\"", Call, "String Char(\"main\").X"},
        // After Not an operand is expected no more: the minus is a two-operand operator.
        LineCase{"Not -x", Call, "Operator N, Operator -, Apply, Apply"},
        LineCase{"f()", Call, "CallOpen, CallClose f"},
        LineCase{"c * (f(a) + b)", Call,
                 "Name c, Operator *, CallOpen, Name a, CallClose f, Operator +, Name b, Apply, Apply"},
        LineCase{"MsgBox.Show2(\"Hi, you\", 1)", Call,
                 "CallOpen, ArgumentSeparator, String Hi, you, Number 1, CallClose MsgBox.Show2"},
        LineCase{"f(g(1, 2), 3)", Call,
                 "CallOpen, ArgumentSeparator, CallOpen, ArgumentSeparator, Number 1, Number 2, CallClose g, "
                 "Number 3, CallClose f"},
        LineCase{"f(x, a.b)", Call, "CallOpen, ArgumentSeparator, Name x, Name a.b, CallClose f"},
        LineCase{"-a + b", Call, "Name a, Negate, Operator +, Name b, Apply"},
        // A missing ")" keeps the CallOpen, loses the close and the text after the last comma.
        LineCase{"f(a, b", Call, "CallOpen, ArgumentSeparator, Name a"},
        LineCase{"(a + b", Call, "Name a, Operator +, Name b, Apply"},
        LineCase{"a + b)", Call, "Name a, Operator +, Name b, Apply"}, LineCase{"((a))", Call, "Name a"},
        LineCase{"\tfoo", Call, "Name \tfoo"}, LineCase{"If x", Call, "Name If.x"},
        LineCase{"SET a=1", ScriptOpcode::Set, "SetSeparator"},
        LineCase{"SET Main.Money = Main.Money + 5", ScriptOpcode::Set,
                 "Name Main.Money, Operator +, Number 5, Apply, SetSeparator, Name Main.Money"},
        LineCase{"SET s = \"a = b\"", ScriptOpcode::Set, "String a = b, SetSeparator, Name s"},
        LineCase{"SET Char(\"x\").Y = 2", ScriptOpcode::Set,
                 "Number 2, SetSeparator, CallOpen, String x, CallClose Char, Name Y"},
        LineCase{"   ELSEIF a = 1", ScriptOpcode::ELSEIF, "Name a, Operator =, Number 1, Apply"},
        LineCase{"ELSE", ScriptOpcode::ELSE, ""}, LineCase{"ENDIF", ScriptOpcode::ENDIF, ""},
        LineCase{"LERP 500", ScriptOpcode::LERP, "Number 500"}));

// A number may start at its point; the dots of a name join its parts inside a call's arguments as well as
// outside, while the words after a call's close stay members of what the call gave.
INSTANTIATE_TEST_SUITE_P(
    NumbersAndDottedNames, CompiledLineTest,
    testing::Values(
        LineCase{".5", Call, "Number 0.5"}, LineCase{"x * .25", Call, "Name x, Operator *, Number 0.25, Apply"},
        LineCase{".5E3 - -.5e-1", Call, "Number 500, Operator -, Number 0.05, Negate, Apply"},
        LineCase{"+7", Call, "Number 7"},
        LineCase{"Math.Round(Main.Money, 2)", Call,
                 "CallOpen, ArgumentSeparator, Name Main.Money, Number 2, CallClose Math.Round"},
        LineCase{"f(Math.Round(x, 2), a.b.c)", Call,
                 "CallOpen, ArgumentSeparator, CallOpen, ArgumentSeparator, Name x, Number 2, CallClose Math.Round, "
                 "Name a.b.c, CallClose f"},
        LineCase{"Char(\"P0\").Stat.Max", Call, "CallOpen, String P0, CallClose Char, Name Stat, Name Max"},
        LineCase{"f(g(1), a.b)", Call,
                 "CallOpen, ArgumentSeparator, CallOpen, Number 1, CallClose g, Name a.b, CallClose f"},
        LineCase{"f(g(1).X, y)", Call,
                 "CallOpen, ArgumentSeparator, CallOpen, Number 1, CallClose g, Name X, Name y, CallClose f"}));

// Compiles `kept` followed by `source`, which must fail as a malformed line; what the record holds after it.
Script refusedAfter(const std::string& kept, const char* source) {
    Script script;
    script.source = fromUtf8(kept + source);
    try {
        compileScript(script);
        ADD_FAILURE() << "no error for " << source;
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InvalidArgument) << source;
    }
    return script;
}

// A word that starts as a number is a whole number, and an operator other than a sign has a value before it;
// anything else fails the compilation as a malformed line does, so that no script runs with a value it did
// not write.
TEST(CompileScript, RefusesAMalformedNumberOrAnOperatorWithoutItsValue) {
    for (const char* source :
         {"1E",          "1E+",     "1e5e5",     "2x",     "SET x = 1E", "Pause(1E+)", "SET a = 1.5.3",
          "1.",          ".5.",     "x + 3abc",  "2(3)",   "f(a, 1e)",   "SET 2x = 1", "1+2",
          "SET v = * 5", "a * * 5", "a = And b", "IF = 1", "f(1, / 2)",  "Or x"}) {
        const Script script = refusedAfter("LOCAL kept\r\nSET a = 1\r\n", source);
        EXPECT_EQ(script.localVariables.size(), 1u) << source;
        EXPECT_EQ(script.lines.size(), 1u) << source;
    }
}

TEST(CompileScript, GotoTargetsAreTheLineAfterTheFirstLabelOfThatName) {
    Script script = compiled("GOTO g11\r\n:g11\r\nA\r\n:g11\r\nB\r\nGOTO G11\r\nGOTO g11 \r\nGOTO end\r\n:end");
    ASSERT_EQ(script.lines.size(), 6u);
    EXPECT_EQ(script.lines[0].opcode, ScriptOpcode::GOTO);
    EXPECT_EQ(describe(script.lines[0]), "Line 1");
    EXPECT_EQ(describe(script.lines[3]), "Line Empty");  // letter case differs
    EXPECT_EQ(describe(script.lines[4]), "Line Empty");  // a trailing blank differs
    EXPECT_EQ(describe(script.lines[5]), "Line 6");      // one past the last line ends the script
}

TEST(CompileScript, GotoFindsALabelBeforeLineTwelve) {
    std::string source;
    for (int i = 0; i < 12; ++i) source += "x\r\n";
    source += ":g11\r\nx\r\nGOTO g11";
    Script script = compiled(source);
    EXPECT_EQ(describe(script.lines.back()), "Line 12");
}

TEST(CompileScript, DeclarationsStartAtZeroAndMakeNoLines) {
    Script script = compiled("' a comment\r\n\r\nLOCAL count\r\n  STATIC seen \r\n:label\r\nLOCAL\r\n   ");
    EXPECT_TRUE(script.lines.empty());
    ASSERT_EQ(script.localVariables.size(), 2u);
    EXPECT_EQ(script.localVariables[0].name, u"count");
    EXPECT_EQ(script.localVariables[1].name, u"");
    EXPECT_EQ(script.localVariables[0].value.type(), VarType::Long);
    EXPECT_EQ(script.localVariables[0].value.toLong(), 0);
    ASSERT_EQ(script.staticVariables.size(), 1u);
    EXPECT_EQ(script.staticVariables[0].name, u"seen ");
}

TEST(CompileScript, ReplacesWhatTheRecordHeld) {
    Script script = compiled("LOCAL a\r\nx");
    script.source = fromUtf8("y");
    compileScript(script);
    EXPECT_TRUE(script.localVariables.empty());
    ASSERT_EQ(script.lines.size(), 1u);
    EXPECT_EQ(describe(script.lines[0]), "Name y");
}

TEST(CompileScript, TheSetScanCarriesAnOpenBracketToTheNextSetLine) {
    Script script = compiled("SET f(x = 1\r\nSET b = 1");
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(describe(script.lines[1]), "SetSeparator, Name b, Operator =, Apply");
}

TEST(CompileScript, KeepsUtf16Positions) {
    // "é" and the emoji are one and two UTF-16 units; the name ends where the blank before "=" is.
    Script script = compiled("SET \xC3\xA9\xF0\x9F\x98\x80 = 1");
    ASSERT_EQ(script.lines.size(), 1u);
    EXPECT_EQ(script.lines[0].tokens.back().value.stringValue(), u"\u00E9\U0001F600");
}

TEST(CompileScript, AbortsOnANegativeSetTargetOrALoneQuote) {
    for (const char* source : {"SET = 1", "SET", "SET ", "x + \"", "IF \""}) {
        EXPECT_EQ(refusedAfter("LOCAL kept\r\n", source).localVariables.size(), 1u) << source;
    }
}

TEST(CompileScript, RefusesNestingNoScriptUses) {
    std::string deepCalls;
    for (int i = 0; i < 20000; ++i) deepCalls += "f(";
    deepCalls += "a" + std::string(20000, ')');
    for (const std::string& source : {std::string(100000, '(') + "a", deepCalls}) {
        Script script;
        script.source = fromUtf8(source);
        EXPECT_THROW(compileScript(script), Error);
    }
    Script fine = compiled(std::string(MaxNesting, '(') + "a" + std::string(MaxNesting, ')'));
    EXPECT_EQ(describe(fine.lines[0]), "Name a");
}

TEST(CompileScript, LongExpressionsKeepTheirLayout) {
    std::string source = "a";
    for (int i = 0; i < 100000; ++i) source += " + a * a";
    Script script = compiled(source);
    ASSERT_EQ(script.lines.size(), 1u);
    const auto& tokens = script.lines[0].tokens;
    ASSERT_EQ(tokens.size(), 1u + 100000u * 6u);
    EXPECT_EQ(describe(CompiledLine{Call, {tokens.begin(), tokens.begin() + 8}}),
              "Name a, Operator +, Name a, Operator *, Name a, Apply, Apply, Operator +");
}

TEST(CompileScript, LongRunsOfNamesJoinIntoOneName) {
    std::string spaced, dotted;
    for (int i = 0; i < 200000; ++i) {
        spaced += "ab ";
        dotted += "ab.";
    }
    for (const std::string& source : {spaced, dotted + "ab"}) {
        Script script = compiled(source);
        ASSERT_EQ(script.lines.size(), 1u);
        ASSERT_EQ(script.lines[0].tokens.size(), 1u);
        const std::u16string& name = script.lines[0].tokens[0].value.stringValue();
        EXPECT_EQ(name.size(), source.size() - (source == spaced ? 1 : 0));
        EXPECT_EQ(name.substr(0, 6), u"ab.ab.");
    }
}

// Tokens of the same characters share one text; a name that then grows by a dot must leave the others as
// they were, in the line before, in its own line, and as a string.
TEST(CompileScript, ANameThatGrowsByADotLeavesItsNamesakesAsTheyWere) {
    Script script = compiled("SET a = Main\r\nSET b = Main + Main.Money + Main\r\nSay(\"Main\", Main.X)");
    ASSERT_EQ(script.lines.size(), 3u);
    EXPECT_EQ(describe(script.lines[0]), "Name Main, SetSeparator, Name a");
    EXPECT_EQ(describe(script.lines[1]),
              "Name Main, Operator +, Name Main.Money, Apply, Operator +, Name Main, Apply, SetSeparator, Name b");
    EXPECT_EQ(describe(script.lines[2]), "CallOpen, ArgumentSeparator, String Main, Name Main.X, CallClose Say");
}

TEST(CompileScript, OnlyCrLfEndsALine) {
    // Characters whose UTF-16 units hold a byte 0A or 0D (U+010A, U+0A0D, U+0D0A) are no line ends, nor are
    // a CR or LF alone, a LF before a CR, or a LF first in the source.
    Script script;
    script.source = u"\na\u010A\r\nb\u0A0D\nc\r\u0D0A\n\rd\r\n\r\n\u0A0A\r\n";
    compileScript(script);
    ASSERT_EQ(script.lines.size(), 3u);
    EXPECT_EQ(script.lines[0].tokens.at(0).value.stringValue(), u"\na\u010A");
    EXPECT_EQ(script.lines[1].tokens.at(0).value.stringValue(), u"b\u0A0D\nc\r\u0D0A\n\rd");
    EXPECT_EQ(script.lines[2].tokens.at(0).value.stringValue(), u"\u0A0A");
}

TEST(CompileScript, NumbersKeepTheirExactValue) {
    // Whole numbers up to 15 digits and the longer or fractional ones, which the fast and the full
    // conversion take, give the nearest double each time.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0.0},
        {"007", 7.0},
        {"999999999999999", 999999999999999.0},
        {"9007199254740993", 9007199254740992.0},
        {"123456789012345678901", 123456789012345678901.0},
        {"0.1", 0.1},
        {"2.50", 2.5},
        // An exponent, its sign kept in the number rather than read as an operator or a negation.
        {"1E+30", 1e30},
        {"1e30", 1e30},
        {"2.5E-3", 0.0025},
        {"1E+300", 1e300},
        {"1E-400", 0.0},
        {"0.00E+999", 0.0},
    };
    for (const auto& c : cases) {
        Script script = compiled(c.text);
        ASSERT_EQ(script.lines.size(), 1u) << c.text;
        const Variant& value = script.lines[0].tokens.at(0).value;
        EXPECT_EQ(value.type(), VarType::Double) << c.text;
        EXPECT_EQ(value.toDouble(), c.value) << c.text;
    }
    // Beyond any number: the compilation fails, so the script never runs with a value it did not give.
    for (const char* text : {"1E+400", "SET x = 2 * 1E400", "10000E+99999999999999999999"}) {
        Script script;
        script.source = fromUtf8(text);
        EXPECT_THROW(compileScript(script), Error) << text;
    }
}

TEST(CompileScript, CompilingOverEarlierLinesGivesWhatAFreshRecordGets) {
    const char* sources[] = {
        "SET a = b(1, \"a long text\") + (2 * c)\r\nIF x.y.z And Not q\r\nELSE\r\nMsgBox.Show(\"abcdefghij\", 1)",
        "x\r\nGOTO top\r\n:top\r\nf(g(h(1)), \"s\")",
        "LOCAL v\r\nSET Char(\"guard\").X = Char(\"main\").X + 64 * (count - 1)\r\nENDIF\r\ny\r\nz\r\nw",
        "",
    };
    for (const char* earlier : sources) {
        for (const char* later : sources) {
            Script script = compiled(earlier);
            script.source = fromUtf8(later);
            compileScript(script);
            EXPECT_EQ(script, compiled(later)) << earlier << " then " << later;
        }
    }
}

TEST(CompileScript, AFailingLineIsCutWhetherTheRecordHeldLinesOrNot) {
    for (const char* earlier : {"", "a\r\nb\r\nc\r\nd\r\ne"}) {
        Script script = compiled(earlier);
        script.source = fromUtf8("x(1)\r\ny + \"long text here\"\r\nSET = 1\r\nz");
        EXPECT_THROW(compileScript(script), Error) << earlier;
        ASSERT_EQ(script.lines.size(), 2u) << earlier;
        EXPECT_EQ(describe(script.lines[0]), "CallOpen, Number 1, CallClose x") << earlier;
        EXPECT_EQ(describe(script.lines[1]), "Name y, Operator +, String long text here, Apply") << earlier;
    }
}

TEST(CompileScript, MalformedSourceNeverCrashes) {
    const std::u16string alphabet = u"  \"\"(()),.,+-*/\\=<>&^aNot And Or SET IF GOTO :x'1.5\r\n\t";
    std::mt19937 random(12345);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<size_t> length(0, 200);
    for (int round = 0; round < 5000; ++round) {
        Script script;
        for (size_t n = length(random); n > 0; --n) script.source += alphabet[pick(random)];
        try {
            compileScript(script);
        } catch (const Error&) {
            continue;
        }
        for (const CompiledLine& line : script.lines) {
            for (const ScriptToken& token : line.tokens) {
                if (token.type == ScriptTokenType::Operator) {
                    EXPECT_NE(token.value.toByte(), '(');
                }
            }
        }
    }
}

}  // namespace
}  // namespace yeb
