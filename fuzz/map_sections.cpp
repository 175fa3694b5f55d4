// Hostile map sections: the first byte picks the reader, the second the stored version and the saved-game
// form; the rest is read entry after entry. Any bytes end in a clean error, never a crash or a huge allocation.
#include <array>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "game/map.h"
#include "game/map_header.h"
#include "game/map_objects.h"
#include "support/stand_in_readers.h"

namespace {

using namespace yeb;

constexpr std::array<std::int32_t, 16> versions{100300, 100305, 100306, 100339, 100351, 100354, 100355, 100363,
                                                100381, 100395, 100400, 100420, 100428, 100433, 100440, 100445};

struct World {
    GameData data;
    test::StandInReaders services;
    UnknownIndices unknownIndices;

    World() {
        data.dynamicObjectTypes.resize(2);
        data.dynamicObjectTypes[1].frames.resize(1);
        data.doorTypes.resize(1);
        data.vehicleTypes.resize(1);
        data.sceneryTypes.resize(1);
        data.turretTypes.resize(1);
        data.itemTypes.resize(2);
        data.itemTypes[1].weaponKind = SingleShotWeapon;
        data.itemTypes[1].ammunition = 0;
        data.fonts.resize(1);
        data.soundResources.resize(1);
        data.statDefinitions.resize(3);
        for (auto& kind : data.tilesets) kind.resize(2);
        for (auto& kind : data.characterPieces) kind.resize(2);
        data.equipmentAreas.resize(2);
        data.equipmentAreas[1].id.bytes[0] = 1;
        services.onFloor = [](Character& character, const Map&) { character.collisionBox = Rect{0, 0, 24, 24}; };
        services.onDoorRect = [](const Door&, const Map&, float) { return Rect{}; };
    }
};

// Entries one after the other, as a list section holds them.
template <class List, class Read>
void readAll(List& list, const ByteBuffer& buffer, Read read) {
    for (std::int32_t index = 0; buffer.remaining() > 0 && index < 64; ++index) {
        list.resize(static_cast<std::size_t>(index) + 1);
        read(index);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static World world;
    const int section = data[0] % 15;
    const std::int32_t version = versions[data[1] % versions.size()];
    const bool fromSave = (data[1] & 0x80) != 0;
    Maps maps;
    maps.append();
    Map& map = maps[0];
    ByteBuffer buffer(std::vector<std::uint8_t>(data + 2, data + size), u"fuzz.ymp");
    const MapContext c{world.data, world.services, world.unknownIndices, &map};
    const auto entries = [&](auto& list, auto reader) {
        readAll(list, buffer, [&](std::int32_t index) {
            reader(buffer, StoredForm{version, fromSave}, list[static_cast<std::size_t>(index)], c);
        });
    };
    try {
        switch (section) {
            case 0:
                readMapHeader(buffer, StoredForm{version, fromSave}, map, c);
                break;
            case 1:
                entries(map.dynamicObjects, readDynamicObject);
                break;
            case 2:
                entries(map.doors, readDoor);
                break;
            case 3:
                entries(map.zones, readZone);
                break;
            case 4:
                readAll(map.blockingRects, buffer, [&](std::int32_t index) {
                    BlockingRect& entry = map.blockingRects[static_cast<std::size_t>(index)];
                    readBlockingRect(buffer, StoredForm{version, fromSave}, entry, index, c);
                });
                break;
            case 5:
                entries(map.characters, readCharacter);
                break;
            case 6:
                entries(map.vehicles, readVehicle);
                break;
            case 7:
                entries(map.sceneries, readScenery);
                break;
            case 8:
                entries(map.mapItems, readMapItem);
                break;
            case 9:
                readAll(map.lights, buffer, [&](std::int32_t index) {
                    readLight(buffer, StoredForm{version, fromSave}, map.lights[static_cast<std::size_t>(index)], index,
                              c);
                });
                break;
            case 10:
                entries(map.wallBlocks, readWallBlock);
                break;
            case 11:
                entries(map.turrets, readTurret);
                break;
            case 12:
                entries(map.spawns, readSpawn);
                break;
            case 13:
                entries(map.fields, readField);
                break;
            default:
                readAll(map.projectiles, buffer, [&](std::int32_t index) {
                    readProjectile(buffer, version, map.projectiles[static_cast<std::size_t>(index)], c);
                });
        }
    } catch (const yeb::Error&) {
    }
    return 0;
}
