#pragma once
// How long a benchmark runs. A full run measures; a brief run (YEB_BENCH_BRIEF=1, which `BRIEF=1
// tools/bench_all.sh` sets for CI) only shows that every benchmark still builds its scene, runs its path and does
// its work: one iteration, no warm-up, its own spans and frame counts cut short. A benchmark's own MinTime,
// MinWarmUpTime or Iterations overrides the command line's --benchmark_min_time, so each of them goes through
// these.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

namespace yeb::bench {

inline bool briefRun() {
    static const bool brief = [] {
        const char* value = std::getenv("YEB_BENCH_BRIEF");
        return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
    }();
    return brief;
}

// A positive minimum time, as the library requires; a single iteration outlasts it.
inline constexpr double BriefSeconds = 1e-6;

// The seconds a repetition runs at the least.
inline double minTime(double seconds) {
    return briefRun() ? BriefSeconds : seconds;
}

// The seconds a benchmark runs before its timed iterations; none in a brief run. The library applies a
// benchmark's own warm-up only together with its own minimum time, so a benchmark gives both.
inline double warmUp(double seconds) {
    return briefRun() ? 0.0 : seconds;
}

// Every side of a benchmark runs untimed for a fifth of a second first, so that no figure holds a cold first pass;
// then the library's default half second. For Apply.
inline void warmedUp(benchmark::internal::Benchmark* benchmark) {
    benchmark->MinWarmUpTime(warmUp(0.2))->MinTime(minTime(0.5));
}

// A fixed count of iterations a repetition runs.
inline benchmark::IterationCount iterations(benchmark::IterationCount count) {
    return briefRun() ? 1 : count;
}

// A span or count of the benchmark's own: full in a full run, the brief one in a brief run.
template <typename T>
T fullOrBrief(T full, T brief) {
    return briefRun() ? brief : full;
}

}  // namespace yeb::bench
