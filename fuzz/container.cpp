// Hostile container files: any bytes must end in a clean error or a table, never a crash or a huge allocation.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "data/resources.h"

// The fuzzers' own allocation limit: a table that could not fit in it is refused before inflating.
constexpr std::uint64_t MemoryLimit = 256u << 20;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (int legacyNameLength : {50, 4}) {
        try {
            yeb::Resources resources;
            resources.assign(yeb::parseResourceContainer(bytes, u"fuzz.yrc", legacyNameLength, MemoryLimit));
            resources.countNumberedResources(u"*.ydo");
        } catch (const yeb::Error&) {
        }
    }
    return 0;
}
