#pragma once
// Compiled lines as short readable text, so expected token layouts read as they are written on paper:
// "Name damage, Operator /, Number 2, Apply". A GOTO target shows as "Line 12", an empty one as "Line Empty".
#include <string>

#include "base/text.h"
#include "script/script_records.h"

namespace yeb::test {

inline std::string describe(const ScriptToken& token) {
    switch (token.type) {
        case ScriptTokenType::Number:
            if (token.value.isEmpty()) return "Line Empty";
            if (token.value.type() == VarType::Long) return "Line " + toUtf8(token.value.toText());
            return "Number " + toUtf8(token.value.toText());
        case ScriptTokenType::String:
            return "String " + toUtf8(token.value.stringValue());
        case ScriptTokenType::Name:
            return "Name " + toUtf8(token.value.stringValue());
        case ScriptTokenType::Negate:
            return "Negate";
        case ScriptTokenType::CallOpen:
            return "CallOpen";
        case ScriptTokenType::CallClose:
            return "CallClose " + toUtf8(token.value.stringValue());
        case ScriptTokenType::Operator:
            return std::string("Operator ") + static_cast<char>(token.value.toByte());
        case ScriptTokenType::Apply:
            return "Apply";
        case ScriptTokenType::SetSeparator:
            return "SetSeparator";
        case ScriptTokenType::ArgumentSeparator:
            return "ArgumentSeparator";
    }
    return "Type " + std::to_string(static_cast<int>(token.type));
}

inline std::string describe(const CompiledLine& line) {
    std::string text;
    for (const ScriptToken& token : line.tokens) {
        if (!text.empty()) text += ", ";
        text += describe(token);
    }
    return text;
}

}  // namespace yeb::test
