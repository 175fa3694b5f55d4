#include "members/script_engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "base/error.h"
#include "base/text.h"
#include "base/variant_ops.h"
#include "members/namespaces/namespaces.h"
#include "members/objects/object_members.h"
#include "script/error_report.h"

namespace yeb {
namespace {

template <class List>
auto& checkedAt(List& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) raise(err::Subscript);
    return list[static_cast<std::size_t>(index)];
}

// The values compiled tokens hold, compared without a call for each: a line number, a number, a name or
// nothing. Any other value takes the general comparison.
bool sameTokenValue(const Variant& a, const Variant& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case VarType::Empty:
            return true;
        case VarType::Long:
            return a.toLong() == b.toLong();
        case VarType::Double:
            return std::bit_cast<std::uint64_t>(a.toDouble()) == std::bit_cast<std::uint64_t>(b.toDouble());
        case VarType::String: {
            const std::u16string& x = a.stringValue();
            const std::u16string& y = b.stringValue();
            return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(char16_t)) == 0;
        }
        default:
            return sameVariant(a, b);
    }
}

// Whether a run's buffer already holds the owner's lines: asked at every resume, so it reads each token once
// and stops at the first difference.
bool sameLines(const std::vector<CompiledLine>& a, const std::vector<CompiledLine>& b) {
    if (a.size() != b.size()) return false;
    const CompiledLine* other = b.data();
    for (const CompiledLine& line : a) {
        if (line.opcode != other->opcode || line.tokens.size() != other->tokens.size()) return false;
        const ScriptToken* y = other->tokens.data();
        for (const ScriptToken& x : line.tokens) {
            if (x.type != y->type || !sameTokenValue(x.value, y->value)) return false;
            ++y;
        }
        ++other;
    }
    return true;
}

// Every field of a frame but its lists, as a new frame has them.
void resetFields(CallFrame& frame) {
    static_assert(sizeof(CallFrame) == 2 * sizeof(std::vector<ScriptVariable>) + 12 * sizeof(std::int32_t),
                  "every field of a frame is reset");
    const CallFrame fresh;
    frame.map = fresh.map;
    frame.relateCharacter = fresh.relateCharacter;
    frame.relateVehicle = fresh.relateVehicle;
    frame.relateTurret = fresh.relateTurret;
    frame.relateItem = fresh.relateItem;
    frame.thisZone = fresh.thisZone;
    frame.thisCharacter = fresh.thisCharacter;
    frame.thisVehicle = fresh.thisVehicle;
    frame.thisDoor = fresh.thisDoor;
    frame.thisTurret = fresh.thisTurret;
    frame.thisSpawn = fresh.thisSpawn;
    frame.thisItem = fresh.thisItem;
}

