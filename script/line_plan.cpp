#include "script/line_plan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "base/error.h"
#include "base/variant_ops.h"

namespace yeb {
namespace {

// What the token walk's stack holds at one depth while a line is decoded: a value, or the operator code of
// an Operator token that waits for its Apply.
using Shape = char16_t;
constexpr Shape Value = 0;
// The token walk's stack holds the operator slots too: a plain line of MaxPlainDepth values needs at most
// about twice as many.
constexpr std::size_t MaxShape = 2 * MaxPlainDepth + 2;

// A step of kind on token; an operator's function on two numbers is found here, once.
LineStep makeStep(LineStep::Kind kind, char16_t op, std::size_t token) {
    return {kind, op, static_cast<std::uint32_t>(token), isOperator(op) ? numberOperation(op) : nullptr};
}

// An operator with a Double constant on its right. A sum, difference or product of a Long, an Integer, a
// Byte, a Single or a Double with a Double is a Double (each operand widened as it is), so it is worked out
// at once rather than through the general search for the result's type, which costs more than the rest of a
// line's step. Any other operand, and an overflow (which General raises), goes to General.
template <char16_t Op, NumberOperation General>
Variant withDoubleRight(const Variant& left, const Variant& right) {
    if (right.type() != VarType::Double) return General(left, right);
    double a = 0;
    switch (left.type()) {
        case VarType::Long:
            a = left.toLong();
            break;
        case VarType::Double:
        case VarType::Integer:
        case VarType::Byte:
        case VarType::Single:
            a = left.toDouble();
            break;
        default:
            return General(left, right);
    }
    const double b = right.toDouble();
    const double result = Op == u'+' ? a + b : Op == u'-' ? a - b : a * b;
    if (!std::isfinite(result)) return General(left, right);
    return Variant::fromDouble(result);
}

// An applyConstant step: an operator with the constant token on its right, its function on two numbers
// chosen for the constant's type.
LineStep constantStep(char16_t op, std::size_t token, const Variant& constant) {
    LineStep made = makeStep(LineStep::Kind::applyConstant, op, token);
    if (constant.type() == VarType::Double) {
        if (op == u'+') made.onNumbers = withDoubleRight<u'+', add>;
        if (op == u'-') made.onNumbers = withDoubleRight<u'-', subtract>;
        if (op == u'*') made.onNumbers = withDoubleRight<u'*', multiply>;
    }
    return made;
}

// Whether a name token is a variable of the run; its slot is looked up the first time only.
bool isRunVariable(VariableSlot& slot, const ScriptToken& token, MemberInvoker& members) {
    if (slot.list == VariableSlot::Unresolved) slot = members.findVariable(token.value.stringValue());
    return slot.found();
}

// The operator an Apply meets on the walk's stack, by shape, with its operator slot and operands taken off:
// one operand for Not, two for the rest. Value when the walk would fault there or read the shape otherwise.
Shape takeApply(const Shape* shape, std::size_t& depth) {
    if (depth < 2 || shape[depth - 1] != Value || shape[depth - 2] == Value) return Value;
    const Shape op = shape[depth - 2];
    if (op != u'N' && (depth < 3 || shape[depth - 3] != Value)) return Value;
    depth -= op == u'N' ? 2 : 3;
    return op;
}

// Plain values on the machine stack, at most MaxPlainDepth; the plan's decoding has proved every push and
// pop of its steps in bounds.
class PlainStack {
  public:
    PlainStack() = default;
    PlainStack(const PlainStack&) = delete;
    PlainStack& operator=(const PlainStack&) = delete;
    ~PlainStack() { std::destroy_n(values(), size_); }

    Variant& push(const Variant& value) {
        Variant* slot = new (values() + size_) Variant(value);
        ++size_;
        return *slot;
    }
    // Pushes what make returns, made in place.
    template <class Make>
    Variant& pushMade(Make&& make) {
        Variant* slot = new (values() + size_) Variant(make());
        ++size_;
        return *slot;
    }
    Variant& top() { return values()[size_ - 1]; }
    Variant& below() { return values()[size_ - 2]; }
    void pop() { std::destroy_at(values() + --size_); }

