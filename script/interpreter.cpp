#include "script/interpreter.h"

#include <string_view>

#include "base/error.h"
#include "script/line_plan.h"
#include "script/value_words.h"

namespace yeb {
namespace {

// With their lengths known here (and WaitWord's beside the wait request), a word of another length is told apart
// without reading it, and no literal's length is counted at each WAIT.
constexpr std::u16string_view ExitWord = u"EXIT";
constexpr std::u16string_view ReturnWord = u"RETURN";

}  // namespace

void LineLoop::raiseSubscript() {
    raise(err::Subscript);
}

ScriptValue LineLoop::evaluate(const CompiledLine& text, std::int32_t line, LineMode mode, const Variant& value) {
    return evaluateLine(text, mode, value, members_, budget_, &slots_, static_cast<std::size_t>(line));
}

// A plain line (see RunSlots) runs its steps here directly; the rest go through evaluateLine's token walk.
Variant LineLoop::valueOf(const CompiledLine& text, std::int32_t line, bool isCondition) {
    const std::size_t index = static_cast<std::size_t>(line);
    const LinePlan& plan = slots_.plan(index, members_);
    if (plan.plainValue) {
        return runPlainValue(text, slots_.steps(plan), plan, members_, budget_);
    }
    return walkedValue(text, line, isCondition);
}

// Apart from valueOf, so that the plain lines' path carries none of the walk's frame.
Variant LineLoop::walkedValue(const CompiledLine& text, std::int32_t line, bool isCondition) {
    ScriptValue result = evaluate(text, line, LineMode::value, Variant());
    if (isCondition && result.kind != ScriptValueKind::value) raise(err::Custom, u"Invalid use of IF keyword.");
    return std::move(result.value);
}

[[gnu::always_inline]] inline bool LineLoop::conditionHolds(const CompiledLine& text, std::int32_t line) {
    const LinePlan& plan = slots_.plan(static_cast<std::size_t>(line), members_);
    const Variant value = plan.plainValue ? runPlainValue(text, slots_.steps(plan), plan, members_, budget_)
                                          : walkedValue(text, line, true);
    // Whole numbers and Booleans hold when they are not 0, as their texts would read; any other value is read
    // as its text (a fraction, a word, an empty text).
    switch (value.type()) {
        case VarType::Boolean:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
            return value.toLong() != 0;
        default:
            return parseBoolean(value.toText(), true) != 0;
    }
}

std::int32_t LineLoop::branch(std::int32_t line) {
    for (;;) {
        std::int32_t depth = 0;
        std::int32_t next = -1;
        for (std::int32_t k = line + 1; k <= last() && next < 0; ++k) {
            switch (lines_[static_cast<std::size_t>(k)].opcode) {
                case ScriptOpcode::IF:
                    ++depth;
                    break;
                case ScriptOpcode::ELSEIF:
                    if (depth == 0) next = k;
                    break;
                case ScriptOpcode::ELSE:
                    if (depth == 0) return k;
                    break;
                case ScriptOpcode::ENDIF:
                    if (depth == 0) return k;
                    --depth;
                    break;
                default:
                    break;
            }
        }
        if (next < 0) return line;  // no branch follows: the lines after the IF run
        budget_.spendLine();        // the ELSEIF's condition is a line of its own
        line = next;
        line_ = line;
        if (conditionHolds(lines_[static_cast<std::size_t>(line)], line)) return line;
    }
}

std::int32_t LineLoop::skipToEndif(std::int32_t line) const {
    std::int32_t depth = 0;
    for (std::int32_t k = line + 1; k <= last(); ++k) {
        const ScriptOpcode opcode = lines_[static_cast<std::size_t>(k)].opcode;
        if (opcode == ScriptOpcode::IF) {
            ++depth;
        } else if (opcode == ScriptOpcode::ENDIF) {
            if (depth == 0) return k;
            --depth;
        }
    }
    return line;
}

std::int32_t LineLoop::gotoTarget(const CompiledLine& line) const {
    if (line.tokens.empty()) raise(err::Subscript);
    const std::int32_t target = line.tokens.front().value.toLong();
    if (target < 0) raise(err::Subscript);
    return target;
}

LoopOutcome LineLoop::run(std::int32_t startLine) {
    LoopOutcome outcome;
    line_ = startLine;
    // The run's lines do not change while it runs (see RunSlots): their place and count are read once.
    const CompiledLine* const lines = lines_.data();
    const std::int32_t lastLine = last();
    // Every way on from a line leads to a line after it or to a GOTO's target, never below 0: only the start
    // can be out of range, and it faults as its first line would, once the line is spent.
    if (line_ < 0 && line_ <= lastLine) {
        budget_.spendLine();
        raiseSubscript();
    }
    while (line_ <= lastLine) {
        budget_.spendLine();
        const CompiledLine& current = lines[line_];
        switch (current.opcode) {
            case ScriptOpcode::Call: {
                ScriptValue result = evaluate(current, line_, LineMode::value, Variant());
                if (result.kind != ScriptValueKind::keywordResult) break;
                // Every WAIT line ends its run here: its request is moved on, and its word read in place.
                const Variant& first = result.value.element(0);
                const std::u16string converted = first.isString() ? std::u16string() : first.toText();
                const std::u16string_view word =
                    first.isString() ? std::u16string_view(first.stringValue()) : converted;
                if (word == ExitWord) {
                    outcome.end = LoopEnd::exited;
                    return outcome;
                }
                if (word == ReturnWord) {
                    outcome.end = LoopEnd::returned;
                    outcome.returned = result.value.element(1);
                    return outcome;
                }
                if (word == WaitWord) {
                    outcome.end = LoopEnd::waiting;
                    outcome.waitRequest = std::move(result.value);
                    return outcome;
                }
                break;
            }
            case ScriptOpcode::Set: {
                // A line plain in both parts, the common SET, takes one look at its plan.
                const LinePlan& plan = slots_.plan(static_cast<std::size_t>(line_), members_);
                if (plan.plainValue && plan.plainTarget >= 0) {
                    const Variant value = runPlainValue(current, slots_.steps(plan), plan, members_, budget_);
                    assignPlainTarget(current, plan, members_, budget_, value);
                } else {
                    runPlannedSet(current, members_, budget_, slots_, static_cast<std::size_t>(line_), plan);
                }
                break;
            }
            case ScriptOpcode::GOTO:
                // The last GOTO's target is kept: a loop meets the same one every round, and a run that meets
                // it once (a resumed script) makes nothing to keep it in.
                if (line_ != jumpFrom_) {
                    jumpTo_ = gotoTarget(current);
                    jumpFrom_ = line_;
                }
                // A target past the last line ends the loop like running off the end.
                line_ = jumpTo_ - 1;
                break;
            case ScriptOpcode::IF:
                if (!conditionHolds(current, line_)) line_ = branch(line_);
                break;
            case ScriptOpcode::ELSEIF:
            case ScriptOpcode::ELSE:
                line_ = skipToEndif(line_);
                break;
            case ScriptOpcode::LERP:
                runtime_.lerpDuration = heldMilliseconds(valueOf(current, line_));
                ++line_;
                continue;
            default:
                break;
        }
        runtime_.lerpDuration = 0;
        ++line_;
    }
    return outcome;
}

}  // namespace yeb
