#pragma once
// Computes the value of one compiled line. Lines are postfix: each operator token stands between its operands
// and an Apply token after the right operand says when it is applied, so evaluation order is the order of the
// Apply tokens alone. Every name and call goes to the member library; the operators work on dynamic values.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "script/run_budget.h"
#include "script/runtime_records.h"
#include "script/script_records.h"

namespace yeb {

// Where a plain variable of the running script lives, found once per run. The list numbers are the invoker's
// own; the evaluator only tells a found variable from the two states below.
struct VariableSlot {
    static constexpr std::int32_t Unresolved = -2;    // not looked up yet
    static constexpr std::int32_t NotAVariable = -1;  // the name is something else: it takes invokeMember
    std::int32_t list = Unresolved;
    std::int32_t index = 0;

    bool found() const { return list >= 0; }
};

// A global read with constant arguments that a run's line makes again and again, with what its word can work
// out from those arguments alone (a name's folded key ...) worked out once. Made and read by one invoker.
class PreparedCall {
  public:
    virtual ~PreparedCall() = default;
};

// The single entry through which lines reach the game: every name and every call.
class MemberInvoker {
  public:
    virtual ~MemberInvoker() = default;
    // name: the name or the call's name, dots included. object: the object on the left, kind value for a global
    // name. arguments: the call's slots in source order, argument separators included (empty for a name); they
    // live on the evaluator's stack only for the call.
    // assign: store value instead of reading.
    virtual ScriptValue invokeMember(std::u16string_view name, const ScriptValue& object,
                                     std::span<const ScriptValue> arguments, bool assign, const Variant& value) = 0;

    // Plain variables (a name without dots on no object) that the running script's lines may read and assign
    // through a slot instead of invokeMember, with the same result. A slot holds for the rest of the run that
    // looked it up: the lists it points into do not change while a run's lines run. Optional: an invoker that
    // keeps no variables answers NotAVariable and never sees the other two calls.
    virtual VariableSlot findVariable(std::u16string_view name);
    virtual Variant readVariable(VariableSlot slot);
    // False when the assignment must take invokeMember instead (an interpolation is being set up or applied).
    virtual bool assignVariable(VariableSlot slot, std::u16string_view name, const Variant& value);

    // Global calls a run's lines make again and again, found once per run as variables are. findGlobal gives
    // what serves the call's name, or null when only invokeMember may serve it; the answer holds for the rest
    // of the run as a variable slot does. invokeGlobal(found, ...) is then invokeMember on no object, with the
    // same result. Optional: an invoker that finds none never sees invokeGlobal.
    virtual const void* findGlobal(std::u16string_view name);
    virtual ScriptValue invokeGlobal(const void* found, std::u16string_view name,
                                     std::span<const ScriptValue> arguments, bool assign, const Variant& value);

    // A read of findGlobal's word with these constant arguments, prepared once for a run's line; null when the
    // word prepares nothing. readPrepared(prepared) is then invokeGlobal(found, name, arguments, false, ...),
    // with the same result. The prepared read keeps no reference to arguments and holds while found does.
    // Optional: an invoker that prepares none never sees readPrepared.
    virtual std::unique_ptr<PreparedCall> prepareGlobal(const void* found, std::span<const ScriptValue> arguments);
    virtual ScriptValue readPrepared(const PreparedCall& prepared);

