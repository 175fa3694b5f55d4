#pragma once
// Times a real path and its baseline alternately within every iteration, so that a busy machine slows both
// alike: timings on one machine swing by tens of percent between processes, while the ratio of the two sums
// taken side by side holds. Reports each side's mean and the ratio as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace yeb::bench {

// unit: "ms" or "us", for the counters' names and scale.
template <typename Real, typename Baseline>
void timeAgainstBaseline(benchmark::State& state, const std::string& realName, Real&& real,
                         const std::string& baselineName, Baseline&& baseline, const std::string& unit = "ms") {
    using Clock = std::chrono::steady_clock;
    Clock::duration realTime{}, baselineTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        real();
        const auto t1 = Clock::now();
        baseline();
        const auto t2 = Clock::now();
        realTime += t1 - t0;
        baselineTime += t2 - t1;
    }
    const double perUnit = unit == "us" ? 1e6 : 1e3;
    const double n = static_cast<double>(state.iterations());
    const double realMean = std::chrono::duration<double>(realTime).count() * perUnit / n;
    const double baselineMean = std::chrono::duration<double>(baselineTime).count() * perUnit / n;
    state.counters[realName + "_" + unit] = realMean;
    state.counters[baselineName + "_" + unit] = baselineMean;
    state.counters["ratio"] = realMean / baselineMean;
}

}  // namespace yeb::bench
