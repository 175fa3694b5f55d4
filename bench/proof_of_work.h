#pragma once
// The counters that show a benchmark did the work it names: the particles it moved, the quads it drew, the
// records it read. Each is reported as a counter and named in the run's label ("work: clouds, drops"), which
// tools/check_bench.sh reads from the results: a run whose proof is zero, or not a number, measured nothing
// (a scene whose objects a new cap removed, a file a new bound refuses), and fails CI's brief run.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace yeb::bench {

inline constexpr const char* WorkLabel = "work: ";

using Proofs = std::vector<std::pair<std::string, double>>;

inline void proveWork(benchmark::State& state, const Proofs& proofs) {
    std::string label;
    for (const auto& [name, value] : proofs) {
        state.counters[name] = value;
        label += label.empty() ? WorkLabel : ", ";
        label += name;
    }
    state.SetLabel(label);
}

}  // namespace yeb::bench