  private:
    Variant* values() { return std::launder(reinterpret_cast<Variant*>(storage_)); }

    alignas(Variant) std::byte storage_[MaxPlainDepth * sizeof(Variant)];
    std::size_t size_ = 0;
};

void charge(RunBudget& budget, const Variant& value) {
    if (value.isString()) budget.spendText(value.stringValue().size());
}

// applyOperator with the step's operator found already.
Variant apply(const LineStep& step, const Variant& left, const Variant& right) {
    if (isPlainNumber(right.type()) && isPlainNumber(left.type())) return step.onNumbers(left, right);
    return applyOperator(step.op, left, right);
}

Variant readStep(const LineStep& step, const ScriptToken* tokens, const VariableSlot* slots, MemberInvoker& members) {
    if (step.kind == LineStep::Kind::constant) return tokens[step.token].value;
    return members.readVariable(slots[step.token]);
}

// The commonest single value, an operand and one operator with a constant on its right (n + 1, n < 10):
// its result is made where the caller takes it rather than moved over the operand.
Variant runOperandWithConstant(const ScriptToken* tokens, const LineStep* steps, const VariableSlot* slots,
                               MemberInvoker& members, RunBudget& budget) {
    const Variant operand = readStep(steps[0], tokens, slots, members);
    charge(budget, operand);
    const LineStep& step = steps[1];
    const Variant& right = tokens[step.token].value;
    charge(budget, right);
    Variant result = isPlainNumber(right.type()) && isPlainNumber(operand.type())
                         ? step.onNumbers(operand, right)
                         : applyOperator(step.op, operand, right);
    charge(budget, result);
    return result;
}

}  // namespace

// A plain value part that never holds more than one value: one operand, then operators with constants on
// their right, Not and negation. It needs no stack.
Variant runSingleValue(const CompiledLine& line, const LineStep* steps, const LinePlan& plan, MemberInvoker& members,
                       RunBudget& budget) {
    const ScriptToken* const tokens = line.tokens.data();
    const VariableSlot* const slots = plan.slots;
    if (plan.stepCount == 2 && steps[1].kind == LineStep::Kind::applyConstant) {
        return runOperandWithConstant(tokens, steps, slots, members, budget);
    }
    const LineStep* step = steps;
    const LineStep* const end = steps + plan.stepCount;
    Variant value = readStep(*step, tokens, slots, members);
    charge(budget, value);
    for (++step; step != end; ++step) {
        switch (step->kind) {
            case LineStep::Kind::negate:
                value = negate(value);
                break;
            case LineStep::Kind::applyConstant: {
                const Variant& right = tokens[step->token].value;
                charge(budget, right);
                // apply, written out: this is the hot path of most loops.
                value = isPlainNumber(right.type()) && isPlainNumber(value.type())
                            ? step->onNumbers(value, right)
                            : applyOperator(step->op, value, right);
                charge(budget, value);
                break;
            }
            default:  // apply: Not, the one operator with no left operand
                value = applyOperator(step->op, Variant(), value);
                charge(budget, value);
                break;
        }
    }
    return value;
}

namespace {

// The way of one part of a plan (its value or its target), from that part's fields.
LinePlan::Way wayOf(bool plain, LinePlan::Objects objects, bool objectPart, bool singleObject) {
    using Way = LinePlan::Way;
    if (plain) return Way::plain;
    if (objects != LinePlan::Objects::none) return Way::meet;
    if (objectPart) return singleObject ? Way::singleObject : Way::objects;
    return Way::walk;
}

// The ways of a plan's parts, from its fields.
void settleWays(LinePlan& plan) {
    plan.valueWay = wayOf(plan.plainValue, plan.valueObjects, plan.objectValue, plan.singleObjectValue);
    plan.targetWay = wayOf(plan.plainTarget >= 0, plan.targetObjects, plan.objectTarget, plan.singleObjectTarget);
}

}  // namespace

// A line is plain when the token walk would keep only plain values on its stack: every name a variable of
// the run, no call, every Apply meeting an operator slot over one or two values. Anything else (objects,
// calls, malformed shapes the walk faults on or reads oddly) keeps the token walk, which knows every case.
const LinePlan& RunSlots::decode(std::size_t line, MemberInvoker& members) {
    if (line >= lines_.size()) raise(err::Subscript);
    if (plans_.empty()) plans_.resize(lines_.size());
    LinePlan& plan = plans_[line];
    plan = LinePlan{.decoded = true};
    const std::vector<ScriptToken>& tokens = lines_[line].tokens;
    if (tokens.size() > UINT32_MAX) return plan;

    auto plainVariable = [&](std::size_t token) {
        if (tokens[token].type != ScriptTokenType::Name || !tokens[token].value.isString()) return false;
        return isRunVariable(forLine(line)[token], tokens[token], members);
    };

    std::size_t separator = 0;
    while (separator < tokens.size() && tokens[separator].type != ScriptTokenType::SetSeparator) ++separator;
    if (separator + 2 == tokens.size() && plainVariable(separator + 1)) {
        plan.plainTarget = static_cast<std::int32_t>(separator + 1);
    }

    const std::size_t firstStep = steps_.size();
    Shape shape[MaxShape];
    std::size_t depth = 0;
    std::size_t values = 0;
    bool constantOnTop = false;  // the last step pushed a constant that is still the top value
    auto step = [&](LineStep::Kind kind, char16_t op, std::size_t token) {
        steps_.push_back(makeStep(kind, op, token));
        constantOnTop = kind == LineStep::Kind::constant;
    };
    auto pushValue = [&] {
        shape[depth++] = Value;
        ++values;
    };
    auto plain = [&] {
        for (std::size_t t = 0; t < separator; ++t) {
            if (depth == MaxShape) return false;
            const ScriptToken& token = tokens[t];
            switch (token.type) {
                case ScriptTokenType::Number:
                case ScriptTokenType::String:
                    step(LineStep::Kind::constant, 0, t);
                    pushValue();
                    break;
                case ScriptTokenType::Name:
                    if (!plainVariable(t)) return false;
                    step(LineStep::Kind::variable, 0, t);
                    pushValue();
                    break;
                case ScriptTokenType::Operator: {
                    const char16_t op = operatorCode(token.value);
                    if (!isOperator(op)) return false;
                    shape[depth++] = op;
                    constantOnTop = false;
                    break;
                }
                case ScriptTokenType::Negate:
                    if (depth == 0 || shape[depth - 1] != Value) return false;
                    step(LineStep::Kind::negate, 0, t);
                    break;
                case ScriptTokenType::Apply: {
                    const char16_t op = takeApply(shape, depth);
                    if (op == Value) return false;
                    if (op != u'N') --values;
                    if (op != u'N' && constantOnTop) {
                        const std::size_t constant = steps_.back().token;
                        steps_.pop_back();
                        steps_.push_back(constantStep(op, constant, tokens[constant].value));
                        constantOnTop = false;
                    } else {
                        step(LineStep::Kind::apply, op, t);
                    }
                    --values;
                    pushValue();
                    break;
                }
                default:
                    return false;
            }
            if (values > MaxPlainDepth) return false;
        }
        return depth > 0 && shape[depth - 1] == Value;
    };
    if (plain()) {
        plan.plainValue = true;
        // Past the first step, a step that pushes makes a second value.
        plan.singleValue = std::none_of(
            steps_.begin() + static_cast<std::ptrdiff_t>(firstStep) + 1, steps_.end(), [](const LineStep& each) {
                return each.kind == LineStep::Kind::constant || each.kind == LineStep::Kind::variable;
            });
        plan.firstStep = static_cast<std::uint32_t>(firstStep);
        plan.stepCount = static_cast<std::uint32_t>(steps_.size() - firstStep);
    } else {
        steps_.resize(firstStep);
    }
    plan.separator = static_cast<std::uint32_t>(separator);
    // A part with objects is decoded when the run meets it a second time: a run that makes a line's calls once
    // would spend more on decoding them than it saves.
    plan.valueObjects = !plan.plainValue && separator > 0 ? LinePlan::Objects::unmet : LinePlan::Objects::none;
    plan.targetObjects =
        plan.plainTarget < 0 && separator + 1 < tokens.size() ? LinePlan::Objects::unmet : LinePlan::Objects::none;
    // Every line's slots are made at once, so the pointer holds for the run.
    if (plan.plainValue || plan.plainTarget >= 0) plan.slots = forLine(line);
    settleWays(plan);
    return plan;
}

const LinePlan& RunSlots::meetObjects(std::size_t line, LineMode mode, MemberInvoker& members) {
    LinePlan& plan = plans_[line];
    LinePlan::Objects& objects = mode == LineMode::value ? plan.valueObjects : plan.targetObjects;
    if (objects == LinePlan::Objects::unmet) {
        objects = LinePlan::Objects::metOnce;
        settleWays(plan);
        return plan;
    }
    objects = LinePlan::Objects::none;
    const std::size_t first = steps_.size();
    const std::size_t separator = plan.separator;
    const std::size_t count = lines_[line].tokens.size();
    if (mode == LineMode::value) {
        if (decodeObjects(line, 0, separator, separator, members, plan.singleObjectValue)) {
            plan.objectValue = true;
            plan.firstStep = static_cast<std::uint32_t>(first);
            plan.stepCount = static_cast<std::uint32_t>(steps_.size() - first);
        }
    } else if (decodeObjects(line, separator + 1, count, count - 1, members, plan.singleObjectTarget)) {
        plan.objectTarget = true;
        plan.targetStep = static_cast<std::uint32_t>(first);
        plan.targetCount = static_cast<std::uint32_t>(steps_.size() - first);
    }
    // Every line's slots are made at once, so the pointer holds for the run.
    if (plan.objectValue || plan.objectTarget) plan.slots = forLine(line);
    settleWays(plan);
    return plan;
}

// A part with objects that never holds more than one value (see LinePlan::singleObjectValue): one operand,
// then members, negations and operators with constants on their right, each operator with its constant one
// applyConstant step. Between two such steps the walk's stack holds that one value alone.
bool RunSlots::collapseSingle(const std::vector<ScriptToken>& tokens, std::size_t firstStep) {
    const std::size_t count = steps_.size() - firstStep;
    if (count == 0) return false;
    const LineStep& first = steps_[firstStep];
    const bool operand =
        first.kind == LineStep::Kind::call || first.kind == LineStep::Kind::variable ||
        (first.kind == LineStep::Kind::constant && tokens[first.token].type != ScriptTokenType::Operator);
    if (!operand) return false;
    // Checked whole first, then collapsed in place: a part that is not single keeps its steps.
    for (std::size_t i = firstStep + 1; i < steps_.size(); ++i) {
        const LineStep& step = steps_[i];
        if (step.kind == LineStep::Kind::member || step.kind == LineStep::Kind::negate) continue;
        if (i + 2 >= steps_.size() || step.kind != LineStep::Kind::constant ||
            tokens[step.token].type != ScriptTokenType::Operator) {
            return false;
        }
        const LineStep& constant = steps_[i + 1];
        const LineStep& apply = steps_[i + 2];
        if (constant.kind != LineStep::Kind::constant || tokens[constant.token].type == ScriptTokenType::Operator ||
            apply.kind != LineStep::Kind::apply || apply.op == u'N') {
            return false;
        }
        i += 2;
    }
    std::size_t kept = firstStep + 1;
    for (std::size_t i = firstStep + 1; i < steps_.size(); ++i) {
        const LineStep step = steps_[i];
        if (step.kind == LineStep::Kind::member || step.kind == LineStep::Kind::negate) {
            steps_[kept++] = step;
            continue;
        }
        const LineStep& apply = steps_[i + 2];
        const std::uint32_t constant = steps_[i + 1].token;
        steps_[kept++] = constantStep(apply.op, constant, tokens[constant].value);
        i += 2;
    }
    steps_.resize(kept);
    return true;
}

// The walk's stack is followed by shape as for a plain line, with two more things a line may hold: a global
// call whose arguments are all constants, taken whole (a call below which the walk may find an object would be
// a call on that object: it keeps the walk), and a name on a value, which the walk makes a member when the
// value is an object. Only the names read as plain variables are looked up; any other global name keeps the
// walk, as does every shape the walk would fault on.
bool RunSlots::decodeObjects(std::size_t line, std::size_t begin, std::size_t end, std::size_t assigning,
                             MemberInvoker& members, bool& single) {
    const std::vector<ScriptToken>& tokens = lines_[line].tokens;
    const std::size_t firstStep = steps_.size();
    const std::size_t firstArgument = arguments_.size();
    // A part makes a step per token at most: one allocation, not one per growth.
    steps_.reserve(firstStep + (end - begin));
    // The walk's stack by shape, as for a plain line; a deeper part keeps the walk.
    Shape shape[MaxShape];
    std::size_t depth = 0;
    bool objects = false;
    auto top = [&] { return depth == 0 ? Shape{1} : shape[depth - 1]; };
    auto push = [&](Shape each) {
        if (depth == MaxShape) return false;
        shape[depth++] = each;
        return true;
    };
    auto step = [&](LineStep::Kind kind, char16_t op, std::size_t token) {
        steps_.push_back(makeStep(kind, op, token));
    };
    auto decoded = [&] {
        for (std::size_t t = begin; t < end; ++t) {
            const ScriptToken& token = tokens[t];
            const bool assign = t == assigning;
            switch (token.type) {
                case ScriptTokenType::Number:
                case ScriptTokenType::String:
                    step(LineStep::Kind::constant, 0, t);
                    if (!push(Value)) return false;
                    break;
                case ScriptTokenType::Name: {
                    if (!token.value.isString()) return false;
                    if (top() == Value) {
                        step(LineStep::Kind::member, assign ? 1 : 0, t);
                        objects = true;
                        break;
                    }
                    if (assign) return false;
                    if (!isRunVariable(forLine(line)[t], token, members)) return false;
                    step(LineStep::Kind::variable, 0, t);
                    if (!push(Value)) return false;
                    break;
                }
                case ScriptTokenType::Operator: {
                    const char16_t op = operatorCode(token.value);
                    if (!isOperator(op)) return false;
                    step(LineStep::Kind::constant, 0, t);
                    if (!push(op)) return false;
                    break;
                }
                case ScriptTokenType::Negate:
                    if (top() != Value) return false;
                    step(LineStep::Kind::negate, 0, t);
                    break;
                case ScriptTokenType::Apply: {
                    const char16_t op = takeApply(shape, depth);
                    if (op == Value) return false;
                    step(LineStep::Kind::apply, op, t);
                    if (!push(Value)) return false;
                    break;
                }
                case ScriptTokenType::CallOpen: {
                    if (top() == Value) return false;
                    std::size_t close = t + 1;
                    while (close < end && (tokens[close].type == ScriptTokenType::Number ||
                                           tokens[close].type == ScriptTokenType::String ||
                                           tokens[close].type == ScriptTokenType::ArgumentSeparator)) {
                        ++close;
                    }
                    if (close == end || tokens[close].type != ScriptTokenType::CallClose ||
                        !tokens[close].value.isString()) {
                        return false;
                    }
                    const std::size_t first = arguments_.size();
                    for (std::size_t a = t + 1; a < close; ++a) {
                        arguments_.push_back(tokens[a].type == ScriptTokenType::ArgumentSeparator
                                                 ? ScriptValue{ScriptValueKind::argumentSeparator, {}, {}}
                                                 : ScriptValue::plain(tokens[a].value));
                    }
                    step(LineStep::Kind::call, close == assigning ? 1 : 0, close);
                    steps_.back().arguments = static_cast<std::uint32_t>(first);
                    steps_.back().argumentCount = static_cast<std::uint32_t>(close - t - 1);
                    steps_.back().global = members.findGlobal(tokens[close].value.stringValue());
                    if (steps_.back().global != nullptr && close != assigning) {
                        std::unique_ptr<PreparedCall> prepared = members.prepareGlobal(
                            steps_.back().global, std::span<const ScriptValue>(arguments_).subspan(first));
                        if (prepared != nullptr) {
                            prepared_.push_back(std::move(prepared));
                            steps_.back().prepared = prepared_.back().get();
                        }
                    }
                    for (std::size_t a = first; a < arguments_.size(); ++a) {
                        if (!arguments_[a].value.isString()) continue;
                        steps_.back().textArguments = true;
                        steps_.back().argumentText += arguments_[a].value.stringValue().size();
                    }
                    if (!push(Value)) return false;
                    objects = true;
                    t = close;
                    break;
                }
                default:
                    return false;
            }
        }
        return depth > 0 && shape[depth - 1] == Value;
    };
    if (decoded() && objects && arguments_.size() <= UINT32_MAX) {
        single = collapseSingle(tokens, firstStep);
        // The kinds that read what the invoker found or prepared, once the shape is settled.
        const bool findsMembers = members.findsMembers();
        for (std::size_t i = firstStep; i < steps_.size(); ++i) {
            LineStep& made = steps_[i];
            if (made.kind == LineStep::Kind::call && made.prepared != nullptr) made.kind = LineStep::Kind::preparedCall;
            if (made.kind == LineStep::Kind::member && findsMembers) made.kind = LineStep::Kind::foundMember;
        }
        return true;
    }
    steps_.resize(firstStep);
    arguments_.resize(firstArgument);
    return false;
}

Variant runStackedValue(const CompiledLine& line, const LineStep* steps, const LinePlan& plan, MemberInvoker& members,
                        RunBudget& budget) {
    const ScriptToken* const tokens = line.tokens.data();
    const VariableSlot* const slots = plan.slots;
    PlainStack stack;
    for (const LineStep* step = steps; step != steps + plan.stepCount; ++step) {
        switch (step->kind) {
            case LineStep::Kind::constant:
                charge(budget, stack.push(tokens[step->token].value));
                break;
            case LineStep::Kind::variable:
                charge(budget, stack.pushMade([&] { return members.readVariable(slots[step->token]); }));
                break;
            case LineStep::Kind::negate:
                stack.top() = negate(stack.top());
                break;
            case LineStep::Kind::apply:
                if (step->op == u'N') {
                    stack.top() = applyOperator(step->op, Variant(), stack.top());
                } else {
                    stack.below() = apply(*step, stack.below(), stack.top());
                    stack.pop();
                }
                charge(budget, stack.top());
                break;
            case LineStep::Kind::applyConstant: {
                const Variant& right = tokens[step->token].value;
                charge(budget, right);
                stack.top() = apply(*step, stack.top(), right);
                charge(budget, stack.top());
                break;
            }
            case LineStep::Kind::member:
            case LineStep::Kind::call:
            case LineStep::Kind::foundMember:
            case LineStep::Kind::preparedCall:
                break;  // steps of a part with objects only, never of a plain one
        }
    }
    return std::move(stack.top());
}

void assignRefused(std::u16string_view name, MemberInvoker& members, RunBudget& budget, const Variant& value,
                   ScriptValue* result) {
    ScriptValue assigned = members.invokeMember(name, ScriptValue{}, {}, true, value);
    charge(budget, assigned.value);
    if (result != nullptr) *result = std::move(assigned);
}

}  // namespace yeb
