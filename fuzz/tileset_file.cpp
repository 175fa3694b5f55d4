// Hostile tile-set files: any bytes end in a clean error or a record, never a crash or a huge allocation.
#include <cstdint>
#include <span>
#include <vector>

#include "base/error.h"
#include "game/tileset_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        yeb::ByteBuffer::readBorrowed(std::span<const std::uint8_t>(data, size), u"0.yt0", [&](yeb::ByteBuffer& file) {
            yeb::Tileset tileset;
            yeb::HeldNumbers held;
            yeb::readTilesetFile(file, tileset, &held);
        });
    } catch (const yeb::Error&) {
    }
    return 0;
}
