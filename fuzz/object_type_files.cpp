// Hostile door, vehicle, scenery and turret type files: each reader gets the same bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "base/error.h"
#include "game/object_type_files.h"

namespace {

// The readers read the bytes in place, as the game's load does.
template <class Read>
void attempt(const std::uint8_t* data, size_t size, Read read) {
    try {
        yeb::ByteBuffer::readBorrowed(std::span<const std::uint8_t>(data, size), u"0.type", read);
    } catch (const yeb::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    attempt(data, size, [](yeb::ByteBuffer& file) { yeb::readDoorTypeFile(file); });
    attempt(data, size, [](yeb::ByteBuffer& file) { yeb::readVehicleTypeFile(file); });
    attempt(data, size, [](yeb::ByteBuffer& file) { yeb::readSceneryTypeFile(file); });
    attempt(data, size, [](yeb::ByteBuffer& file) { yeb::readTurretTypeFile(file); });
    return 0;
}
