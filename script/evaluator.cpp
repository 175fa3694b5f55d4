#include "script/evaluator.h"

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>

#include "base/error.h"
#include "base/variant_ops.h"
#include "script/line_plan.h"

namespace yeb {
namespace {

// The evaluation stack. A line never holds more slots than it has tokens (each token pushes one at most), so
// the stack is sized once: on the machine stack for common lines, on the heap only for long ones. A line that
// reaches below its bottom (a malformed or hostile line) is a subscript fault, never a read outside the stack.
class EvaluationStack {
  public:
    explicit EvaluationStack(std::size_t capacity) : capacity_(capacity) {
        if (capacity > InlineSlots) {
            spilled_ = std::allocator<ScriptValue>().allocate(capacity);
            slots_ = spilled_;
        } else {
            slots_ = std::launder(reinterpret_cast<ScriptValue*>(inline_));
        }
    }
    EvaluationStack(const EvaluationStack&) = delete;
    EvaluationStack& operator=(const EvaluationStack&) = delete;
    ~EvaluationStack() {
        std::destroy_n(slots_, size_);
        if (spilled_ != nullptr) std::allocator<ScriptValue>().deallocate(spilled_, capacity_);
    }

    std::ptrdiff_t top() const { return static_cast<std::ptrdiff_t>(size_) - 1; }
    // The top slot of a stack that holds one.
    ScriptValue& last() { return slots_[size_ - 1]; }
    ScriptValue& at(std::ptrdiff_t index) {
        if (index < 0 || index > top()) raise(err::Subscript);
        return slots_[static_cast<std::size_t>(index)];
    }
    // Pushes what make returns, made in place. A line never fills its stack (see the constructor), so the
    // check before make cannot skip a member call the walk would have made.
    template <class Make>
    void pushMade(Make&& make) {
        if (size_ == capacity_) raise(err::Subscript);
        new (slots_ + size_) ScriptValue(make());
        ++size_;
    }
    void push(ScriptValueKind kind) { emplace(kind); }
    // The value is made over the slot's Empty one, which holds nothing to release.
    void pushPlain(const Variant& value) { new (&emplace(ScriptValueKind::value).value) Variant(value); }
    void pushPlain(Variant&& value) { new (&emplace(ScriptValueKind::value).value) Variant(std::move(value)); }
    // Drops every slot above index.
    void cutAbove(std::ptrdiff_t index) {
        const std::size_t kept = static_cast<std::size_t>(index + 1);
        if (kept < size_) {
            std::destroy(slots_ + kept, slots_ + size_);
            size_ = kept;
        }
    }
    // The slots from index to the top, left in place.
    std::span<const ScriptValue> from(std::ptrdiff_t index) const {
        return {slots_ + index, size_ - static_cast<std::size_t>(index)};
    }
    ScriptValue takeTop() {
        ScriptValue result = std::move(at(top()));
        cutAbove(top() - 1);
        return result;
    }

  private:
    static constexpr std::size_t InlineSlots = 16;

    // A slot of kind holding two Empty values, for the caller to fill. Made field by field: a braced
    // ScriptValue compiles to clearing all of it first, which costs more than the rest of a step.
    ScriptValue& emplace(ScriptValueKind kind) {
        if (size_ == capacity_) raise(err::Subscript);
        ScriptValue* const made = new (slots_ + size_) ScriptValue;
        made->kind = kind;
        ++size_;
        return *made;
    }

    alignas(ScriptValue) std::byte inline_[InlineSlots * sizeof(ScriptValue)];
    ScriptValue* slots_ = nullptr;
    ScriptValue* spilled_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

const ScriptValue GlobalObject{};

// A plain value, made field by field (see EvaluationStack::emplace).
ScriptValue plainValue(Variant&& value) {
    ScriptValue made;
    made.value = std::move(value);
    return made;
}
ScriptValue plainValue(const Variant& value) {
    ScriptValue made;
    new (&made.value) Variant(value);  // over an Empty value, which holds nothing to release
    return made;
}

// Texts cost their length: a line that moves a long text does the work of many lines.
void charge(RunBudget& budget, const ScriptValue& slot) {
    if (slot.value.isString()) budget.spendText(slot.value.stringValue().size());
}

// Names are texts as the compiler writes them; a stored line may carry any value in their place.
std::u16string_view nameOf(const ScriptToken& token, std::optional<std::u16string>& converted) {
    if (token.value.isString()) return token.value.stringValue();
    return converted.emplace(token.value.toText());
}

// A line's slots as the evaluator meets them: made for the run on the first global name.
struct LineSlots {
    RunSlots* run;
    std::size_t line;
    VariableSlot* slots = nullptr;

