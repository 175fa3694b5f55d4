// Hostile map files through the whole loader: the version checks, the header, every section and what the
// world derives afterwards. Any bytes end in a clean error or a loaded map, never a crash or a huge
// allocation.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "support/map_load_stand_ins.h"
#include "support/stand_in_readers.h"
#include "world/map_loader.h"

namespace {

using namespace yeb;

struct Game {
    GameData data;
    MathLibrary math{MathLibrary::besideProgram()};

    Game() {
        data.dynamicObjectTypes.resize(2);
        data.dynamicObjectTypes[1].frames.resize(1);
        data.doorTypes.resize(1);
        data.vehicleTypes.resize(1);
        data.vehicleTypes[0].width = 64;
        data.vehicleTypes[0].height = 32;
        data.sceneryTypes.resize(1);
        data.turretTypes.resize(1);
        data.itemTypes.resize(1);
        data.fonts.resize(1);
        data.soundResources.resize(1);
        data.statDefinitions.resize(2);
        for (auto& kind : data.tilesets) kind.resize(2);
        for (auto& kind : data.characterPieces) kind.resize(2);
        data.equipmentAreas.resize(1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    static Game game;
    GameState state;
    state.players.resize(1);
    state.players[0].mapIndex = 0;
    const View view;
    Resources resources;
    resources.assign({ResourceEntry{u"fuzz.ymp", std::vector<std::uint8_t>(bytes, bytes + size)}});
    const test::StandInReaders readers = test::worldReaders();
    test::StandInMapLoad loads;
    MapLoader loader{resources, WorldContext{game.data, state, game.math, readOnlyWorld(), view, noWindows()}, readers,
                     loads, 3};
    try {
        loadMapByName(loader, u"fuzz", false);
    } catch (const yeb::Error&) {
    }
    return 0;
}
