/*
 * Turns a script fault into the text of a log entry. scriptErrorReport lays out the rows and has
 * describeLine rebuild the compiled line in one pass, where a token's text can depend on the type
 * of the token before it. Nothing is kept from one call to the next.
 */
#include "script/error_report.h"

#include "base/error.h"
#include "base/text.h"
#include "script/evaluator.h"

namespace yeb {
namespace {

// A header ending in a colon and a blank is completed by the owner's name, which the caller
// appends; the system header stands alone.
std::u16string_view headerOf(ScriptOwnerKind kind) {
    switch (kind) {
        case ScriptOwnerKind::system:
            return u"Script Error in System Script";
        case ScriptOwnerKind::map:
            return u"Script Error in Map: ";
        case ScriptOwnerKind::zone:
            return u"Script Error in Zone: ";
        case ScriptOwnerKind::character:
            return u"Script Error in Character: ";
        case ScriptOwnerKind::vehicle:
            return u"Script Error in Vehicle: ";
        case ScriptOwnerKind::door:
            return u"Script Error in Door: ";
        case ScriptOwnerKind::item:
            return u"Script Error in Item: ";
        case ScriptOwnerKind::turret:
            return u"Script Error in Turret: ";
        case ScriptOwnerKind::spawn:
            return u"Script Error in Spawn: ";
        case ScriptOwnerKind::field:
            return u"Script Error in Field: ";
    }
    // A kind without a case above gets an empty header.
    return {};
}

std::u16string_view prefixOf(ScriptOpcode opcode) {
    switch (opcode) {
        case ScriptOpcode::Call:
            return u"Call ";
        case ScriptOpcode::Set:
            return u"Set ";
        case ScriptOpcode::IF:
            return u"Condition ";
        case ScriptOpcode::LERP:
            return u"Lerp ";
        default:
            return {};
    }
}

// A report must not fail on the line that failed: a stored value that has no text (an array, a date outside the
// calendar) shows as "?".
std::u16string textOf(const Variant& value) {
    // Null and error values get the mark too, without toText being tried.
    if (value.isArray() || value.isNull() || value.type() == VarType::Error) return u"?";
    try {
        return value.toText();
    } catch (const Error&) {
        // Only Error is caught here; an exception of another type still leaves the report.
        return u"?";
    }
}

}  // namespace

// For example CallOpen, String main, CallClose Char, Name X, Operator +, Number 1, Apply on a Call
// line gives Call ("main")[Char].X + 1.
std::u16string describeLine(const CompiledLine& line) {
    std::u16string text(prefixOf(line.opcode));
    ScriptTokenType before = ScriptTokenType::Apply;  // the first token follows nothing that counts
    for (const ScriptToken& token : line.tokens) {
        switch (token.type) {
            case ScriptTokenType::Number:
                text += textOf(token.value);
                // The separator stands before its argument, so the comma is written after the
                // literal: CallOpen, separator, 1, 2, CallClose F gives (1, 2)[F].
                if (before == ScriptTokenType::ArgumentSeparator) text += u", ";
                break;
            case ScriptTokenType::String:
                text += u'"' + textOf(token.value) + u'"';
                if (before == ScriptTokenType::ArgumentSeparator) text += u", ";
                break;
            case ScriptTokenType::Name:
                if (before == ScriptTokenType::CallClose) text += u'.';
                text += textOf(token.value);
                break;
            case ScriptTokenType::Negate:
                // The token follows its operand, so the mark does too: a negated X reads X[-].
                text += u"[-]";
                break;
            case ScriptTokenType::CallOpen:
                // A call made on the result of another call is joined by a dot, as in
                // (1)[A].(2)[B].
                if (before == ScriptTokenType::CallClose) text += u'.';
                text += u'(';
                break;
            case ScriptTokenType::CallClose:
                text += u")[" + textOf(token.value) + u']';
                break;
            case ScriptTokenType::Operator: {
                const char16_t code = operatorCode(token.value);
                text += u' ';
                // A zero code means the stored value names no operator; the question mark keeps
                // its place visible.
                text += code != 0 ? code : u'?';
                text += u' ';
                break;
            }
            case ScriptTokenType::SetSeparator:
                // A Set line holds its value before its target, so SET X = 1 reads Set 1 to X.
                text += u" to ";
                break;
            case ScriptTokenType::Apply:
            // Neither prints anything, but both still become the token before the next one, which
            // the comma test relies on.
            case ScriptTokenType::ArgumentSeparator:
                break;
        }
        before = token.type;
    }
    return text;
}

std::optional<std::u16string> scriptErrorReport(const ScriptFault& fault) {
    if (fault.ownerKind == ScriptOwnerKind::field && !fault.stoppedByBudget) return std::nullopt;
    std::u16string report(headerOf(fault.ownerKind));
    if (fault.ownerKind != ScriptOwnerKind::system) report += fault.ownerName;
    // The system and map scripts are told apart by their owner index, not by an event.
    const bool byOwner = fault.ownerKind == ScriptOwnerKind::system || fault.ownerKind == ScriptOwnerKind::map;
    report += u"\r\nEvent: " + toText(byOwner ? fault.ownerIndex : fault.event);
    report += u" Compiled Line: " + toText(fault.lineIndex);
    report += u"\r\n";
    // Without a line this row stays empty, so the error text is still on the fourth row.
    if (fault.line != nullptr) report += describeLine(*fault.line);
    report += u"\r\nError: ";
    report += fault.description;
    return report;
}

}  // namespace yeb
