/*
 * Assembles a whole map file: the version, the header, then the lists in a fixed order, with each
 * entry's layout left to the map writer. One MapFormat, marked as not from a save, goes to every
 * entry writer, so sections and entries follow the same version.
 */
#include "support/map_file_writer.h"

namespace yeb::test {

namespace {

// An empty list still writes its bound, -1, so the section keeps its place.
template <class Plan, class Write>
void section(BufferWriter& out, const std::vector<Plan>& entries, const MapFormat& format, Write write) {
    out.upperBound(static_cast<std::int32_t>(entries.size()) - 1);
    for (const Plan& entry : entries) write(out, entry, format);
}

}  // namespace

Bytes writeMapFile(const MapFileSpec& plan) {
    const MapFormat format{plan.version, false};
    BufferWriter out;
    out.int32(plan.version);
    writeMapHeader(out, plan.header, format);
    section(out, plan.dynamicObjects, format, writeDynamicObjectEntry);
    section(out, plan.doors, format, writeDoorEntry);
    section(out, plan.zones, format, writeZoneEntry);
    out.int32(static_cast<std::int32_t>(plan.blockingRects.size()) - 1);
    for (const auto& rect : plan.blockingRects) {
        for (std::int32_t v : rect) out.int32(v);
    }
    section(out, plan.characters, format, writeCharacterEntry);
    section(out, plan.vehicles, format, writeVehicleEntry);
    section(out, plan.sceneries, format, writeSceneryEntry);
    section(out, plan.mapItems, format, writeMapItemEntry);
    section(out, plan.lights, format, writeLightEntry);
    section(out, plan.wallBlocks, format, writeWallBlockEntry);
    if (plan.version < 100307) out.int32(0x7F7F7F7F);
    section(out, plan.turrets, format, writeTurretEntry);
    // Spawns or fields given for an older version are dropped silently: 100400 writes the spawns
    // but not the fields.
    if (plan.version >= 100352) section(out, plan.spawns, format, writeSpawnEntry);
    if (plan.version >= 100433) section(out, plan.fields, format, writeFieldEntry);
    return out.data();
}

}  // namespace yeb::test