    // Members that a run's lines call on objects again and again, found once per run and kind of object:
    // findMember gives what serves the name on objects of kind, or null when only invokeMember may serve it.
    // invokeFoundMember(found, ...) on an object of that kind is then invokeMember with no arguments, with
    // the same result. The answer holds while the invoker lives. Optional: an invoker that finds none never
    // sees invokeFoundMember.
    virtual const void* findMember(ScriptValueKind kind, std::u16string_view name);
    // False for an invoker that never finds one: its lines' member steps then never ask.
    virtual bool findsMembers() const;
    virtual ScriptValue invokeFoundMember(const void* found, std::u16string_view name, const ScriptValue& object,
                                          bool assign, const Variant& value);
};

// What an operator does to two plain numbers: applyOperator's common case.
using NumberOperation = Variant (*)(const Variant& left, const Variant& right);

enum class LineMode {
    value,   // from the first token up to the Set separator
    target,  // after the Set separator; the line's last token assigns
};

// One step of a line decoded for a run: the line's tokens with the operator slots and the names already
// resolved, so that a plain line runs as a tight loop over plain values.
struct LineStep {
    // applyConstant: a constant pushed and at once taken as the right operand of apply, without a copy.
    // The kinds after applyConstant belong to lines with objects and calls only (see LinePlan::objectValue):
    // member: the name token on the object on the top, which replaces it; a top that is no object at run time
    // hands the rest of the line to the token walk. call: a global call whose arguments are all constants,
    // made with the run's copy of its argument slots (arguments, argumentCount) instead of pushing them.
    // foundMember: a member whose invoker finds members (see MemberInvoker::findsMembers), through what it
    // found for the kind of object met. preparedCall: a call read through its prepared read.
    enum class Kind : std::uint8_t {
        constant,
        variable,
        negate,
        apply,
        applyConstant,
        member,
        call,
        foundMember,
        preparedCall
    };
    Kind kind = Kind::constant;
    char16_t op = 0;                      // apply, applyConstant: the operator's code; member, call: 1 to assign
    std::uint32_t token = 0;              // the token read (its value, its slot, its name)
    NumberOperation onNumbers = nullptr;  // apply, applyConstant: the operator on two plain numbers
    std::uint32_t arguments = 0;          // call: where its argument slots begin in RunSlots::arguments
    std::uint32_t argumentCount = 0;
    const void* global = nullptr;            // call: what findGlobal found for its name, or null
    const PreparedCall* prepared = nullptr;  // preparedCall: the read prepareGlobal prepared
    // foundMember: what findMember found for the kind of object the step met last (value before the first
    // meeting, which is no object's kind). Kept as the run goes, on steps that are otherwise fixed.
    mutable ScriptValueKind memberKind = ScriptValueKind::value;
    mutable const void* member = nullptr;
    // call: whether any argument is a text, and the characters of them all, charged as one: the budget
    // counts characters, so one charge of the sum ends where one charge per text would.
    bool textArguments = false;
    std::size_t argumentText = 0;
};

// How a run evaluates one of its lines, decided when the run first evaluates it. A plain value part is one
// that only reads constants and the run's plain variables and applies operators: it can meet no object, no
// call and no fault of the line's own shape, so its steps give what the token walk gives, in the same order.
struct LinePlan {
    bool decoded = false;
    bool plainValue = false;
    bool singleValue = false;       // the plain value part never holds more than one value
    std::int32_t plainTarget = -1;  // a Set line's target token when the target is a plain variable
    std::uint32_t firstStep = 0;
    std::uint32_t stepCount = 0;
    VariableSlot* slots = nullptr;  // the line's slots, once it is plain in either part or decoded with objects
    // A part with global calls of constant arguments or members, that keeps the token walk's stack of object
    // slots: its steps (firstStep, stepCount for the value part) are the walk's tokens with the names and
    // operators found once; a member met on a value that is no object leaves the rest of the line to the walk.
    bool objectValue = false;
    bool objectTarget = false;
    // Whether a part that is not plain is still to be decoded with objects: on the run's second meeting.
    enum class Objects : std::uint8_t { none, unmet, metOnce };
    Objects valueObjects = Objects::none;
    Objects targetObjects = Objects::none;
    // The part with objects never holds more than one value: an operand, then members, negations and
    // operators with a constant on their right (applyConstant steps). It runs with no stack.
    bool singleObjectValue = false;
    bool singleObjectTarget = false;
    std::uint32_t targetStep = 0;
    std::uint32_t targetCount = 0;
    std::uint32_t separator = 0;  // the Set separator's token, or the count of tokens
    // How each part runs, as the fields above decide it (kept in step with them), so that a line that runs
    // many times finds its way with one read. meet: a part with objects still to decode (see meetObjects).
    enum class Way : std::uint8_t { walk, plain, objects, singleObject, meet };
    Way valueWay = Way::walk;
    Way targetWay = Way::walk;
};

// The variable slots of one run's lines, one per token, made when a run first meets a global name; and the
// lines' plans and steps, made on each line's first evaluation in the run.
class RunSlots {
  public:
    explicit RunSlots(const std::vector<CompiledLine>& lines) : lines_(lines) {}
    // The slots of a line's tokens.
    VariableSlot* forLine(std::size_t line) {
        if (lineStart_.empty() || line >= lines_.size()) return make(line);
        return slots_.data() + lineStart_[line];
    }
    // The plan of a line of the run (line must be one of them).
    const LinePlan& plan(std::size_t line, MemberInvoker& members) {
        if (line < plans_.size() && plans_[line].decoded) return plans_[line];
        return decode(line, members);
    }
    // The plan of a line (plan() first) whose part in mode has objects still to decode: the first meeting
    // leaves it to the walk, the second decodes it.
    const LinePlan& meetObjects(std::size_t line, LineMode mode, MemberInvoker& members);
    const LineStep* steps(const LinePlan& plan) const { return steps_.data() + plan.firstStep; }
    const LineStep* targetSteps(const LinePlan& plan) const { return steps_.data() + plan.targetStep; }
    // The argument slots of a decoded call: made once per run, and never moved while the run's lines run
    // (only decoding adds to them, and a line is decoded before its calls are made).
    std::span<const ScriptValue> arguments(const LineStep& step) const {
        return {arguments_.data() + step.arguments, step.argumentCount};
    }

