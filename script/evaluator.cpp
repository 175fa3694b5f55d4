#include "script/evaluator.h"

#include <cstddef>
#include <iterator>

#include "base/error.h"
#include "base/variant_ops.h"

namespace yeb {
namespace {

// The evaluation stack. A line that reaches below its bottom (a malformed or hostile line) is a subscript
// fault, never a read outside the stack.
class EvaluationStack {
  public:
    explicit EvaluationStack(std::size_t capacity) { slots_.reserve(capacity); }

    std::ptrdiff_t top() const { return static_cast<std::ptrdiff_t>(slots_.size()) - 1; }
    ScriptValue& at(std::ptrdiff_t index) {
        if (index < 0 || index > top()) raise(err::Subscript);
        return slots_[static_cast<std::size_t>(index)];
    }
    void push(ScriptValue value) { slots_.push_back(std::move(value)); }
    void push(ScriptValueKind kind) { slots_.emplace_back().kind = kind; }
    void pushPlain(const Variant& value) { slots_.emplace_back().value = value; }
    // Drops every slot above index.
    void cutAbove(std::ptrdiff_t index) { slots_.resize(static_cast<std::size_t>(index + 1)); }
    // The slots from index to the top, taken off the stack.
    std::vector<ScriptValue> takeFrom(std::ptrdiff_t index) {
        const auto first = slots_.begin() + index;
        std::vector<ScriptValue> taken(std::make_move_iterator(first), std::make_move_iterator(slots_.end()));
        slots_.erase(first, slots_.end());
        return taken;
    }
    ScriptValue takeTop() {
        ScriptValue result = std::move(at(top()));
        slots_.pop_back();
        return result;
    }

  private:
    std::vector<ScriptValue> slots_;
};

const ScriptValue GlobalObject{};

// Texts cost their length: a line that moves a long text does the work of many lines.
void charge(RunBudget& budget, const ScriptValue& slot) {
    if (slot.value.isString()) budget.spendText(slot.value.stringValue().size());
}

// Names are texts as the compiler writes them; a stored line may carry any value in their place.
std::u16string_view nameOf(const ScriptToken& token, std::u16string& converted) {
    if (token.value.isString()) return token.value.stringValue();
    converted = token.value.toText();
    return converted;
}

void evaluateName(EvaluationStack& stack, std::u16string_view name, bool assign, const Variant& value,
                  MemberInvoker& members) {
    if (stack.top() >= 0 && stack.at(stack.top()).isObject()) {
        ScriptValue& object = stack.at(stack.top());
        object = members.invokeMember(name, object, {}, assign, value);
    } else {
        stack.push(members.invokeMember(name, GlobalObject, {}, assign, value));
    }
}

void evaluateCall(EvaluationStack& stack, std::u16string_view name, bool assign, const Variant& value,
                  MemberInvoker& members) {
    // The arguments begin above the nearest call marker below the top. A marker on the top is the call's own:
    // the call has no arguments (searching below it would hand the call an enclosing call's slots).
    std::ptrdiff_t first = stack.top() + 1;
    if (stack.top() < 0 || stack.at(stack.top()).kind != ScriptValueKind::callMarker) {
        first = stack.top();
        while (first >= 1 && stack.at(first - 1).kind != ScriptValueKind::callMarker) --first;
        if (first < 1) raise(err::Custom, u"Missing parameter.");
    }
    std::vector<ScriptValue> arguments = stack.takeFrom(first);
    const bool onObject = first >= 2 && stack.at(first - 2).isObject();
    const std::ptrdiff_t resultSlot = onObject ? first - 2 : first - 1;
    ScriptValue result =
        members.invokeMember(name, onObject ? stack.at(resultSlot) : GlobalObject, std::move(arguments), assign, value);
    stack.cutAbove(resultSlot);
    stack.at(resultSlot) = std::move(result);
}

// The slot an operator's result takes becomes a plain value.
void setPlain(ScriptValue& slot, Variant value) {
    slot.kind = ScriptValueKind::value;
    slot.value = std::move(value);
    slot.owner = Variant();
}

void applyTopOperator(EvaluationStack& stack) {
    const std::ptrdiff_t top = stack.top();
    const char16_t op = operatorCode(stack.at(top - 1).value);
    if (op == u'N') {
        Variant result = applyOperator(op, Variant(), stack.at(top).value);
        stack.cutAbove(top - 1);
        setPlain(stack.at(top - 1), std::move(result));
    } else {
        Variant result = applyOperator(op, stack.at(top - 2).value, stack.at(top).value);
        stack.cutAbove(top - 2);
        setPlain(stack.at(top - 2), std::move(result));
    }
}

}  // namespace

ScriptValue evaluateLine(const CompiledLine& line, LineMode mode, const Variant& value, MemberInvoker& members,
                         RunBudget& budget) {
    const std::vector<ScriptToken>& tokens = line.tokens;
    std::size_t index = 0;
    if (mode == LineMode::target) {
        while (index < tokens.size() && tokens[index].type != ScriptTokenType::SetSeparator) ++index;
        index = index < tokens.size() ? index + 1 : tokens.size();
    }
    EvaluationStack stack(tokens.size() - index);
    std::u16string converted;
    for (; index < tokens.size(); ++index) {
        const ScriptToken& token = tokens[index];
        const bool assign = mode == LineMode::target && index + 1 == tokens.size();
        switch (token.type) {
            case ScriptTokenType::Number:
            case ScriptTokenType::String:
            case ScriptTokenType::Operator:
                stack.pushPlain(token.value);
                charge(budget, stack.at(stack.top()));
                break;
            case ScriptTokenType::Name:
                evaluateName(stack, nameOf(token, converted), assign, value, members);
                charge(budget, stack.at(stack.top()));
                break;
            case ScriptTokenType::Negate: {
                Variant& operand = stack.at(stack.top()).value;
                operand = negate(operand);
                break;
            }
            case ScriptTokenType::CallOpen:
                stack.push(ScriptValueKind::callMarker);
                break;
            case ScriptTokenType::ArgumentSeparator:
                stack.push(ScriptValueKind::argumentSeparator);
                break;
            case ScriptTokenType::CallClose:
                evaluateCall(stack, nameOf(token, converted), assign, value, members);
                charge(budget, stack.at(stack.top()));
                break;
            case ScriptTokenType::Apply:
                applyTopOperator(stack);
                charge(budget, stack.at(stack.top()));
                break;
            case ScriptTokenType::SetSeparator:
                return stack.takeTop();
        }
    }
    return stack.takeTop();
}

}  // namespace yeb
