#pragma once
// Computes the value of one compiled line. Lines are postfix: each operator token stands between its operands
// and an Apply token after the right operand says when it is applied, so evaluation order is the order of the
// Apply tokens alone. Every name and call goes to the member library; the operators work on dynamic values.
#include <string_view>
#include <vector>

#include "script/run_budget.h"
#include "script/runtime_records.h"
#include "script/script_records.h"

namespace yeb {

// The single entry through which lines reach the game: every name and every call.
class MemberInvoker {
  public:
    virtual ~MemberInvoker() = default;
    // name: the name or the call's name, dots included. object: the object on the left, kind value for a global
    // name. arguments: the call's slots in source order, argument separators included (empty for a name).
    // assign: store value instead of reading.
    virtual ScriptValue invokeMember(std::u16string_view name, const ScriptValue& object,
                                     std::vector<ScriptValue> arguments, bool assign, const Variant& value) = 0;
};

enum class LineMode {
    value,   // from the first token up to the Set separator
    target,  // after the Set separator; the line's last token assigns
};

// The top of the evaluation stack when a Set separator is met or the tokens run out. Faults raise Error:
// -1 with the message for the evaluator's own faults, 13 for an operand an operator cannot take, 9 for a line
// that leaves or needs slots the stack does not have. Every text the line takes from its tokens and members or
// makes with its operators is charged to budget by its length.
ScriptValue evaluateLine(const CompiledLine& line, LineMode mode, const Variant& value, MemberInvoker& members,
                         RunBudget& budget);

// The operator of an Operator token: the character its code stands for, 0 for a value that is no code.
char16_t operatorCode(const Variant& tokenValue);

// One operator applied to two operands ("N" takes the right operand alone).
Variant applyOperator(char16_t op, const Variant& left, const Variant& right);

}  // namespace yeb
