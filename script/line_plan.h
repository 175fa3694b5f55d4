#pragma once
// The evaluator's fast paths for the lines a run has decoded (see RunSlots): a plain value part runs as its
// steps on a stack of plain values, and a plain variable target is assigned through its slot. Each gives
// exactly what the token walk gives the same line: the same member calls in the same order, the same charges
// to the budget and the same faults.
#include <cstddef>
#include <string_view>

#include "script/evaluator.h"

namespace yeb {

// The deepest stack of plain values a plain line may need; deeper lines take the token walk.
inline constexpr std::size_t MaxPlainDepth = 16;

// The value of a plain value part that never holds more than one value (LinePlan::singleValue), and of
// any other plain value part.
Variant runSingleValue(const CompiledLine& line, const LineStep* steps, const LinePlan& plan, MemberInvoker& members,
                       RunBudget& budget);
Variant runStackedValue(const CompiledLine& line, const LineStep* steps, const LinePlan& plan, MemberInvoker& members,
                        RunBudget& budget);

// The value of a line's plain value part. Inline, so that the common single value makes no room for the
// other's stack.
inline Variant runPlainValue(const CompiledLine& line, const LineStep* steps, const LinePlan& plan,
                             MemberInvoker& members, RunBudget& budget) {
    return plan.singleValue ? runSingleValue(line, steps, plan, members, budget)
                            : runStackedValue(line, steps, plan, members, budget);
}

// Assigns value to a line's plain variable target. What the token walk would leave on its stack: the
// result of invokeMember when the slot refused the assignment, else nothing (an Empty value).
// Inline: the common assignment is the slot's call alone.
void assignRefused(std::u16string_view name, MemberInvoker& members, RunBudget& budget, const Variant& value,
                   ScriptValue* result);
inline void assignPlainTarget(const CompiledLine& line, const LinePlan& plan, MemberInvoker& members, RunBudget& budget,
                              const Variant& value, ScriptValue* result = nullptr) {
    const std::size_t target = static_cast<std::size_t>(plan.plainTarget);
    const std::u16string& name = line.tokens[target].value.stringValue();
    if (members.assignVariable(plan.slots[target], name, value)) return;
    assignRefused(name, members, budget, value, result);
}

}  // namespace yeb
