// Hostile statistics files.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "game/stats_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Made afresh for each input, so no run sees an earlier one's records.
    std::vector<yeb::StatDefinition> stats;
    std::array<yeb::Script, yeb::GlobalScriptCount> scripts;
    try {
        // An exception other than yeb::Error escapes and stops the fuzzer as a finding.
        yeb::loadStatsFile(std::vector<std::uint8_t>(data, data + size), stats, scripts);
    } catch (const yeb::Error&) {
    }
    return 0;
}
