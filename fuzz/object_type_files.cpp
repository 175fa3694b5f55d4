// Hostile door, vehicle, scenery and turret type files: each reader gets the same bytes.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "data/game/object_type_files.h"

namespace {

template <class Read>
void attempt(const std::uint8_t* data, size_t size, Read read) {
    try {
        read(std::vector<std::uint8_t>(data, data + size), u"0.type");
    } catch (const yeb::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    attempt(data, size, yeb::readDoorTypeFile);
    attempt(data, size, yeb::readVehicleTypeFile);
    attempt(data, size, yeb::readSceneryTypeFile);
    attempt(data, size, yeb::readTurretTypeFile);
    return 0;
}
