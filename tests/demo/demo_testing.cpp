#include "demo_testing.h"

#include "art/assets.h"
#include "data/byte_buffer.h"
#include "data/game/game_information.h"
#include "pack/packer.h"
#include "world/map_loader.h"

namespace yeb::test {

DemoGame::DemoGame() {
    demo::writeDemoAssets(assets);
}

void DemoGame::pack(const std::filesystem::path& sources) {
    writeFileBytes(folder / "DATA.YRC", demo::packDemo(sources, assets));
    ASSERT_EQ(loadResourceFile(resources, folder / "DATA.YRC", 50, boxes), 0);
}

void DemoGame::startNewGame() {
    const DataFileLoading files{resources, entriesThroughTempFile(resources, folder.path()), folder.path(),
                                colourLerpOf(math), messages};
    const int entry = resources.findResource(u"INTRO.yst");
    ASSERT_GE(entry, 0);
    ByteBuffer buffer(resources[entry].data, u"INTRO.yst");
    loadGameInformation(buffer, false, false, data, state, {files, {}});
}

std::int32_t DemoGame::loadMap(std::u16string_view name, bool isInterface) {
    WorldContext world{data, state, math};
    MapLoader loader{resources, folder.path(), world, {}, {}, -1};
    loader.services.postMessage = [this](std::u16string_view text) { messages.emplace_back(text); };
    loadMapByName(loader, name, isInterface);
    return state.maps.upper();
}

void copyDemoSources(const std::filesystem::path& folder) {
    std::filesystem::copy(DemoSources, folder, std::filesystem::copy_options::recursive);
}

}  // namespace yeb::test
