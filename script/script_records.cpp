/*
 * Builds the tokens of a script, tells whether a script can run, and compares tokens and variables
 * by content. Both equality operators rest on sameVariant, so a difference in value type alone
 * makes two of them unequal.
 */
#include "script/script_records.h"

namespace yeb {

ScriptToken ScriptToken::number(double value) {
    return {ScriptTokenType::Number, Variant::fromDouble(value)};
}

// Holds a Long where number holds a Double, so lineNumber(5) and number(5.0) share a token type
// yet compare unequal.
ScriptToken ScriptToken::lineNumber(std::int32_t line) {
    return {ScriptTokenType::Number, Variant::fromLong(line)};
}

ScriptToken ScriptToken::text(ScriptTokenType type, std::u16string text) {
    return {type, Variant::fromString(std::move(text))};
}

ScriptToken ScriptToken::op(std::uint8_t code) {
    return {ScriptTokenType::Operator, Variant::fromByte(code)};
}

ScriptToken ScriptToken::plain(ScriptTokenType type) {
    return {type, Variant()};
}

bool operator==(const ScriptToken& a, const ScriptToken& b) {
    return a.type == b.type && sameVariant(a.value, b.value);
}

bool operator==(const ScriptVariable& a, const ScriptVariable& b) {
    return a.name == b.name && sameVariant(a.value, b.value);
}

// Exactly one block rules a script out; none at all, or two and more, do not.
bool canRun(const Script& script) {
    return !script.lines.empty() && script.blocks.size() != 1;
}

bool sameVariant(const Variant& a, const Variant& b) {
    if (a.type() != b.type()) return false;
    if (a.isString()) return a.stringValue() == b.stringValue();
    if (a.isArray()) {
        auto x = a.elements();
        auto y = b.elements();
        // Equal sizes are settled first because the loop indexes both arrays by the length of x.
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i) {
            if (!sameVariant(x[i], y[i])) return false;
        }
        return true;
    }
    return a.scalarBits() == b.scalarBits();
}

}  // namespace yeb
