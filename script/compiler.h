#pragma once
// Turns script source into the compiled lines the interpreter runs. Expressions come out with each operator
// after its left operand and one Apply token after its right operand; Not takes a right operand only; a unary
// minus is a Negate token after its operand; a call is CallOpen, its arguments (each but the last preceded by
// an ArgumentSeparator) and a CallClose holding the call's name.
//
// The compiler reports no syntax errors: anything it does not know becomes a Name. Only a SET line whose
// target would have a negative length, a token that is a lone double quote mark, and nesting deeper than
// MaxNesting raise an error, which leaves the record half built.
#include <string_view>

#include "script/script_records.h"

namespace yeb {

// Groups and calls nested deeper than this fail the compilation: nesting that deep is no script anyone wrote,
// and bounding it keeps hostile source from exhausting the stack or the time.
inline constexpr int MaxNesting = 256;

// Rebuilds lines, localVariables and staticVariables of the script from its source.
void compileScript(Script& script);

// Appends the tokens of one expression to the line. Tokens already on the line belong to earlier parts of it
// and are left alone.
void compileExpression(CompiledLine& line, std::u16string_view text);

}  // namespace yeb
