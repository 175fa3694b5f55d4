// Hostile tile-set files: any bytes end in a clean error or a record, never a crash or a huge allocation.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "data/game/tileset_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        yeb::readTilesetFile(std::vector<std::uint8_t>(data, data + size), u"0.yt0");
    } catch (const yeb::Error&) {
    }
    return 0;
}
