// Hostile map sections: the first byte picks the reader (0 the header, k the k-th of the map's lists in
// stored order), the second the stored version and the saved-game form; the rest is read entry after entry.
// Any bytes end in a clean error, never a crash or a huge allocation.
#include <array>
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "game/map.h"
#include "game/map_header.h"
#include "game/map_lists.h"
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
    const std::size_t section = data[0] % (MapListCount + 1);
    const StoredForm form{versions[data[1] % versions.size()], (data[1] & 0x80) != 0};
    Maps maps;
    maps.append();
    Map& map = maps[0];
    ByteBuffer buffer(std::vector<std::uint8_t>(data + 2, data + size), u"fuzz.ymp");
    const MapContext c{world.data, world.services, world.unknownIndices, &map};
    try {
        if (section == 0) readMapHeader(buffer, form, map, c);
        std::size_t k = 0;
        forEachMapList([&](auto list) {
            if (++k != section) return;
            auto& entries = list.of(map);
            readAll(entries, buffer, [&](std::int32_t index) {
                list.read(buffer, form, entries[static_cast<std::size_t>(index)], index, c);
            });
        });
    } catch (const yeb::Error&) {
    }
    return 0;
}
