// Compiling typical script source (SET, IF, calls with nested arguments, strings), as every old record is
// compiled at load time, against copying the same source text in the same iterations.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "base/memory_limit.h"
#include "base/text.h"
#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/run_length.h"
#include "script/compiler.h"

namespace yeb {
namespace {

constexpr int Lines = 10000;

// Ten lines in the editor's style, repeated; the GOTO finds its label.
std::u16string typicalSource() {
    const char* block[] = {
        ":top",
        "SET damage = damage / 2",
        "IF Char(\"main\").HP <= 0 And Not dead",
        "MsgBox.Show(\"You have \" & Main.Money & \" gold.\", \"Yes\", \"No\")",
        "SET Char(\"guard\").X = Char(\"main\").X + 64 * (count - 1)",
        "ELSEIF answer = \"yes\" Or count > 3",
        "Sound.Play(\"door\", Char(\"main\").X, Char(\"main\").Y)",
        "GOTO top",
        "ELSE",
        "SET count = count + 1",
        "ENDIF",
    };
    std::string source;
    int lines = 0;
    while (lines < Lines) {
        for (const char* line : block) {
            source += line;
            source += "\r\n";
            if (line[0] != ':') ++lines;
        }
    }
    return fromUtf8(source);
}

// The compile and the copy of its source alternate within each iteration (bench/paired_timing.h), so a busy
// machine slows both alike. Each round compiles into a fresh record and copies into a fresh string, as a load
// builds fresh records, and frees what it built, as the game a load replaces is freed; the heap keeps what was
// freed as the program's does (base/memory_limit.h). lines_per_s is the compiler's own throughput over the compile time
// alone.
void BM_CompileScript(benchmark::State& state) {
    keepFreedMemoryInHeap();
    std::u16string source = typicalSource();
    std::size_t lines = 0;
    bench::timeAgainstBaseline(
        state, "compile",
        [&] {
            Script script;
            script.source = std::move(source);
            compileScript(script);
            benchmark::DoNotOptimize(script.lines.data());
            lines = script.lines.size();
            source = std::move(script.source);
        },
        "copy_source",
        [&] {
            std::u16string copy(source);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    bench::proveWork(state, {{"lines_per_s", static_cast<double>(lines) / (state.counters["compile_ms"] / 1e3)}});
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_CompileScript)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::warmUp(0.5))
    ->MinTime(bench::minTime(0.5));

// The copy alone, back to back, where the source stays in the caches between rounds.
void BM_CopySource(benchmark::State& state) {
    const std::u16string source = typicalSource();
    std::u16string copy(source.size(), u'\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), source.size() * sizeof(char16_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_CopySource)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yeb
