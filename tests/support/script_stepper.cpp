#include "support/script_stepper.h"

#include <algorithm>

namespace yeb::test {
namespace {

bool readyToResume(WaitRecord& record, std::int32_t frameMs, const WaitInputs& inputs) {
    int present = 0;
    int met = 0;
    auto condition = [&](bool isPresent, bool isMet) {
        present += isPresent ? 1 : 0;
        met += isPresent && isMet ? 1 : 0;
    };
    if (record.waitMs != 0) {
        record.waitMs -= frameMs;
        if (record.waitMs < 1) record.waitMs = -1;
        condition(true, record.waitMs == -1);
    }
    condition((record.inputBits & waitInput::action) != 0, inputs.action);
    condition((record.inputBits & waitInput::cancel) != 0, inputs.cancel);
    condition((record.inputBits & waitInput::direction) != 0, inputs.direction);
    condition(record.waitCharacter >= 0,
              !inputs.characterIdle || inputs.characterIdle(record.frame.map, record.waitCharacter));
    condition((record.conditionBits & waitCondition::noScreenOpen) != 0, !inputs.screenOpen);
    condition((record.conditionBits & waitCondition::panFinished) != 0, !inputs.panRunning);
    return record.mode == WaitMode::any ? met > 0 : met == present;
}

void resumeWaits(ScriptEngine& engine, std::int32_t frameMs, const WaitInputs& inputs) {
    ScriptRuntime& runtime = engine.context().runtime;
    for (std::int32_t i = upperBound(runtime.waitRecords); i >= 0; --i) {
        if (!readyToResume(runtime.waitRecords[static_cast<std::size_t>(i)], frameMs, inputs)) continue;
        const WaitRecord record = runtime.waitRecords[static_cast<std::size_t>(i)];
        runtime.resumeFrame = record.frame;
        runtime.resumingFromWait = true;
        const CallFrame& frame = record.frame;
        engine.runScript({record.ownerKind, record.resumeLine, record.ownerIndex, record.event, record.resumeArgument,
                          frame.map, frame.relateCharacter, frame.relateVehicle, frame.relateTurret,
                          frame.relateItem});
        // Runs only append wait records, so the resumed one is still at i.
        runtime.waitRecords.erase(runtime.waitRecords.begin() + i);
    }
}

void advanceInterpolations(ScriptEngine& engine, std::int32_t frameMs) {
    ScriptRuntime& runtime = engine.context().runtime;
    for (std::int32_t i = upperBound(runtime.lerpRecords); i >= 0; --i) {
        if (i > upperBound(runtime.lerpRecords)) continue;  // an earlier step dropped records
        LerpRecord& live = runtime.lerpRecords[static_cast<std::size_t>(i)];
        live.elapsedMs = std::min(live.elapsedMs + frameMs, live.durationMs);
        const LerpRecord record = live;
        engine.applyInterpolation(record, interpolationValue(record, engine.context().world.math));
        if (record.elapsedMs >= record.durationMs) {
            const std::int32_t index = findInterpolation(runtime, record);
            if (index >= 0) runtime.lerpRecords.erase(runtime.lerpRecords.begin() + index);
        }
    }
}

}  // namespace

void stepScripts(ScriptEngine& engine, std::int32_t frameMs, const WaitInputs& inputs) {
    resumeWaits(engine, frameMs, inputs);
    if (frameMs != 0) advanceInterpolations(engine, frameMs);
}

}  // namespace yeb::test