    VariableSlot* get() {
        if (slots == nullptr && run != nullptr) slots = run->forLine(line);
        return slots;
    }
};

void evaluateName(EvaluationStack& stack, std::u16string_view name, bool assign, const Variant& value,
                  MemberInvoker& members, VariableSlot* slot) {
    if (stack.top() >= 0 && stack.at(stack.top()).isObject()) {
        ScriptValue& object = stack.at(stack.top());
        object = members.invokeMember(name, object, {}, assign, value);
        return;
    }
    if (slot != nullptr) {
        if (slot->list == VariableSlot::Unresolved) *slot = members.findVariable(name);
        if (slot->found()) {
            if (!assign) {
                stack.pushPlain(members.readVariable(*slot));
                return;
            }
            if (members.assignVariable(*slot, name, value)) {
                stack.push(ScriptValueKind::value);
                return;
            }
        }
    }
    stack.pushMade([&] { return members.invokeMember(name, GlobalObject, {}, assign, value); });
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
    const bool onObject = first >= 2 && stack.at(first - 2).isObject();
    const std::ptrdiff_t resultSlot = onObject ? first - 2 : first - 1;
    ScriptValue result =
        members.invokeMember(name, onObject ? stack.at(resultSlot) : GlobalObject, stack.from(first), assign, value);
    stack.cutAbove(resultSlot);
    stack.at(resultSlot) = std::move(result);
}

// The slot an operator's result takes becomes a plain value.
void setPlain(ScriptValue& slot, Variant&& value) {
    slot.kind = ScriptValueKind::value;
    slot.value = std::move(value);
    if (!slot.owner.isEmpty()) slot.owner = Variant();
}

void applyTopOperator(EvaluationStack& stack) {
    const std::ptrdiff_t top = stack.top();
    const char16_t op = operatorCode(stack.at(top - 1).value);
    if (op == u'N') {
        Variant result = applyOperator(op, Variant(), stack.at(top).value);
        stack.cutAbove(top - 1);
        setPlain(stack.last(), std::move(result));
    } else {
        Variant result = applyOperator(op, stack.at(top - 2).value, stack.at(top).value);
        stack.cutAbove(top - 2);
        setPlain(stack.last(), std::move(result));
    }
}

}  // namespace

VariableSlot MemberInvoker::findVariable(std::u16string_view) {
    return {VariableSlot::NotAVariable, 0};
}

Variant MemberInvoker::readVariable(VariableSlot) {
    raise(err::Subscript);
}

bool MemberInvoker::assignVariable(VariableSlot, std::u16string_view, const Variant&) {
    return false;
}

const void* MemberInvoker::findGlobal(std::u16string_view) {
    return nullptr;
}

ScriptValue MemberInvoker::invokeGlobal(const void*, std::u16string_view name, std::span<const ScriptValue> arguments,
                                        bool assign, const Variant& value) {
    return invokeMember(name, GlobalObject, arguments, assign, value);
}

std::unique_ptr<PreparedCall> MemberInvoker::prepareGlobal(const void*, std::span<const ScriptValue>) {
    return nullptr;
}

ScriptValue MemberInvoker::readPrepared(const PreparedCall&) {
    raise(err::Subscript);
}

const void* MemberInvoker::findMember(ScriptValueKind, std::u16string_view) {
    return nullptr;
}

bool MemberInvoker::findsMembers() const {
    return false;
}

ScriptValue MemberInvoker::invokeFoundMember(const void*, std::u16string_view name, const ScriptValue& object,
                                             bool assign, const Variant& value) {
    return invokeMember(name, object, {}, assign, value);
}

VariableSlot* RunSlots::make(std::size_t line) {
    if (lineStart_.empty()) {
        lineStart_.reserve(lines_.size() + 1);
        std::size_t tokens = 0;
        for (const CompiledLine& each : lines_) {
            lineStart_.push_back(tokens);
            tokens += each.tokens.size();
        }
        lineStart_.push_back(tokens);
        slots_.resize(tokens);
    }
    if (line >= lines_.size()) raise(err::Subscript);
    return slots_.data() + lineStart_[line];
}

namespace {

// The token walk from token to end over the stack as it stands: a whole part, or the rest of a decoded one.
ScriptValue walk(EvaluationStack& stack, const CompiledLine& line, const ScriptToken* token,
                 const ScriptToken* assigning, const Variant& value, MemberInvoker& members, RunBudget& budget,
                 LineSlots& lineSlots) {
    const ScriptToken* const first = line.tokens.data();
    const ScriptToken* const end = first + line.tokens.size();
    std::optional<std::u16string> converted;
    for (; token != end; ++token) {
        const bool assign = token == assigning;
        switch (token->type) {
            case ScriptTokenType::Number:
            case ScriptTokenType::String:
            case ScriptTokenType::Operator:
                stack.pushPlain(token->value);
                charge(budget, stack.last());
                break;
            case ScriptTokenType::Name: {
                VariableSlot* slot = lineSlots.get();
                evaluateName(stack, nameOf(*token, converted), assign, value, members,
                             slot != nullptr ? slot + (token - first) : nullptr);
                charge(budget, stack.last());
                break;
            }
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
                evaluateCall(stack, nameOf(*token, converted), assign, value, members);
                charge(budget, stack.last());
                break;
            case ScriptTokenType::Apply:
                applyTopOperator(stack);
                charge(budget, stack.last());
                break;
            case ScriptTokenType::SetSeparator:
                return stack.takeTop();
        }
    }
    return stack.takeTop();
}

// The one value of a part that never holds more than one (see runSingleObject), in one of two slots: a
// member's result is made in place in the slot its object is not in, as the call reads the object while it
// makes the result, so that no step moves a whole value from a temporary.
class SingleValue {
  public:
    SingleValue() = default;
    SingleValue(const SingleValue&) = delete;
    SingleValue& operator=(const SingleValue&) = delete;
    ~SingleValue() {
        if (top_ != nullptr) std::destroy_at(top_);
    }

