#pragma once
// The line loop of one script run: walks compiled lines from a start line, steers IF, ELSEIF, ELSE, ENDIF,
// GOTO and LERP, and turns the flow requests of the member library (EXIT, RETURN, WAIT) into the end of the
// loop. Finding the owner's script, the frame and what is written back belong to the engine above.
#include <cstdint>
#include <vector>

#include "script/evaluator.h"
#include "script/runtime_records.h"
#include "script/script_records.h"

namespace yeb {

enum class LoopEnd {
    ranOut,    // past the last line
    exited,    // EXIT
    returned,  // RETURN, with a value
    waiting,   // WAIT, with its request
};

struct LoopOutcome {
    LoopEnd end = LoopEnd::ranOut;
    Variant returned;     // RETURN's value
    Variant waitRequest;  // WAIT's array, as waitResult makes it
};

class LineLoop {
  public:
    // Every line and every text the lines move is charged to budget.
    LineLoop(const std::vector<CompiledLine>& lines, ScriptRuntime& runtime, MemberInvoker& members, RunBudget& budget)
        : lines_(lines), runtime_(runtime), members_(members), budget_(budget), slots_(lines) {}

    // Runs from startLine. Faults raise Error with line() at the line that failed.
    LoopOutcome run(std::int32_t startLine);
    // The line running, or the one that ended the loop.
    std::int32_t line() const { return line_; }

  private:
    std::int32_t last() const { return upperBound(lines_); }
    [[noreturn]] static void raiseSubscript();
    // line: the index of text in lines_.
    ScriptValue evaluate(const CompiledLine& text, std::int32_t line, LineMode mode, const Variant& value);
    // A line's value part as a plain value; for IF, the faults of a value that is none.
    Variant valueOf(const CompiledLine& text, std::int32_t line, bool isCondition = false);
    Variant walkedValue(const CompiledLine& text, std::int32_t line, bool isCondition);
    bool conditionHolds(const CompiledLine& text, std::int32_t line);
    // From an IF or ELSEIF whose condition failed: the line after which the loop goes on.
    std::int32_t branch(std::int32_t line);
    // From an ELSEIF or ELSE reached by running on: the matching ENDIF, or the line itself.
    std::int32_t skipToEndif(std::int32_t line) const;
    std::int32_t gotoTarget(const CompiledLine& line) const;

    const std::vector<CompiledLine>& lines_;
    ScriptRuntime& runtime_;
    MemberInvoker& members_;
    RunBudget& budget_;
    RunSlots slots_;  // the lines' variables, looked up once per run
    std::int32_t line_ = 0;
    // The last GOTO met and its target (the lines do not change while they run); -1 before the first.
    std::int32_t jumpFrom_ = -1;
    std::int32_t jumpTo_ = 0;
};

}  // namespace yeb
