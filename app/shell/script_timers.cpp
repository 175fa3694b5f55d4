#include "app/shell/script_timers.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "base/variant_ops.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

// A waited-for character that is gone counts as having finished its walk.
bool characterIdle(const GameState& state, std::int32_t map, std::int32_t index) {
    if (map < -1 || map > state.maps.upper()) return true;
    const auto& characters = state.maps[map].characters;
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) return true;
    const Character& character = characters[static_cast<std::size_t>(index)];
    return character.commandQueueTop == -1 && character.stepDistance <= 0.0f;
}

bool conditionsHold(GameState& state, WaitRecord& wait, std::int32_t frameElapsedMs) {
    int met = 0;
    int total = 0;
    if (wait.waitMs != 0) {
        ++total;
        // Held: a wait as low as a script or a saved game can give runs out, never wraps round.
        if (wait.waitMs != -1) wait.waitMs = addHeld(wait.waitMs, -frameElapsedMs);
        if (wait.waitMs <= 0) {
            wait.waitMs = -1;
            ++met;
        }
    }
    // With no local player no button is held. Found only for the waits on input: a whole Player made and
    // dropped for every waiting script in every frame costs more than the test itself.
    if (wait.inputBits != 0) {
        const auto playerIndex = static_cast<std::size_t>(state.localPlayer);
        Player* player = playerIndex < state.players.size() ? &state.players[playerIndex] : nullptr;
        if ((wait.inputBits & WaitInputAction) != 0) {
            ++total;
            if (player != nullptr && player->actionLatch == 0 && player->actionButton != 0) {
                ++met;
                player->actionLatch = -1;
            }
        }
        if ((wait.inputBits & WaitInputCancel) != 0) {
            ++total;
            if (player != nullptr && player->menuButton != 0) ++met;
        }
        if ((wait.inputBits & WaitInputDirection) != 0) {
            ++total;
            if (player != nullptr && player->moveLatch == 0 && player->directionBits != 0) {
                ++met;
                player->moveLatch = -1;
            }
        }
    }
    if (wait.waitCharacter >= 0) {
        ++total;
        if (characterIdle(state, waitedCharacterMap(wait), wait.waitCharacter)) ++met;
    }
    if ((wait.conditionBits & WaitNoScreenOpen) != 0) {
        ++total;
        if (state.currentScreen == 0) ++met;
    }
    if ((wait.conditionBits & WaitPanFinished) != 0) {
        ++total;
        if (state.cameraPanActive == 0 || state.cameraPanElapsed == state.cameraPanDuration) ++met;
    }
    switch (wait.mode) {
        case WaitMode::any:
            return met >= 1;
        case WaitMode::all:
            return met == total;
    }
    return false;
}

// Removes record index if it is still there; a script that ran meanwhile may have emptied the list.
template <typename Record>
void removeAt(std::vector<Record>& records, std::size_t index) {
    if (index < records.size()) records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

void resumeWaitingScripts(GameState& state, std::int32_t frameElapsedMs, ShellServices& services) {
    auto& waits = state.scripts.waitRecords;
    // A run only appends to the list (nothing in a run reads it, and saves and loads happen outside the
    // runs), so the records below a resumed one keep their places until the walk is over: the resumed ones
    // are removed then, in one pass, instead of each shifting every later record as it goes.
    std::vector<unsigned char> resumed;  // bytes, not bits: read once per record in the pass below
    for (std::size_t i = waits.size(); i-- > 0;) {
        if (i >= waits.size()) continue;  // a resumed script cleared records above this one
        if (!conditionsHold(state, waits[i], frameElapsedMs)) continue;
        // The run takes the record's frame, variables and all, without a copy: a script that holds long
        // texts through its waits costs no more at a resume than one that holds none. The record keeps what
        // tells its resumption and goes once the run is over; nothing reads it meanwhile (see above).
        const ScriptRun resumption = resumptionOf(waits[i]);
        state.scripts.resumeFrame = std::move(waits[i].frame);
        state.scripts.resumingFromWait = true;
        const std::size_t found = waits.size();
        services.runScript(resumption);
        if (waits.size() >= found && resumptionOf(waits[i]) == resumption) {
            if (resumed.empty()) resumed.resize(i + 1, 0);
            resumed[i] = 1;
            continue;
        }
        // The run replaced the list (fewer records, or another at the resumed one's place): the records
        // marked so far went with it, and the place the resumed record had goes now, whatever holds it.
        resumed.assign(resumed.size(), 0);
        removeAt(waits, i);
    }
    // The marks cover the records that were there before the runs (the list only grows meanwhile); the
    // records the runs appended after them all stay.
    const std::size_t marked = resumed.size() < waits.size() ? resumed.size() : waits.size();
    std::size_t kept = 0;
    while (kept < marked && resumed[kept] == 0) ++kept;
    if (kept == marked) return;
    const std::size_t count = waits.size();
    for (std::size_t k = kept; k < marked; ++k) {
        if (resumed[k] != 0) continue;
        waits[kept] = std::move(waits[k]);
        ++kept;
    }
    for (std::size_t k = marked; k < count; ++k) {
        waits[kept] = std::move(waits[k]);
        ++kept;
    }
    waits.resize(kept);
}

void stepInterpolations(GameState& state, std::int32_t frameElapsedMs, ShellServices& services) {
    auto& lerps = state.scripts.lerpRecords;
    for (std::size_t i = lerps.size(); i-- > 0;) {
        if (i >= lerps.size()) continue;
        LerpRecord& lerp = lerps[i];
        const std::int32_t elapsed = addHeld(lerp.elapsedMs, frameElapsedMs);
        lerp.elapsedMs = elapsed > lerp.durationMs ? lerp.durationMs : elapsed;
        const bool finished = lerp.elapsedMs == lerp.durationMs;
        const LerpRecord record = lerp;
        bool keep = true;
        try {
            if (record.durationMs <= 0) raise(err::DivisionByZero);
            // The frame never makes an elapsed time below 0, but a saved game may hold one: it counts as the start.
            const float t =
                std::max(static_cast<float>(record.elapsedMs) / static_cast<float>(record.durationMs), 0.0f);
            Variant value;
            if (record.isColour != 0) {
                const std::int32_t from = record.startValue.toLong();
                const std::int32_t to = record.targetValue.toLong();
                value = Variant::fromLong(services.colorLerp(from, to, t));
            } else {
                value = add(multiply(Variant::fromSingle(1.0f - t), record.startValue),
                            multiply(Variant::fromSingle(t), record.targetValue));
            }
            state.scripts.applyingLerp = true;
            keep = services.applyInterpolation(record, value);
            state.scripts.applyingLerp = false;
        } catch (const Error& error) {
            // A value that cannot be interpolated (a text, say) ends this interpolation, not the game.
            state.scripts.applyingLerp = false;
            services.logError(u"Interpolation of " + record.property + u" failed: " + error.description());
            keep = false;
        }
        if (finished || !keep) removeAt(lerps, i);
    }
}

void advanceCycle40(GameState& state, std::int32_t frameElapsedMs) {
    state.cycle40Ms += frameElapsedMs;
    if (state.cycle40Ms > 40) state.cycle40Ms = 0;
}

}  // namespace yeb
