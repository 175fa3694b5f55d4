#include "world_testing.h"

namespace yeb::test {

namespace {

template <class Spec, class Write>
void section(BufferWriter& out, const std::vector<Spec>& entries, const MapFormat& format, Write write) {
    out.upperBound(static_cast<std::int32_t>(entries.size()) - 1);
    for (const Spec& entry : entries) write(out, entry, format);
}

}  // namespace

Bytes writeMapFile(const MapFileSpec& spec) {
    const MapFormat format{spec.version, false};
    BufferWriter out;
    out.int32(spec.version);
    writeMapHeader(out, spec.header, format);
    section(out, spec.dynamicObjects, format, writeDynamicObjectEntry);
    section(out, spec.doors, format, writeDoorEntry);
    section(out, spec.zones, format, writeZoneEntry);
    out.int32(static_cast<std::int32_t>(spec.blockingRects.size()) - 1);
    for (const auto& rect : spec.blockingRects) {
        for (std::int32_t v : rect) out.int32(v);
    }
    section(out, spec.characters, format, writeCharacterEntry);
    section(out, spec.vehicles, format, writeVehicleEntry);
    section(out, spec.sceneries, format, writeSceneryEntry);
    section(out, spec.mapItems, format, writeMapItemEntry);
    section(out, spec.lights, format, writeLightEntry);
    section(out, spec.wallBlocks, format, writeWallBlockEntry);
    if (spec.version < 100307) out.int32(0x7F7F7F7F);
    section(out, spec.turrets, format, writeTurretEntry);
    if (spec.version >= 100352) section(out, spec.spawns, format, writeSpawnEntry);
    if (spec.version >= 100433) section(out, spec.fields, format, writeFieldEntry);
    return out.data();
}

}  // namespace yeb::test
