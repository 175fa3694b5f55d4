#pragma once
// Shared by the map tests: a small game database to resolve against, one loaded map and the party slot, and
// running a list reader over bytes made by the test-side writer.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "data/byte_buffer.h"
#include "game/map.h"
#include "game/map_objects.h"
#include "support/buffer_writer.h"
#include "support/map_writer.h"
#include "support/stand_in_readers.h"
#include "type_file_testing.h"

namespace yeb::test {

// Identifiers of the records in MapFixture's tables.
inline const Identifier LookA = makeIdentifier(10);
inline const Identifier LookB = makeIdentifier(20);
inline const Identifier DoorTypeA = makeIdentifier(30);
inline const Identifier VehicleTypeA = makeIdentifier(40);
inline const Identifier SceneryTypeA = makeIdentifier(50);
inline const Identifier TurretTypeA = makeIdentifier(60);
inline const Identifier Sword = makeIdentifier(70);
inline const Identifier Gun = makeIdentifier(80);
inline const Identifier Bullets = makeIdentifier(90);
inline const Identifier FontA = makeIdentifier(100);
inline const Identifier SoundA = makeIdentifier(110);
inline const Identifier Unknown = makeIdentifier(200);

struct MapFixture {
    GameData data;
    std::vector<EquipmentArea>& areas = data.equipmentAreas;
    Maps maps;
    // Stand-ins that leave what they would set as it was and lay out nothing; a test of a service replaces its
    // answer with a recorder.
    StandInReaders services = [] {
        StandInReaders readers;
        readers.onLayout = [](std::int32_t, std::u16string_view, std::int32_t) { return LaidOutText{}; };
        return readers;
    }();
    UnknownIndices unknownIndices;
    MapContext context{data, services, unknownIndices};

    MapFixture() {
        data.dynamicObjectTypes.resize(2);
        data.dynamicObjectTypes[0].id = recordId(LookA);
        data.dynamicObjectTypes[1].id = recordId(LookB);
        data.dynamicObjectTypes[1].frames.resize(1);
        data.dynamicObjectTypes[1].frames[0].width = 64;
        data.dynamicObjectTypes[1].frames[0].height = 32;
        data.doorTypes.resize(1);
        data.doorTypes[0].id = recordId(DoorTypeA);
        data.vehicleTypes.resize(1);
        data.vehicleTypes[0].id = recordId(VehicleTypeA);
        data.vehicleTypes[0].width = 64;
        data.vehicleTypes[0].height = 48;
        data.sceneryTypes.resize(1);
        data.sceneryTypes[0].id = recordId(SceneryTypeA);
        data.sceneryTypes[0].rect = Rect{2, 4, 30, 60};
        data.turretTypes.resize(1);
        data.turretTypes[0].id = recordId(TurretTypeA);
        data.turretTypes[0].rect = Rect{0, 0, 32, 32};
        data.itemTypes.resize(3);
        data.itemTypes[0].id = recordId(Sword);
        data.itemTypes[1].id = recordId(Gun);
        data.itemTypes[1].kind = WeaponItem;
        data.itemTypes[1].weaponKind = SingleShotWeapon;
        data.itemTypes[1].ammunition = 2;
        data.itemTypes[1].ammunitionId = recordId(Bullets);
        data.itemTypes[2].id = recordId(Bullets);
        data.itemTypes[2].kind = UsableItem;
        data.itemTypes[2].ammunition = NoRecord;
        data.fonts.resize(1);
        data.fonts[0].id = recordId(FontA);
        data.soundResources.resize(1);
        data.soundResources[0].id = recordId(SoundA);
        data.soundResources[0].name = u"Theme";
        context.map = &maps.append();
    }

    // Reads one entry at index 0 of a one-entry list of map 0; the bytes must be used up exactly.
    template <class Reader, class List>
    void read(Reader reader, List& list, const BufferWriter& bytes, std::int32_t version, bool fromSave) {
        list.assign(1, {});
        ByteBuffer buffer(bytes.data(), u"test.ymp");
        using Entry = typename List::value_type;
        if constexpr (std::is_invocable_v<Reader, ByteBuffer&, StoredForm, Entry&, const MapContext&>) {
            reader(buffer, StoredForm{version, fromSave}, list[0], context);
        } else {
            reader(buffer, StoredForm{version, fromSave}, list[0], 0, context);
        }
        EXPECT_EQ(buffer.remaining(), 0u) << "the reader left bytes of the entry unread";
    }
    Map& map() { return maps[0]; }
};

// The event a script was stored for (see taggedScript), -1 for a script without the tag.
inline int scriptEvent(const Script& script) {
    if (script.staticVariables.size() != 1) return -1;
    return std::stoi(toUtf8(script.staticVariables[0].name.substr(1)));
}

template <std::size_t N>
std::array<Script, N> taggedScripts() {
    std::array<Script, N> scripts;
    for (std::size_t i = 0; i < N; ++i) scripts[i] = taggedScript(static_cast<int>(i));
    return scripts;
}

// Every script sits in the slot of the event it was written for.
template <std::size_t N>
void expectScriptsInPlace(const std::array<Script, N>& scripts) {
    for (std::size_t i = 0; i < N; ++i) EXPECT_EQ(scriptEvent(scripts[i]), static_cast<int>(i)) << "slot " << i;
}

}  // namespace yeb::test
