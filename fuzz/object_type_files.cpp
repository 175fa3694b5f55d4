// Hostile door, vehicle, scenery and turret type files: each reader gets the same bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "base/error.h"
#include "game/object_type_files.h"

namespace {

// The readers read the bytes in place, as the game's load does, holding numbers past their kinds.
template <class Read>
void attempt(const std::uint8_t* data, size_t size, Read read) {
    yeb::HeldNumbers held;
    try {
        yeb::ByteBuffer::readBorrowed(std::span<const std::uint8_t>(data, size), u"0.type",
                                      [&](yeb::ByteBuffer& file) { read(file, &held); });
    } catch (const yeb::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    attempt(data, size, [](yeb::ByteBuffer& file, yeb::HeldNumbers* held) { yeb::readDoorTypeFile(file, held); });
    attempt(data, size, [](yeb::ByteBuffer& file, yeb::HeldNumbers* held) { yeb::readVehicleTypeFile(file, held); });
    attempt(data, size, [](yeb::ByteBuffer& file, yeb::HeldNumbers* held) { yeb::readSceneryTypeFile(file, held); });
    attempt(data, size, [](yeb::ByteBuffer& file, yeb::HeldNumbers* held) { yeb::readTurretTypeFile(file, held); });
    return 0;
}
