// Whole script runs through the real engine and member library. A counting loop of about 1,000,000 lines
// (LOCAL counter, SET with arithmetic, IF with a comparison, GOTO) against the same operations on dynamic
// values in a C++ loop; 1,000 character scripts looping on Pause(0), all resumed each frame by the
// program's own loop, against evaluating their Pause lines alone; one such script holding long texts in its
// LOCAL variables against one holding none; and a script that joins a long text without a wait until its budget
// stops it, the longest frame such a script can make, against the same joins on dynamic values.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/shell/script_timers.h"
#include "base/text.h"
#include "base/variant_ops.h"
#include "bench/engine_game.h"
#include "bench/paired_timing.h"
#include "bench/quiet_shell.h"
#include "bench/run_length.h"
#include "script/compiler.h"
#include "script/run_budget.h"

namespace yeb {
namespace {

constexpr std::int32_t LoopRounds = 333'334;  // three lines a round
constexpr std::int64_t LoopLines = 3LL * LoopRounds;
constexpr int WaitingScripts = 1000;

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
BENCHMARK(BM_LoopScript)->Unit(benchmark::kMillisecond)->Apply(bench::warmedUp);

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
BENCHMARK(BM_LoopVariants)->Unit(benchmark::kMillisecond)->Apply(bench::warmedUp);

// The shell's services with runs going to the game's engine, as the program's shell sends them.
class EngineShell final : public ShellServices {
  public:
    explicit EngineShell(ScriptEngine& engine) : engine_(engine) {}
    void runScript(const ScriptRun& run) override { engine_.runScript(run); }
    bool applyInterpolation(const LerpRecord& record, const Variant& value) override {
        return quiet_.applyInterpolation(record, value);
    }
    std::int32_t colorLerp(std::int32_t from, std::int32_t to, float t) override {
        return quiet_.colorLerp(from, to, t);
    }
    bool collisionHits(std::int32_t map, const Rect& rect, std::int32_t level) override {
        return quiet_.collisionHits(map, rect, level);
    }
    void updateInterfaceScreens() override {}
    void keyPress(std::int32_t) override {}
    void initBuiltinWindows(bool) override {}
    std::int32_t loadGame(const std::filesystem::path& path) override { return quiet_.loadGame(path); }
    void playMusic(std::int32_t) override {}
    void renderFrame() override {}
    void logError(std::u16string_view) override {}

  private:
    ScriptEngine& engine_;
    QuietShell quiet_;
};

constexpr const char* PauseLoop = ":top\r\nPause(0)\r\nGOTO top";

struct WaitingGame : EngineGame {
    EngineShell shell{engine};
    std::size_t scripts;