// The line at index; none past either end.
const CompiledLine* lineAt(const std::vector<CompiledLine>& lines, std::int32_t index) {
    return index >= 0 && index <= upperBound(lines) ? &lines[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

struct ScriptEngine::RunState {
    explicit RunState(std::vector<CompiledLine>& buffer) : lines(buffer) {}

    // The run's own copy of its lines (a member may change or move the owner's script), in the buffer of its
    // nesting depth.
    std::vector<CompiledLine>& lines;
    bool found = false;  // the owner's script was found; STATIC goes back to it
    bool waiting = false;
    Variant result;
};

ScriptEngine::ScriptEngine(ScriptContext context)
    : context_(context),
      members_(context.runtime, context.state, budget_, context.services),
      lineBuffers_(MaxNestedRuns + 1) {
    budget_.setWatch(&context.services);
    registerGeneralNamespaces(*this);
    registerObjectMembers(*this);
}

Script* ScriptEngine::findScript(const ScriptRun& event, CallFrame& frame) {
    Script& script = *ownerScript(event);
    bindOwner(frame, event.ownerKind, event.ownerIndex, event.event);
    return &script;
}

// The owner's script for the event, found anew each time: a run keeps no pointer into a map list across a
// line, since a member may append to that list. Out-of-range owners and events are the subscript fault.
Script* ScriptEngine::ownerScript(const ScriptRun& event) {
    GameData& data = context_.data;
    Maps& maps = context_.state.maps;
    switch (event.ownerKind) {
        case ScriptOwnerKind::system:
            return &checkedAt(data.globalScripts, event.ownerIndex);
        case ScriptOwnerKind::map:
            if (event.ownerIndex != 0) raise(err::Subscript);
            return &maps[event.map].mapScript;
        case ScriptOwnerKind::zone:
            return &checkedAt(checkedAt(maps[event.map].zones, event.ownerIndex).scripts, event.event);
        case ScriptOwnerKind::character:
            return &checkedAt(checkedAt(maps[event.map].characters, event.ownerIndex).scripts, event.event);
        case ScriptOwnerKind::vehicle:
            return &checkedAt(checkedAt(maps[event.map].vehicles, event.ownerIndex).scripts, event.event);
        case ScriptOwnerKind::door:
            return &checkedAt(checkedAt(maps[event.map].doors, event.ownerIndex).scripts, event.event);
        case ScriptOwnerKind::item:
            return &checkedAt(checkedAt(data.itemTypes, event.ownerIndex).scripts, event.event);
        case ScriptOwnerKind::turret:
            return &checkedAt(checkedAt(maps[event.map].turrets, event.ownerIndex).scripts, event.event);
        case ScriptOwnerKind::spawn:
            return &checkedAt(checkedAt(maps[event.map].spawns, event.ownerIndex).scripts, event.event);
        case ScriptOwnerKind::field:
            return &checkedAt(checkedAt(maps[event.map].fields, event.ownerIndex).scripts, event.event);
    }
    raise(err::Subscript);
}

std::u16string ScriptEngine::ownerName(const ScriptRun& event) const {
    const GameData& data = context_.data;
    const Maps& maps = context_.state.maps;
    try {
        switch (event.ownerKind) {
            case ScriptOwnerKind::system:
                return {};
            case ScriptOwnerKind::map:
                return maps[event.map].name;
            case ScriptOwnerKind::zone:
                return checkedAt(maps[event.map].zones, event.ownerIndex).name;
            case ScriptOwnerKind::character:
                return checkedAt(maps[event.map].characters, event.ownerIndex).name;
            case ScriptOwnerKind::vehicle:
                return checkedAt(maps[event.map].vehicles, event.ownerIndex).name;
            case ScriptOwnerKind::door:
                return checkedAt(maps[event.map].doors, event.ownerIndex).name;
            case ScriptOwnerKind::item:
                return checkedAt(data.itemTypes, event.ownerIndex).name;
            case ScriptOwnerKind::turret:
                return checkedAt(maps[event.map].turrets, event.ownerIndex).name;
            case ScriptOwnerKind::spawn:
                return checkedAt(maps[event.map].spawns, event.ownerIndex).name;
            case ScriptOwnerKind::field:
                return checkedAt(maps[event.map].fields, event.ownerIndex).name;
        }
    } catch (const Error&) {
    }
    return u"?";
}

void ScriptEngine::report(const ScriptRun& event, std::int32_t line, const CompiledLine* text, const Error& fault) {
    const std::u16string name = ownerName(event);
    ScriptFault details{event.ownerKind,     name,           event.ownerIndex, event.event, line, text,
                        fault.description(), budget_.spent()};
    if (const auto report = scriptErrorReport(details)) context_.log.write(*report, ErrorShown::OnScreen);
}

// For a run that faulted before it took its lines (past the nesting limit, say): the line of its owner's
// script that it was to run. None when the owner or the line is not there.
const CompiledLine* ScriptEngine::ownerLine(const ScriptRun& event, std::int32_t index) {
    try {
        return lineAt(ownerScript(event)->lines, index);
    } catch (const Error&) {
        return nullptr;
    }
}

void ScriptEngine::endRun(const ScriptRun& event, RunState& run) {
    ScriptRuntime& runtime = context_.runtime;
    // The budget is the outermost run's: a nested run that spent it is one step of the run that is stopped.
    if (runtime.callFrames.size() == 1 && budget_.spent()) {
        try {
            ownerScript(event)->stoppedByBudget = true;
        } catch (const Error&) {
            // The owner is gone; nothing is left to run again.
        }
    }
    if (run.found && event.ownerKind != ScriptOwnerKind::map) {
        try {
            Script& script = *ownerScript(event);
            if (hasRunningFlag(event.ownerKind) && !run.waiting) script.running = 0;
            script.staticVariables = std::move(runtime.callFrames.back().staticVariables);
        } catch (const Error&) {
            // The owner is gone; there is nothing to write back to.
        }
    }
    runtime.callFrames.pop_back();
}

Variant ScriptEngine::runScript(const ScriptRun& event) {
    ScriptRuntime& runtime = context_.runtime;
    // The flag is taken before anything can fail, so a run that faults early cannot hand its frame to the next
    // run.
    const bool resuming = runtime.resumingFromWait;
    runtime.resumingFromWait = false;

    if (runtime.callFrames.empty()) budget_.refill(context_.state.maps.upper() + 1, context_.state.workDone);
    // A LERP duration belongs to the run that set it: it neither leaks out of a run that ends right after
    // it nor into a run nested inside the line it applies to.
    const std::int32_t enclosingLerp = runtime.lerpDuration;
    runtime.lerpDuration = 0;

    CallFrame& frame = runtime.callFrames.emplace_back();
    // A resumed run's variables go straight into its frame; they are dropped with it if the run cannot go on.
    // The resume frame is left as a new one: after a resume its lists are the new frame's, which hold nothing
    // yet, so only the fields are set; any other run drops whatever lists it finds there.
    CallFrame& given = runtime.resumeFrame;
    if (resuming) {
        frame.localVariables.swap(given.localVariables);
        frame.staticVariables.swap(given.staticVariables);
    } else {
        if (given.localVariables.capacity() != 0) std::vector<ScriptVariable>().swap(given.localVariables);
        if (given.staticVariables.capacity() != 0) std::vector<ScriptVariable>().swap(given.staticVariables);
    }
    resetFields(given);
    frame.map = event.map;
    frame.relateCharacter = event.relateCharacter;
    frame.relateVehicle = event.relateVehicle;
    frame.relateTurret = event.relateTurret;
    frame.relateItem = event.relateItem;

    // Past the nesting limit the run faults before it copies lines: the last buffer is never used.
    RunState run(lineBuffers_[std::min(runtime.callFrames.size(), lineBuffers_.size()) - 1]);
    std::int32_t line = event.startLine;
    bool inLines = false;
    try {
        if (runtime.callFrames.size() > static_cast<std::size_t>(MaxNestedRuns)) {
            raise(err::OutOfStackSpace);
        }
        Script& script = *findScript(event, runtime.callFrames.back());
        // A resumption is no new run, even at line 0 (a first line that waited to run again).
        const bool refused =
            !resuming && hasRunningFlag(event.ownerKind) && event.startLine == 0 && script.running != 0;
        if (refused || script.stoppedByBudget) {
            runtime.callFrames.pop_back();
            runtime.lerpDuration = enclosingLerp;
            return {};
        }
        // Free however long the owner's texts: the copies share them.
        if (!resuming) {
            CallFrame& own = runtime.callFrames.back();
            own.localVariables = script.localVariables;
            own.staticVariables = script.staticVariables;
        }
        if (hasRunningFlag(event.ownerKind)) script.running = ScriptRunning;
        if (!canRun(script)) {
            // Left set, the flag would keep the owner from ever running again (a character's AI included).
            script.running = 0;
            // Reported once: every later run finds the script as the load left it, doing nothing.
            if (const std::optional<CompileFault> fault = std::exchange(script.compileFault, std::nullopt)) {
                raise(fault->number, fault->description);
            }
        } else {
            run.found = true;
            // A resumed or repeated run usually finds its own lines in the buffer already: reading them
            // costs less than copying them again.
            if (!sameLines(run.lines, script.lines)) run.lines = script.lines;
            LineLoop loop(run.lines, runtime, members_, budget_);
            inLines = true;
            LoopOutcome outcome;
            try {
                outcome = loop.run(event.startLine);
            } catch (...) {
                line = loop.line();
                throw;
            }
            line = loop.line();
            if (outcome.end == LoopEnd::returned) run.result = std::move(outcome.returned);
            if (outcome.end == LoopEnd::waiting) {
                // The record is made in place and takes the frame itself; the frame keeps a copy of its
                // STATIC variables, which endRun writes back (a map script's are not: it gets none).
                // Everything that can fail comes before the first move, and a fault takes the record back.
                WaitRecord& record = runtime.waitRecords.emplace_back();
                CallFrame& waited = runtime.callFrames.back();
                std::vector<ScriptVariable> statics;
                bool lineAgain = false;
                try {
                    readWaitRequest(outcome.waitRequest, record);
                    lineAgain = runsLineAgain(outcome.waitRequest);
                    // Most runs have none: an empty list is not assigned, which would cost a call.
                    if (event.ownerKind != ScriptOwnerKind::map && !waited.staticVariables.empty()) {
                        statics = waited.staticVariables;
                    }
                } catch (...) {
                    runtime.waitRecords.pop_back();
                    throw;
                }
                record.ownerKind = event.ownerKind;
                record.ownerIndex = event.ownerIndex;
                record.event = event.event;
                record.resumeLine = lineAgain ? line : line + 1;
                record.resumeArgument = event.resumeArgument;
                record.frame = std::move(waited);
                waited.staticVariables = std::move(statics);
                run.waiting = true;
            }
        }
    } catch (const RunEnded&) {
        // The program is to end: the run stops where it is, reporting nothing, and so does every run around it
        // at its next charge.
    } catch (const std::bad_alloc&) {
        const Error fault(err::OutOfMemory, standardErrorText(err::OutOfMemory));
        run.result = Variant::fromError(fault.number());
        report(event, line, nullptr, fault);
    } catch (const Error& fault) {
        run.result = Variant::fromError(fault.number());
        report(event, line, inLines ? lineAt(run.lines, line) : ownerLine(event, line), fault);
    } catch (const std::exception& unexpected) {
        // Nothing below should throw anything else; if it does, it ends this run, not the game.
        const Error fault(err::Custom, fromUtf8(unexpected.what()));
        run.result = Variant::fromError(fault.number());
        report(event, line, nullptr, fault);
    }
    endRun(event, run);
    runtime.lerpDuration = enclosingLerp;
    return run.result;
}

std::int32_t findInterpolation(const ScriptRuntime& runtime, const LerpRecord& record) {
    for (std::size_t i = 0; i < runtime.lerpRecords.size(); ++i) {
        if (sameInterpolation(runtime.lerpRecords[i], record.property, record.object, record.arguments)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

Variant interpolationValue(const LerpRecord& record, MathLibrary& math) {
    try {
        const float t =
            record.durationMs > 0 ? static_cast<float>(record.elapsedMs) / static_cast<float>(record.durationMs) : 1.0f;
        if (record.isColour == 1) {
            return Variant::fromLong(math.colorLerp(record.startValue.toLong(), record.targetValue.toLong(), t));
        }
        return add(multiply(record.startValue, Variant::fromSingle(1.0f - t)),
                   multiply(record.targetValue, Variant::fromSingle(t)));
    } catch (const Error& fault) {
        return Variant::fromError(fault.number());
    }
}

void ScriptEngine::applyInterpolation(const LerpRecord& record, const Variant& value) {
    ScriptRuntime& runtime = context_.runtime;
    try {
        if (value.type() == VarType::Error) raise(err::TypeMismatch);
        runtime.applyingLerp = true;
        members_.invokeMember(record.property, record.object, record.arguments, true, value);
    } catch (const std::exception& failure) {
        const auto* fault = dynamic_cast<const Error*>(&failure);
        const std::u16string description = fault != nullptr ? fault->description() : fromUtf8(failure.what());
        context_.log.write(u"Interpolation of \"" + record.property + u"\" stopped.\r\nError: " + description,
                           ErrorShown::OnScreen);
        const std::int32_t index = findInterpolation(runtime, record);
        if (index >= 0) runtime.lerpRecords.erase(runtime.lerpRecords.begin() + index);
    }
    runtime.applyingLerp = false;
}

}  // namespace yeb
