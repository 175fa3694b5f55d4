/*
 * Carries the script engine through one frame: waiting scripts whose conditions hold are run
 * again, then the running interpolations move on and apply their values. Both walks go backwards
 * over record lists in the engine's runtime, which the scripts and property changes they set off
 * may alter on the way. The code therefore copies or moves what it needs out of a record before
 * calling the engine.
 */
#include "support/script_stepper.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace yeb::test {
namespace {

// Counts the conditions the record has and those that are met. A record with none resumes at once
// when all must be met, but never in the any mode.
bool readyToResume(WaitRecord& record, std::int32_t frameMs, const WaitInputs& inputs) {
    int present = 0;
    int met = 0;
    auto condition = [&](bool isPresent, bool isMet) {
        present += isPresent ? 1 : 0;
        met += isPresent && isMet ? 1 : 0;
    };
    if (record.waitMs != 0) {
        // Counted wide, so that the lowest time a script can give runs out rather than wrapping round.
        const std::int64_t left = static_cast<std::int64_t>(record.waitMs) - frameMs;
        // A time that has run out is kept as -1, since 0 means no time condition. The record may
        // still wait for something else, and -1 counts as met again next frame. With 16 ms frames,
        // 20 becomes 4 and then -1.
        record.waitMs = left < 1 ? -1 : static_cast<std::int32_t>(left);
        condition(true, record.waitMs == -1);
    }
    condition((record.inputBits & WaitInputAction) != 0, inputs.action);
    condition((record.inputBits & WaitInputCancel) != 0, inputs.cancel);
    condition((record.inputBits & WaitInputDirection) != 0, inputs.direction);
    // The callback is asked even when the record waits for no character (an index below 0); its
    // answer then doesn't count.
    condition(record.waitCharacter >= 0,
              !inputs.characterIdle || inputs.characterIdle(waitedCharacterMap(record), record.waitCharacter));
    condition((record.conditionBits & WaitNoScreenOpen) != 0, !inputs.screenOpen);
    condition((record.conditionBits & WaitPanFinished) != 0, !inputs.panRunning);
    return record.mode == WaitMode::any ? met > 0 : met == present;
}

void resumeWaits(ScriptEngine& engine, std::int32_t frameMs, const WaitInputs& inputs) {
    ScriptRuntime& runtime = engine.context().runtime;
    const std::size_t walked = runtime.waitRecords.size();
    std::vector<bool> resumed(walked, false);
    for (std::size_t i = walked; i-- > 0;) {
        if (!readyToResume(runtime.waitRecords[i], frameMs, inputs)) continue;
        // Runs only append wait records, so the resumed one stays at i; it is removed with the others once the
        // walk is over, which keeps the order of the rest as removing it at once would.
        resumed[i] = true;
        // The run may append records and so move the vector's storage, which would leave this
        // reference dangling. The resumption and the frame are taken out first, and the record
        // isn't touched after the run.
        WaitRecord& record = runtime.waitRecords[i];
        const ScriptRun resumption = resumptionOf(record);
        runtime.resumeFrame = std::move(record.frame);
        runtime.resumingFromWait = true;
        engine.runScript(resumption);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < runtime.waitRecords.size(); ++i) {
        // Records appended during the walk lie at or beyond walked and are kept, to be tested from
        // the next step on.
        if (i < walked && resumed[i]) continue;
        if (kept != i) runtime.waitRecords[kept] = std::move(runtime.waitRecords[i]);
        ++kept;
    }
    runtime.waitRecords.resize(kept);
}

void advanceInterpolations(ScriptEngine& engine, std::int32_t frameMs) {
    ScriptRuntime& runtime = engine.context().runtime;
    for (std::int32_t i = upperBound(runtime.lerpRecords); i >= 0; --i) {
        if (i > upperBound(runtime.lerpRecords)) continue;  // an earlier step dropped records
        LerpRecord& live = runtime.lerpRecords[static_cast<std::size_t>(i)];
        // The sum is made wide and capped at the duration, so the last step lands exactly on the
        // end: 90 of 100 ms plus 16 gives 100.
        live.elapsedMs = static_cast<std::int32_t>(
            std::min(static_cast<std::int64_t>(live.elapsedMs) + frameMs, static_cast<std::int64_t>(live.durationMs)));
        // Works on a copy, because applying the value may change the list. For the same reason a
        // finished record is looked up again before it is erased, and skipped if it is gone.
        const LerpRecord record = live;
        engine.applyInterpolation(record, interpolationValue(record, engine.context().world.math));
        if (record.elapsedMs >= record.durationMs) {
            const std::int32_t index = findInterpolation(runtime, record);
            if (index >= 0) runtime.lerpRecords.erase(runtime.lerpRecords.begin() + index);
        }
    }
}

}  // namespace

// Waits are tested even for a frame time of 0. They go first, so an interpolation that a resumed
// run leaves in the list advances in this same step.
void stepScripts(ScriptEngine& engine, std::int32_t frameMs, const WaitInputs& inputs) {
    resumeWaits(engine, frameMs, inputs);
    if (frameMs != 0) advanceInterpolations(engine, frameMs);
}

}  // namespace yeb::test
