#include "save/saved_map_lists.h"

#include <span>
#include <string_view>

#include "base/error.h"
#include "game/map_objects.h"
#include "save/saved_lists.h"

namespace yeb {

namespace {

constexpr std::int32_t SavedVersion = SavedListsVersion;

template <class Record, class Write>
void writeList(ByteBuffer& buffer, const std::vector<Record>& list, Write write) {
    buffer.appendInt32(static_cast<std::int32_t>(list.size()) - 1);
    for (const Record& entry : list) write(entry);
}

}  // namespace

void writeMapLists(ByteBuffer& buffer, const Map& map, const SlotContexts& contexts) {
    const StoredForm form{SavedVersion, true};
    const MapContext& context = contexts.list;
    // A writer of one entry of the list, as writeList calls it.
    const auto entry = [&](auto write, const MapContext& own) {
        return [&buffer, &form, &own, write](const auto& record) { write(buffer, record, form, own); };
    };
    writeList(buffer, map.dynamicObjects, entry(writeDynamicObject, context));
    writeList(buffer, map.doors, entry(writeDoor, context));
    writeList(buffer, map.zones, entry(writeZone, context));
    writeList(buffer, map.blockingRects, entry(writeBlockingRect, context));
    writeList(buffer, map.characters, entry(writeCharacter, contexts.characters));
    writeList(buffer, map.vehicles, entry(writeVehicle, context));
    writeList(buffer, map.sceneries, entry(writeScenery, context));
    writeList(buffer, map.mapItems, entry(writeMapItem, context));
    writeList(buffer, map.lights, entry(writeLight, context));
    writeList(buffer, map.projectiles,
              [&](const Projectile& projectile) { writeProjectile(buffer, projectile, SavedVersion, context); });
    writeList(buffer, map.wallBlocks, entry(writeWallBlock, context));
    writeList(buffer, map.turrets, entry(writeTurret, context));
    writeList(buffer, map.spawns, entry(writeSpawn, context));
    writeList(buffer, map.fields, entry(writeField, context));
}

void readMapLists(ByteBuffer& buffer, std::int32_t version, Map& map, const SlotContexts& contexts) {
    const StoredForm form{version, true};
    const MapContext& context = contexts.list;
    // A reader of one entry, as readSavedList calls it on the record it has just appended.
    const auto entry = [&](auto read, const MapContext& own) {
        return [&buffer, &form, &own, read](auto& record, std::int32_t) { read(buffer, form, record, own); };
    };
    readSavedList(buffer, map.dynamicObjects, u"dynamicObjects", entry(readDynamicObject, context));
    readSavedList(buffer, map.doors, u"doors", entry(readNewDoor, context));
    readSavedList(buffer, map.zones, u"zones", entry(readZone, context));
    readSavedList(buffer, map.blockingRects, u"blockingRects", [&](BlockingRect& rect, std::int32_t index) {
        readBlockingRect(buffer, form, rect, index, context);
    });
    readSavedList(buffer, map.characters, u"characters", entry(readNewCharacter, contexts.characters));
    readSavedList(buffer, map.vehicles, u"vehicles", entry(readVehicle, context));
    readSavedList(buffer, map.sceneries, u"sceneries", entry(readScenery, context));
    readSavedList(buffer, map.mapItems, u"mapItems", entry(readMapItem, context));
    readSavedList(buffer, map.lights, u"lights",
                  [&](Light& light, std::int32_t index) { readLight(buffer, form, light, index, context); });
    readSavedList(buffer, map.projectiles, u"projectiles",
                  [&](Projectile& projectile, std::int32_t) { readProjectile(buffer, version, projectile, context); });
    readSavedList(buffer, map.wallBlocks, u"wallBlocks", entry(readWallBlock, context));
    readSavedList(buffer, map.turrets, u"turrets", entry(readTurret, context));
    readSavedList(buffer, map.spawns, u"spawns", entry(readSpawn, context));
    if (version >= SavedFieldsFrom) readSavedList(buffer, map.fields, u"fields", entry(readField, context));
}

}  // namespace yeb
