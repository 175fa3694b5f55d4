/*
 * Checks how script faults are put into words: describeLine turns one compiled line back into
 * text, and scriptErrorReport sets that text between the owner, event and line number and the
 * fault's description. Lines come from source through firstLine or are built from tokens by hand.
 * The last test changes one fault record step by step, so each expectation rests on the
 * assignments above it.
 */
#include "script/error_report.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "first_line.h"

namespace yeb {
namespace {

using test::firstLine;

TEST(DescribeLine, RebuildsTheTokensInTheReportNotation) {
    // The text follows token order, so a call's arguments stand before its name and a minus
    // follows its operand: * -2 reads as * 2[-]. Operators show as one character, g for >= and A
    // for And; the spaces around A and N meet in the double space before N.
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"Char(\"main\").Position2(\"this\", 240, 112, 0, 0, \"Down\")",
         "Call (\"main\")[Char].(\"this\", 240, 112, 0, 0, \"Down\")[Position2]"},
        {"SET total = Char(\"main\").X * -2", "Set (\"main\")[Char].X * 2[-] to total"},
        {"IF \"a\" >= \"b\" And Not done", "Condition \"a\" g \"b\" A  N done"},
        {"LERP 1000", "Lerp 1000"},
        {"Main.Money", "Call Main.Money"},
    };
    for (const auto& c : cases) EXPECT_EQ(toUtf8(describeLine(firstLine(c.source))), c.expected) << c.source;
}

TEST(DescribeLine, ElseIfAndGotoHaveNoPrefix) {
    const CompiledLine elseIf{ScriptOpcode::ELSEIF, firstLine("IF a <> 1").tokens};
    EXPECT_EQ(toUtf8(describeLine(elseIf)), "a u 1");
    EXPECT_EQ(toUtf8(describeLine({ScriptOpcode::GOTO, {ScriptToken::lineNumber(12)}})), "12");
}

// A hostile stored line must not make the report itself fail.
TEST(DescribeLine, ShowsValuesWithoutTextAsQuestionMarks) {
    // Operator tokens hold a character code, so the text + is as unreadable here as the array or
    // the far-off date. The Null keeps its quotes because its token is a String.
    const CompiledLine line{ScriptOpcode::Call,
                            {ScriptToken{ScriptTokenType::Name, Variant::makeArray(VarType::Long, 1)},
                             ScriptToken{ScriptTokenType::Operator, Variant::fromString(u"+")},
                             ScriptToken{ScriptTokenType::String, Variant::makeNull()},
                             ScriptToken{ScriptTokenType::Operator, Variant::fromString(u"+")},
                             ScriptToken{ScriptTokenType::Number, Variant::fromDate(1.0e300)}}};
    EXPECT_EQ(toUtf8(describeLine(line)), "Call ? ? \"?\" ? ?");
}

TEST(ScriptErrorReport, NamesTheOwnerEventLineAndFault) {
    const CompiledLine line = firstLine("Door(\"gate\").Open");
    // The 4 is the owner's index and the 3 the event: a zone reports the 3, a system script the 4.
    // The fault points at line, which must outlive it.
    ScriptFault fault{ScriptOwnerKind::zone, u"Gate zone", 4, 3, 7, &line, u"Door \"gate\" is not loaded."};
    EXPECT_EQ(toUtf8(*scriptErrorReport(fault)),
              "Script Error in Zone: Gate zone\r\nEvent: 3 Compiled Line: 7\r\nCall (\"gate\")[Door].Open\r\n"
              "Error: Door \"gate\" is not loaded.");

    fault.ownerKind = ScriptOwnerKind::system;
    EXPECT_EQ(toUtf8(*scriptErrorReport(fault)),
              "Script Error in System Script\r\nEvent: 4 Compiled Line: 7\r\nCall (\"gate\")[Door].Open\r\n"
              "Error: Door \"gate\" is not loaded.");

    fault.ownerKind = ScriptOwnerKind::map;
    fault.ownerIndex = 0;
    fault.line = nullptr;  // failed before reaching a line of its own
    EXPECT_EQ(toUtf8(*scriptErrorReport(fault)),
              "Script Error in Map: Gate zone\r\nEvent: 0 Compiled Line: 7\r\n\r\nError: Door \"gate\" is not loaded.");

    // A field's faults are not told, but for its stop by the budget.
    fault.ownerKind = ScriptOwnerKind::field;
    EXPECT_FALSE(scriptErrorReport(fault).has_value());
    fault.stoppedByBudget = true;
    fault.description = u"Script stopped: too many lines without a wait.";
    EXPECT_EQ(toUtf8(*scriptErrorReport(fault)),
              "Script Error in Field: Gate zone\r\nEvent: 3 Compiled Line: 7\r\n\r\n"
              "Error: Script stopped: too many lines without a wait.");
}

}  // namespace
}  // namespace yeb
