#pragma once
// Runs the compiled script of one owner for one event: finds the script, refuses a second start of a script
// that runs or waits, and every run of a script once its budget stopped it, gives the run a call frame, walks its
// lines, suspends it into a wait record, writes its STATIC variables back and reports a fault. Also applies one
// interpolation step for the world update.
//
// Nothing here raises to the caller: a fault ends the run with a report in the error log and on screen, and
// runScript returns the fault's number as an error value. Once the program is to end (the services' watch, see
// RunBudget), every run stops at its next charge and reports nothing.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "game/error_log.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "members/member_library.h"
#include "members/script_services.h"
#include "script/interpreter.h"
#include "script/runtime_records.h"
#include "world/map_loader.h"
#include "world/world_context.h"

namespace yeb {

// Nested runs past this many fault with the stack error, so a hook that raises its own event ends instead of
// overflowing the program's stack.
inline constexpr std::int32_t MaxNestedRuns = 100;

struct ScriptContext {
    GameData& data;
    GameState& state;
    ScriptRuntime& runtime;
    const WorldContext& world;
    const MapLoader& maps;
    ErrorLog& log;
    ScriptServices& services;
};

class ScriptEngine {
  public:
    explicit ScriptEngine(ScriptContext context);
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // The value given to RETURN; Empty when the run ends otherwise, is refused or waits; an error value with
    // the fault's number when the run ended in a fault. Never raises.
    Variant runScript(const ScriptRun& event);

    // Writes value through the record's member as an interpolation step. A step that fails, or an error
    // value, is logged and its record (the first one for the same property, object and arguments) dropped.
    // Never raises.
    void applyInterpolation(const LerpRecord& record, const Variant& value);

    // The script of the event's owner, as a run finds it: every script a run can reach is one of these.
    // Raises the subscript fault for an owner or event out of range.
    Script* ownerScript(const ScriptRun& event);

    MemberLibrary& members() { return members_; }
    const ScriptContext& context() const { return context_; }
    // The work an outermost run may do without waiting (see RunBudget).
    void setRunBudget(std::int64_t units) { budget_.setLimit(units); }

  private:
    struct RunState;
    Script* findScript(const ScriptRun& event, CallFrame& frame);
    std::u16string ownerName(const ScriptRun& event) const;
    const CompiledLine* ownerLine(const ScriptRun& event, std::int32_t index);
    void report(const ScriptRun& event, std::int32_t line, const CompiledLine* text, const Error& fault);
    void endRun(const ScriptRun& event, RunState& run);

    ScriptContext context_;
    RunBudget budget_;  // before members_, which charges it
    MemberLibrary members_;
    // One buffer of lines per nesting depth, sized once so that a deeper run never moves a shallower one's:
    // a run's copy of its lines reuses the memory of the runs before it at its depth.
    std::vector<std::vector<CompiledLine>> lineBuffers_;
};

// The value of an interpolation at its elapsed time: start x (1 - t) + target x t with t = elapsed / duration
// as a 32-bit float, or per colour channel for a colour. Never raises: values that cannot be blended (a text)
// give an error value, which applyInterpolation reports as a failed step.
Variant interpolationValue(const LerpRecord& record, MathLibrary& math);

// The first interpolation of the same property, object and arguments; -1 when none is running.
std::int32_t findInterpolation(const ScriptRuntime& runtime, const LerpRecord& record);

}  // namespace yeb
