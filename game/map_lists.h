#pragma once
// The object lists of a map, each named once, in the order map files and saved games store them: its stored
// name, the name of one entry in the game state's digest, its member of the map, the versions whose files hold
// it and the routines that read, write and describe one entry. Whatever walks every list (the save's writer and
// reader, the map loader, the digest, the fuzz targets and the tests that need one entry of each) walks this
// table, so a new list is one more line of forEachMapList and nothing else is left to find.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/map.h"
#include "game/map_character.h"
#include "game/map_objects.h"

namespace yeb {

// Map files from these versions on hold the spawns and the fields; saves hold the fields from the same version.
inline constexpr std::int32_t SpawnsVersion = 100352;
inline constexpr std::int32_t FieldsVersion = 100433;
// No map file holds the projectiles: they exist only in a running game, and so in its saves.
inline constexpr std::int32_t NeverInMapFiles = std::numeric_limits<std::int32_t>::max();

// One list: Member is the map's vector, Read, Write and Describe the routines of one of its entries.
template <auto Member, auto Read, auto Write, auto Describe>
struct MapList {
    using Record = typename std::remove_cvref_t<decltype(std::declval<Map&>().*Member)>::value_type;

    std::u16string_view name;    // as its section is named in errors
    std::string_view entryName;  // one entry, as the digest names it
    std::int32_t mapFilesFrom = 0;
    std::int32_t savesFrom = 0;

    static std::vector<Record>& of(Map& map) { return map.*Member; }
    static const std::vector<Record>& of(const Map& map) { return map.*Member; }

    // Reads the entry at index, one just appended to the list. Lights and blocking rectangles are told their
    // index; the projectiles, which only saves hold, their version alone.
    static void read(ByteBuffer& buffer, StoredForm form, Record& entry, std::int32_t index,
                     const MapContext& context) {
        using R = decltype(Read);
        if constexpr (std::is_invocable_v<R, ByteBuffer&, StoredForm, Record&, std::int32_t, const MapContext&>) {
            Read(buffer, form, entry, index, context);
        } else if constexpr (std::is_invocable_v<R, ByteBuffer&, StoredForm, Record&, const MapContext&>) {
            Read(buffer, form, entry, context);
        } else {
            Read(buffer, form.version, entry, context);
        }
    }

    static void write(ByteBuffer& buffer, const Record& entry, StoredForm form, const MapContext& context) {
        if constexpr (std::is_invocable_v<decltype(Write), ByteBuffer&, const Record&, StoredForm, const MapContext&>) {
            Write(buffer, entry, form, context);
        } else {
            Write(buffer, entry, form.version, context);
        }
    }

    static void describe(FieldDescriber& sync, const Record& entry, const MapContext& context) {
        Describe(sync, entry, context);
    }
};

// Calls visit with each list, in stored order.
template <class Visit>
constexpr void forEachMapList(Visit&& visit) {
    visit(MapList<&Map::dynamicObjects, readDynamicObject, writeDynamicObject, describeDynamicObject>{u"dynamicObjects",
                                                                                                      "dynamicObject"});
    visit(MapList<&Map::doors, readNewDoor, writeDoor, describeDoor>{u"doors", "door"});
    visit(MapList<&Map::zones, readZone, writeZone, describeZone>{u"zones", "zone"});
    visit(MapList<&Map::blockingRects, readBlockingRect, writeBlockingRect, describeBlockingRect>{u"blockingRects",
                                                                                                  "blockingRect"});
    visit(MapList<&Map::characters, readNewCharacter, writeCharacter, describeCharacter>{u"characters", "character"});
    visit(MapList<&Map::vehicles, readVehicle, writeVehicle, describeVehicle>{u"vehicles", "vehicle"});
    visit(MapList<&Map::sceneries, readScenery, writeScenery, describeScenery>{u"sceneries", "scenery"});
    visit(MapList<&Map::mapItems, readMapItem, writeMapItem, describeMapItem>{u"mapItems", "mapItem"});
    visit(MapList<&Map::lights, readLight, writeLight, describeLight>{u"lights", "light"});
    visit(MapList<&Map::projectiles, readProjectile, writeProjectile, describeProjectile>{u"projectiles", "projectile",
                                                                                          NeverInMapFiles});
    visit(MapList<&Map::wallBlocks, readWallBlock, writeWallBlock, describeWallBlock>{u"wallBlocks", "wallBlock"});
    visit(MapList<&Map::turrets, readTurret, writeTurret, describeTurret>{u"turrets", "turret"});
    visit(MapList<&Map::spawns, readSpawn, writeSpawn, describeSpawn>{u"spawns", "spawn", SpawnsVersion});
    visit(
        MapList<&Map::fields, readField, writeField, describeField>{u"fields", "field", FieldsVersion, FieldsVersion});
}

inline constexpr std::size_t MapListCount = [] {
    std::size_t count = 0;
    forEachMapList([&count](const auto&) { ++count; });
    return count;
}();

}  // namespace yeb
