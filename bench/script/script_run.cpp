// Whole script runs through the real engine and member library. A counting loop of about 1,000,000 lines
// (LOCAL counter, SET with arithmetic, IF with a comparison, GOTO) against the same operations on dynamic
// values in a C++ loop; and 1,000 character scripts looping on Pause(0), all resumed each frame by the
// stepper, against evaluating their Pause lines alone.
#include <benchmark/benchmark.h>

#include "base/text.h"
#include "base/variant_ops.h"
#include "bench/engine_game.h"
#include "bench/paired_timing.h"
#include "script/compiler.h"
#include "support/script_stepper.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

constexpr std::int32_t LoopRounds = 333'334;  // three lines a round
constexpr std::int64_t LoopLines = 3LL * LoopRounds;
constexpr int WaitingScripts = 1000;
// Every side runs untimed first, so that no side's figure holds a cold first pass.
constexpr double WarmUp = 0.2;

using Game = EngineGame;

void BM_LoopScript(benchmark::State& state) {
    Game game;
    game.data.globalScripts[1] =
        compiled("LOCAL n\r\n:top\r\nSET n = n + 1\r\nIF n < " + std::to_string(LoopRounds) + "\r\nGOTO top\r\nENDIF");
    for (auto _ : state)
        benchmark::DoNotOptimize(game.engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1}));
    state.counters["ns_per_line"] =
        benchmark::Counter(static_cast<double>(LoopLines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopScript)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp);

// The baseline: the loop's additions and comparisons on dynamic values, with nothing of the interpreter.
void loopVariants() {
    const Variant one = Variant::fromDouble(1.0);
    const Variant limit = Variant::fromDouble(LoopRounds);
    Variant n = Variant::fromLong(0);
    do {
        n = add(n, one);
    } while (lessThan(n, limit).toBoolean());
    benchmark::DoNotOptimize(n);
}

void BM_LoopVariants(benchmark::State& state) {
    for (auto _ : state) loopVariants();
    state.counters["ns_per_line"] =
        benchmark::Counter(static_cast<double>(LoopLines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopVariants)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp);

void BM_ResumeWaitingScripts(benchmark::State& state) {
    Game game;
    Map& map = game.state.maps.append();
    map.characters.resize(WaitingScripts);
    for (int i = 0; i < WaitingScripts; ++i) {
        map.characters[static_cast<std::size_t>(i)].scripts[0] = compiled(":top\r\nPause(0)\r\nGOTO top");
        game.engine.runScript({.ownerKind = ScriptOwnerKind::character, .ownerIndex = i, .event = 0, .map = 0});
    }
    for (auto _ : state) test::stepScripts(game.engine, 16);
    if (game.runtime.waitRecords.size() != WaitingScripts) state.SkipWithError("the scripts stopped waiting");
}
BENCHMARK(BM_ResumeWaitingScripts)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp);

// The baseline: the same Pause lines evaluated through the same member library, with no runs around them.
void BM_EvaluatePauseLines(benchmark::State& state) {
    Game game;
    const Script script = compiled("Pause(0)");
    RunBudget budget;
    for (auto _ : state) {
        for (int i = 0; i < WaitingScripts; ++i) {
            budget.refill(0);
            benchmark::DoNotOptimize(
                evaluateLine(script.lines[0], LineMode::value, Variant(), game.engine.members(), budget));
        }
    }
}
BENCHMARK(BM_EvaluatePauseLines)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp);

// The two sides of each pair above, timed alternately within every iteration (see paired_timing.h): on a
// busy machine their ratio holds where the separate figures swing.
void BM_LoopScriptAgainstVariants(benchmark::State& state) {
    Game game;
    game.data.globalScripts[1] =
        compiled("LOCAL n\r\n:top\r\nSET n = n + 1\r\nIF n < " + std::to_string(LoopRounds) + "\r\nGOTO top\r\nENDIF");
    bench::timeAgainstBaseline(
        state, "script",
        [&] {
            benchmark::DoNotOptimize(game.engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1}));
        },
        "variants", loopVariants);
}
BENCHMARK(BM_LoopScriptAgainstVariants)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp);

void BM_ResumeAgainstPauseLines(benchmark::State& state) {
    Game game;
    Map& map = game.state.maps.append();
    map.characters.resize(WaitingScripts);
    for (int i = 0; i < WaitingScripts; ++i) {
        map.characters[static_cast<std::size_t>(i)].scripts[0] = compiled(":top\r\nPause(0)\r\nGOTO top");
        game.engine.runScript(
            {.ownerKind = ScriptOwnerKind::character, .ownerIndex = i, .map = 0, .resumeArgument = 0});
    }
    const Script script = compiled("Pause(0)");
    RunBudget budget;
    bench::timeAgainstBaseline(
        state, "resume", [&] { test::stepScripts(game.engine, 16); }, "pause_lines",
        [&] {
            for (int i = 0; i < WaitingScripts; ++i) {
                budget.refill(0);
                benchmark::DoNotOptimize(
                    evaluateLine(script.lines[0], LineMode::value, Variant(), game.engine.members(), budget));
            }
        });
    if (game.runtime.waitRecords.size() != WaitingScripts) state.SkipWithError("the scripts stopped waiting");
}
BENCHMARK(BM_ResumeAgainstPauseLines)->Unit(benchmark::kMillisecond)->MinWarmUpTime(WarmUp);

}  // namespace
}  // namespace yeb