    // Only once a value is made.
    ScriptValue& get() { return *top_; }
    // Makes the first value with make.
    template <class Make>
    void start(Make&& make) {
        top_ = new (slots_[0]) ScriptValue(make());
    }
    // Makes the next value with make, in the free slot, then drops the value before it.
    template <class Make>
    void replace(Make&& make) {
        ScriptValue* const made = new (top_ == first() ? slots_[1] : slots_[0]) ScriptValue(make());
        std::destroy_at(top_);
        top_ = made;
    }

  private:
    ScriptValue* first() { return std::launder(reinterpret_cast<ScriptValue*>(slots_[0])); }

    alignas(ScriptValue) std::byte slots_[2][sizeof(ScriptValue)];
    ScriptValue* top_ = nullptr;
};

// What the invoker finds for a member step's name on objects of kind, kept on the step.
[[gnu::noinline]] void findMember(const LineStep& step, std::u16string_view name, ScriptValueKind kind,
                                  MemberInvoker& members) {
    step.member = members.findMember(kind, name);
    step.memberKind = kind;
}

// A foundMember step's call on an object, through what the invoker found for the name on objects of its kind.
// Inline: the step of every member read, where a call of its own costs as much as the rest of the step.
[[gnu::always_inline]] inline ScriptValue callMember(const LineStep& step, const ScriptToken* tokens,
                                                     const ScriptValue& object, const Variant& value,
                                                     MemberInvoker& members) {
    const std::u16string_view name = tokens[step.token].value.stringValue();
    if (object.kind != step.memberKind) findMember(step, name, object.kind, members);
    if (step.member != nullptr) return members.invokeFoundMember(step.member, name, object, step.op != 0, value);
    return members.invokeMember(name, object, {}, step.op != 0, value);
}

// The first step of a single-value part: its operand.
[[gnu::always_inline]] inline ScriptValue singleOperand(const ScriptToken* tokens, const LineStep& step,
                                                        const Variant& value, MemberInvoker& members, RunBudget& budget,
                                                        RunSlots& run, const LinePlan& plan) {
    switch (step.kind) {
        case LineStep::Kind::preparedCall:
            if (step.textArguments) budget.spendText(step.argumentText);
            return members.readPrepared(*step.prepared);
        case LineStep::Kind::call: {
            if (step.textArguments) budget.spendText(step.argumentText);
            const std::span<const ScriptValue> arguments = run.arguments(step);
            const std::u16string_view name = tokens[step.token].value.stringValue();
            return step.global != nullptr ? members.invokeGlobal(step.global, name, arguments, step.op != 0, value)
                                          : members.invokeMember(name, GlobalObject, arguments, step.op != 0, value);
        }
        case LineStep::Kind::variable:
            return plainValue(members.readVariable(plan.slots[step.token]));
        default:  // constant
            return plainValue(tokens[step.token].value);
    }
}

// An operator with a constant on its right, applied to the value.
inline Variant applyToConstant(const LineStep& step, const Variant& left, const Variant& right) {
    return isPlainNumber(left.type()) && isPlainNumber(right.type()) ? step.onNumbers(left, right)
                                                                     : applyOperator(step.op, left, right);
}

// The rest of a single-value part from a member step met on a value that is no object: the walk's, on a
// stack of its own. Apart from the part's steps, which it would burden.
[[gnu::noinline]] ScriptValue walkOn(const CompiledLine& line, const LineStep& step, bool target, ScriptValue& top,
                                     const Variant& value, MemberInvoker& members, RunBudget& budget, RunSlots& run,
                                     std::size_t lineIndex, const LinePlan& plan) {
    const ScriptToken* const tokens = line.tokens.data();
    EvaluationStack stack(target ? line.tokens.size() - plan.separator - 1 : plan.separator);
    stack.pushMade([&] { return std::move(top); });
    LineSlots lineSlots{&run, lineIndex};
    const ScriptToken* const assigning = target ? tokens + line.tokens.size() - 1 : nullptr;
    return walk(stack, line, tokens + step.token, assigning, value, members, budget, lineSlots);
}

// What a single-value part's caller takes of its result: the whole ScriptValue, its plain value (a Set
// line's value part) or nothing (a Set line's target), so that no result is made only to be taken apart.
template <class Result>
Result resultOf(ScriptValue&& made) {
    if constexpr (std::is_same_v<Result, ScriptValue>) {
        return std::move(made);
    } else if constexpr (std::is_same_v<Result, Variant>) {
        return std::move(made.value);
    }
}

// A part decoded with objects that never holds more than one value (see LinePlan::singleObjectValue): the
// walk's stack would hold that value alone between two steps, so it is kept in one slot, and put on a stack
// of its own only when the walk takes over. A last step that applies an operator makes the part's result
// where the caller takes it.
template <class Result = ScriptValue>
Result runSingleObject(const CompiledLine& line, const LineStep* step, const LineStep* const end, bool target,
                       const Variant& value, MemberInvoker& members, RunBudget& budget, RunSlots& run,
                       std::size_t lineIndex, const LinePlan& plan) {
    const ScriptToken* const tokens = line.tokens.data();
    SingleValue single;
    single.start([&] { return singleOperand(tokens, *step, value, members, budget, run, plan); });
    charge(budget, single.get());
    for (++step; step != end; ++step) {
        ScriptValue& top = single.get();
        switch (step->kind) {
            case LineStep::Kind::member:
                if (!top.isObject())
                    return resultOf<Result>(
                        walkOn(line, *step, target, top, value, members, budget, run, lineIndex, plan));
                single.replace([&] {
                    return members.invokeMember(tokens[step->token].value.stringValue(), top, {}, step->op != 0, value);
                });
                charge(budget, single.get());
                break;
            case LineStep::Kind::foundMember:
                if (!top.isObject())
                    return resultOf<Result>(
                        walkOn(line, *step, target, top, value, members, budget, run, lineIndex, plan));
                single.replace([&] { return callMember(*step, tokens, top, value, members); });
                charge(budget, single.get());
                break;
            case LineStep::Kind::negate:
                top.value = negate(top.value);
                break;
            default: {  // applyConstant
                const Variant& right = tokens[step->token].value;
                if (right.isString()) budget.spendText(right.stringValue().size());
                if (step + 1 == end) {
                    Variant result = applyToConstant(*step, top.value, right);
                    if (result.isString()) budget.spendText(result.stringValue().size());
                    if constexpr (std::is_same_v<Result, ScriptValue>) {
                        return plainValue(std::move(result));
                    } else if constexpr (std::is_same_v<Result, Variant>) {
                        return result;
                    } else {
                        return;
                    }
                }
                setPlain(top, applyToConstant(*step, top.value, right));
                charge(budget, top);
                break;
            }
        }
    }
    return resultOf<Result>(std::move(single.get()));
}

// A part decoded with objects (see LinePlan): each step does what the walk does at its token, on the same
// stack, so that the walk can take over at any step.
ScriptValue runObjectSteps(const CompiledLine& line, LineMode mode, const Variant& value, MemberInvoker& members,
                           RunBudget& budget, RunSlots& run, std::size_t lineIndex, const LinePlan& plan) {
    const ScriptToken* const tokens = line.tokens.data();
    const bool target = mode == LineMode::target;
    const LineStep* step = target ? run.targetSteps(plan) : run.steps(plan);
    const LineStep* const end = step + (target ? plan.targetCount : plan.stepCount);
    // The walk's stack, sized as the walk sizes it: the steps never hold more slots than the walk does.
    EvaluationStack stack(target ? line.tokens.size() - plan.separator - 1 : plan.separator);
    for (; step != end; ++step) {
        switch (step->kind) {
            case LineStep::Kind::constant:
                stack.pushPlain(tokens[step->token].value);
                break;
            case LineStep::Kind::variable:
                stack.pushPlain(members.readVariable(plan.slots[step->token]));
                break;
            case LineStep::Kind::negate: {
                Variant& operand = stack.last().value;
                operand = negate(operand);
                continue;
            }
            case LineStep::Kind::apply:
            case LineStep::Kind::applyConstant: {
                const std::ptrdiff_t top = stack.top();
                if (step->op == u'N') {
                    Variant result = applyOperator(step->op, Variant(), stack.last().value);
                    stack.cutAbove(top - 1);
                    setPlain(stack.last(), std::move(result));
                } else {
                    const Variant& left = stack.at(top - 2).value;
                    const Variant& right = stack.last().value;
                    Variant result = isPlainNumber(left.type()) && isPlainNumber(right.type())
                                         ? step->onNumbers(left, right)
                                         : applyOperator(step->op, left, right);
                    stack.cutAbove(top - 2);
                    setPlain(stack.last(), std::move(result));
                }
                break;
            }
            case LineStep::Kind::member:
            case LineStep::Kind::foundMember: {
                ScriptValue& object = stack.last();
                if (!object.isObject()) {
                    LineSlots lineSlots{&run, lineIndex};
                    const ScriptToken* const assigning = target ? tokens + line.tokens.size() - 1 : nullptr;
                    return walk(stack, line, tokens + step->token, assigning, value, members, budget, lineSlots);
                }
                object = step->kind == LineStep::Kind::foundMember
                             ? callMember(*step, tokens, object, value, members)
                             : members.invokeMember(tokens[step->token].value.stringValue(), object, {}, step->op != 0,
                                                    value);
                break;
            }
            case LineStep::Kind::preparedCall:
                if (step->textArguments) budget.spendText(step->argumentText);
                stack.pushMade([&] { return members.readPrepared(*step->prepared); });
                break;
            case LineStep::Kind::call: {
                if (step->textArguments) budget.spendText(step->argumentText);
                const std::span<const ScriptValue> arguments = run.arguments(*step);
                const std::u16string_view name = tokens[step->token].value.stringValue();
                stack.pushMade([&] {
                    return step->global != nullptr
                               ? members.invokeGlobal(step->global, name, arguments, step->op != 0, value)
                               : members.invokeMember(name, GlobalObject, arguments, step->op != 0, value);
                });
                break;
            }
        }
        charge(budget, stack.last());
    }
    return stack.takeTop();
}

// The token walk over the part of the line that mode asks for.
ScriptValue walkLine(const CompiledLine& line, LineMode mode, const Variant& value, MemberInvoker& members,
                     RunBudget& budget, RunSlots* slots, std::size_t lineIndex) {
    const ScriptToken* const first = line.tokens.data();
    const ScriptToken* const end = first + line.tokens.size();
    const ScriptToken* token = first;
    if (mode == LineMode::target) {
        while (token != end && token->type != ScriptTokenType::SetSeparator) ++token;
        if (token != end) ++token;
    }
    // Only the last token of the target part assigns.
    const ScriptToken* const assigning = mode == LineMode::target ? end - 1 : nullptr;
    EvaluationStack stack(static_cast<std::size_t>(end - token));
    LineSlots lineSlots{slots, lineIndex};
    return walk(stack, line, token, assigning, value, members, budget, lineSlots);
}

}  // namespace

ScriptValue evaluatePlanned(const CompiledLine& line, LineMode mode, const Variant& value, MemberInvoker& members,
                            RunBudget& budget, RunSlots& slots, std::size_t lineIndex, const LinePlan& found) {
    using Way = LinePlan::Way;
    const bool target = mode == LineMode::target;
    const LinePlan* plan = &found;
    Way way = target ? plan->targetWay : plan->valueWay;
    if (way == Way::meet) {
        plan = &slots.meetObjects(lineIndex, mode, members);
        way = target ? plan->targetWay : plan->valueWay;
    }
    switch (way) {
        case Way::singleObject: {
            const LineStep* const steps = target ? slots.targetSteps(*plan) : slots.steps(*plan);
            return runSingleObject(line, steps, steps + (target ? plan->targetCount : plan->stepCount), target, value,
                                   members, budget, slots, lineIndex, *plan);
        }
        case Way::objects:
            return runObjectSteps(line, mode, value, members, budget, slots, lineIndex, *plan);
        case Way::plain:
            if (!target) {
                return plainValue(runPlainValue(line, slots.steps(*plan), *plan, members, budget));
            } else {
                ScriptValue result;
                assignPlainTarget(line, *plan, members, budget, value, &result);
                return result;
            }
        case Way::walk:
        case Way::meet:
            break;
    }
    return walkLine(line, mode, value, members, budget, &slots, lineIndex);
}

void runPlannedSet(const CompiledLine& line, MemberInvoker& members, RunBudget& budget, RunSlots& slots,
                   std::size_t lineIndex, const LinePlan& plan) {
    using Way = LinePlan::Way;
    const Variant none;  // a value part assigns nothing
    auto valuePart = [&]() -> Variant {
        if (plan.valueWay == Way::singleObject) {
            const LineStep* const steps = slots.steps(plan);
            return runSingleObject<Variant>(line, steps, steps + plan.stepCount, false, none, members, budget, slots,
                                            lineIndex, plan);
        }
        if (plan.plainValue) return runPlainValue(line, slots.steps(plan), plan, members, budget);
        return std::move(evaluatePlanned(line, LineMode::value, none, members, budget, slots, lineIndex, plan).value);
    };
    const Variant value = valuePart();
    if (plan.plainTarget >= 0) {
        assignPlainTarget(line, plan, members, budget, value);
    } else if (plan.targetWay == Way::singleObject) {
        const LineStep* const steps = slots.targetSteps(plan);
        runSingleObject<void>(line, steps, steps + plan.targetCount, true, value, members, budget, slots, lineIndex,
                              plan);
    } else {
        evaluatePlanned(line, LineMode::target, value, members, budget, slots, lineIndex, plan);
    }
}

ScriptValue evaluateLine(const CompiledLine& line, LineMode mode, const Variant& value, MemberInvoker& members,
                         RunBudget& budget, RunSlots* slots, std::size_t lineIndex) {
    // A call line's whole point is its calls: it is never plain, and deciding so would cost each short run.
    if (slots != nullptr && line.opcode != ScriptOpcode::Call) {
        return evaluatePlanned(line, mode, value, members, budget, *slots, lineIndex, slots->plan(lineIndex, members));
    }
    return walkLine(line, mode, value, members, budget, slots, lineIndex);
}

}  // namespace yeb