  private:
    VariableSlot* make(std::size_t line);
    const LinePlan& decode(std::size_t line, MemberInvoker& members);
    // Decodes tokens [begin, end) of a line whose part is not plain as steps with objects (see LinePlan);
    // assigning: the token that assigns, or end. False, with no steps added, for a part that keeps the walk.
    // single: set when the part never holds more than one value, its steps then collapsed (see LinePlan).
    bool decodeObjects(std::size_t line, std::size_t begin, std::size_t end, std::size_t assigning,
                       MemberInvoker& members, bool& single);
    bool collapseSingle(const std::vector<ScriptToken>& tokens, std::size_t firstStep);

    const std::vector<CompiledLine>& lines_;
    std::vector<std::size_t> lineStart_;  // empty until the first call
    std::vector<VariableSlot> slots_;
    std::vector<LinePlan> plans_;  // empty until the first plan
    std::vector<LineStep> steps_;
    std::vector<ScriptValue> arguments_;
    std::vector<std::unique_ptr<PreparedCall>> prepared_;  // the decoded calls' prepared reads, kept for the run
};

// The top of the evaluation stack when a Set separator is met or the tokens run out. Faults raise Error:
// -1 with the message for the evaluator's own faults, 13 for an operand an operator cannot take, 9 for a line
// that leaves or needs slots the stack does not have. Every text the line takes from its tokens and members or
// makes with its operators is charged to budget by its length.
// slots: the run's slots and plans (see RunSlots), with lineIndex the line's index in the run's lines; a line
// plain in the part asked for then runs as its decoded steps. Null sends every name to invokeMember.
ScriptValue evaluateLine(const CompiledLine& line, LineMode mode, const Variant& value, MemberInvoker& members,
                         RunBudget& budget, RunSlots* slots = nullptr, std::size_t lineIndex = 0);

// evaluateLine for a line of the run whose plan the caller holds already (slots.plan(lineIndex, ...)), with
// the same result: a loop that dispatches on the plan itself looks it up once.
ScriptValue evaluatePlanned(const CompiledLine& line, LineMode mode, const Variant& value, MemberInvoker& members,
                            RunBudget& budget, RunSlots& slots, std::size_t lineIndex, const LinePlan& plan);

// A Set line of the run, value part then target, each through the plan the caller holds (as evaluatePlanned).
void runPlannedSet(const CompiledLine& line, MemberInvoker& members, RunBudget& budget, RunSlots& slots,
                   std::size_t lineIndex, const LinePlan& plan);

// The operator of an Operator token: the character its code stands for, 0 for a value that is no code.
char16_t operatorCode(const Variant& tokenValue);

// One operator applied to two operands ("N" takes the right operand alone).
Variant applyOperator(char16_t op, const Variant& left, const Variant& right);
// True for a code applyOperator takes.
bool isOperator(char16_t op);
// What applyOperator does for the code when both operands are plain numbers; only for a code it takes.
NumberOperation numberOperation(char16_t op);
// The operands numberOperation's functions take as they are: the number types but Empty. Inline: asked of
// both operands of every operation.
inline bool isPlainNumber(VarType type) {
    return type != VarType::Empty && isNumberType(type);
}

}  // namespace yeb
