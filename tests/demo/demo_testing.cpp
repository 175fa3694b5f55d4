#include "demo_testing.h"

#include "art/assets.h"
#include "data/byte_buffer.h"
#include "data/game/game_information.h"
#include "pack/packer.h"
#include "render/device/image_decoding.h"
#include "support/map_load_stand_ins.h"
#include "support/screenshot.h"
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
    bindQuietLoadServices(loader);
    loader.services.postMessage = [this](std::u16string_view text) { messages.emplace_back(text); };
    loadMapByName(loader, name, isInterface);
    return state.maps.upper();
}

::testing::AssertionResult matchesReviewed(const Image& screen, const std::string& name) {
    const std::filesystem::path stored = std::filesystem::path(YEB_DEMO_TEST_DIR) / "golden" / (name + ".png");
    if (!std::filesystem::exists(stored)) {
        const char* output = std::getenv("YEB_TEST_OUTPUT");
        const std::string written = std::string(output != nullptr ? output : ".") + "/" + name + "-actual.png";
        writePng(screen, written);
        return ::testing::AssertionFailure() << "no reviewed picture " << stored << "; the actual one is " << written;
    }
    return imagesMatch(screen, decodeImage(readFileBytes(stored)), 2, name);
}

DemoSourcesCopy::DemoSourcesCopy() {
    std::filesystem::copy(DemoSources, path, std::filesystem::copy_options::recursive);
}

bool DemoSourcesCopy::replace(const std::string& file, const std::string& from, const std::string& to) const {
    const auto bytes = readFileBytes(path / file);
    std::string text(bytes.begin(), bytes.end());
    const auto at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    writeFileBytes(path / file, std::vector<unsigned char>(text.begin(), text.end()));
    return true;
}

}  // namespace yeb::test