    explicit WaitingGame(const std::string& source = PauseLoop, int count = WaitingScripts)
        : scripts(static_cast<std::size_t>(count)) {
        Map& map = state.maps.append();
        map.characters.resize(scripts);
        for (int i = 0; i < count; ++i) {
            map.characters[static_cast<std::size_t>(i)].scripts[0] = compiled(source);
            engine.runScript({.ownerKind = ScriptOwnerKind::character, .ownerIndex = i, .map = 0, .resumeArgument = 0});
        }
    }
    void frame() { resumeWaitingScripts(state, 16, shell); }
    bool stillWaiting() const { return state.scripts.waitRecords.size() == scripts; }
};

void BM_ResumeWaitingScripts(benchmark::State& state) {
    WaitingGame game;
    for (auto _ : state) game.frame();
    if (!game.stillWaiting()) state.SkipWithError("the scripts stopped waiting");
}
BENCHMARK(BM_ResumeWaitingScripts)->Unit(benchmark::kMillisecond)->Apply(bench::warmedUp);

// The same scripts holding four local variables each, which every resumption carries into its run.
void BM_ResumeWaitingScriptsWithLocals(benchmark::State& state) {
    WaitingGame game("LOCAL a\r\nLOCAL b\r\nLOCAL c\r\nLOCAL d\r\n:top\r\nPause(0)\r\nGOTO top");
    for (auto _ : state) game.frame();
    if (!game.stillWaiting()) state.SkipWithError("the scripts stopped waiting");
}
BENCHMARK(BM_ResumeWaitingScriptsWithLocals)->Unit(benchmark::kMillisecond)->Apply(bench::warmedUp);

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
BENCHMARK(BM_EvaluatePauseLines)->Unit(benchmark::kMillisecond)->Apply(bench::warmedUp);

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
BENCHMARK(BM_LoopScriptAgainstVariants)->Unit(benchmark::kMillisecond)->Apply(bench::warmedUp);

void BM_ResumeAgainstPauseLines(benchmark::State& state) {
    WaitingGame game;
    const Script script = compiled("Pause(0)");
    RunBudget budget;
    bench::timeAgainstBaseline(
        state, "resume", [&] { game.frame(); }, "pause_lines",
        [&] {
            for (int i = 0; i < WaitingScripts; ++i) {
                budget.refill(0);
                benchmark::DoNotOptimize(
                    evaluateLine(script.lines[0], LineMode::value, Variant(), game.engine.members(), budget));
            }
        });
    if (!game.stillWaiting()) state.SkipWithError("the scripts stopped waiting");
}
BENCHMARK(BM_ResumeAgainstPauseLines)->Unit(benchmark::kMillisecond)->Apply(bench::warmedUp);

// Four LOCAL texts, each seed doubled 20 times (2^20 characters from "x", none from ""), then the Pause loop.
std::string holdingTexts(const std::string& seed) {
    std::string source = "LOCAL a\r\nLOCAL b\r\nLOCAL c\r\nLOCAL d\r\nSET a = \"" + seed + "\"\r\n";
    for (int doubling = 0; doubling < 20; ++doubling) source += "SET a = a & a\r\n";
    return source + "SET b = a\r\nSET c = a\r\nSET d = a\r\n" + PauseLoop;
}

// A resumption hands the waiting script its variables as they are: long texts cost nothing per frame against
// empty ones in the same script, and the ratio stays near 1 (a copy of them at every resume made it over a thousand).
void BM_ResumeHoldingLongTextsAgainstNone(benchmark::State& state) {
    WaitingGame holding(holdingTexts("x"), 1);
    WaitingGame plain(holdingTexts(""), 1);
    bench::timeAgainstBaseline(
        state, "long_texts", [&] { holding.frame(); }, "none", [&] { plain.frame(); }, "us");
    if (!holding.stillWaiting() || !plain.stillWaiting()) state.SkipWithError("the scripts stopped waiting");
}
BENCHMARK(BM_ResumeHoldingLongTextsAgainstNone)->Apply(bench::warmedUp);

constexpr std::size_t LongText = std::size_t{1} << 22;
// A join is charged for the text it reads and the text it makes; the join whose charge passes the budget is made.
constexpr std::int64_t JoinsUntilStopped = DefaultRunBudget * TextCharactersPerUnit / (2 * LongText) + 1;

void joinLongText(const Variant& text) {
    const Variant empty = Variant::fromString(u"");
    Variant joined;
    for (std::int64_t join = 0; join < JoinsUntilStopped; ++join) joined = concat(text, empty);
    benchmark::DoNotOptimize(joined);
}

// The run takes a fraction of a second however long its text: the budget bounds the characters it moves.
void BM_JoinLongTextUntilStoppedAgainstJoins(benchmark::State& state) {
    Game game;
    const Variant text = Variant::fromString(std::u16string(LongText, u'x'));
    game.state.variables = {{u"s", text}, {u"t", Variant()}};
    game.data.globalScripts[1] = compiled(":top\r\nSET t = s & \"\"\r\nGOTO top");
    bool stopped = true;
    bench::timeAgainstBaseline(
        state, "script",
        [&] {
            game.data.globalScripts[1].stoppedByBudget = false;  // a stopped script runs no more: each run is its first
            const Variant result = game.engine.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1});
            stopped = stopped && result.type() == VarType::Error;
        },
        "joins", [&] { joinLongText(text); });
    if (!stopped) state.SkipWithError("the budget did not stop the script");
}
BENCHMARK(BM_JoinLongTextUntilStoppedAgainstJoins)->Unit(benchmark::kMillisecond)->Apply(bench::warmedUp);

}  // namespace
}  // namespace yeb
