/*
 * Packs the demo's sources into a container in a temporary folder and drives it in two ways. One
 * loads the game into the data and state members, where startNewGame, loadMap and saveToFirstSlot
 * work on it directly. The other hands the container to a GameSession, which is not given those
 * members, so what happens in play does not show in them. Both read the resources that pack fills,
 * so pack comes first. Tests that want other maps or scripts change a DemoSourcesCopy before it is
 * packed.
 */
#include "demo_testing.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/platforms/headless_platform.h"
#include "art/assets.h"
#include "base/message_box.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "game/game_information.h"
#include "pack/packer.h"
#include "render/device/image_decoding.h"
#include "save/saved_games.h"
#include "support/container_writer.h"
#include "support/map_load_stand_ins.h"
#include "support/recording_world.h"
#include "support/saved_game_stand_ins.h"
#include "support/screenshot.h"
#include "support/stand_in_readers.h"
#include "world/map_loader.h"

namespace yeb::test {

DemoGame::DemoGame() {
    demo::writeDemoAssets(assets);
}

bool crowdTheVillageWithLamps(const DemoSourcesCopy& copy) {
    std::string lamps;
    // The pair of remainders repeats after 240 lamps, the least common multiple of 48 and 40, so
    // lamp 240 stands on cell [0, 0] again with lamp 0. The 1400 lamps thus share 240 cells, five
    // or six on each, and only their names differ.
    for (int lamp = 0; lamp < 1400; ++lamp) {
        lamps += R"({"name": "Lamp )" + std::to_string(lamp) + R"(", "cell": [)" + std::to_string(lamp % 48) + ", " +
                 std::to_string(lamp % 40) + R"(], "radius": 4000, "colour": [255, 190, 110], "flicker": 1, )" +
                 R"("periodMs": 20},)";
    }
    // The new game waits for its first frame before it steps into the village.
    const std::string placement = "Char(\"P0\")." + NewGamePlacement;
    // Each lamp's text ends in a comma, so the lamps go before the lights the list already has.
    // When the map has no such list, the script is left as it was.
    return copy.replace("maps/village.json", "\"lights\": [", "\"lights\": [" + lamps) &&
           copy.replace("scripts/new_game.txt", placement, "Pause(1)\n" + placement);
}

// A file that cannot be opened reads as empty, so a missing log holds no text but the empty one.
bool errorLogSays(const std::filesystem::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}).find(text) != std::string::npos;
}

void DemoGame::pack(const std::filesystem::path& sources) {
    writeFileBytes(folder / "DATA.YRC", demo::packDemo(sources, assets));
    ASSERT_EQ(loadResourceFile(resources, folder / "DATA.YRC", 50, boxes), 0);
}

bool DemoGame::replaceInEntry(std::u16string_view entry, const std::vector<std::uint8_t>& from,
                              const std::vector<std::uint8_t>& to) {
    const int index = resources.findResource(entry);
    // An equal length keeps every later byte of the entry at its offset.
    if (index < 0 || from.size() != to.size()) return false;
    ContainerSpec plan;
    // The container is written whole, so the plan takes every entry in its loaded order, which
    // lets index name the same entry in both.
    for (int i = 0; i < resources.size(); ++i) plan.entries.emplace_back(toAnsi(resources[i].name), resources[i].data);
    std::vector<std::uint8_t>& bytes = plan.entries[static_cast<std::size_t>(index)].data;
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // The second search starts one byte on, so overlapping runs count too: 1 1 in 1 1 1 is found
    // twice and refused.
    if (at == bytes.end() || std::search(at + 1, bytes.end(), from.begin(), from.end()) != bytes.end()) return false;
    std::copy(to.begin(), to.end(), bytes.begin() + (at - bytes.begin()));
    writeFileBytes(folder / "DATA.YRC", writeContainer(plan));
    return loadResourceFile(resources, folder / "DATA.YRC", 50, boxes) == 0;
}

void DemoGame::startNewGame() {
    const DataFileLoading files{resources, entriesFromMemory(resources, u"DATA.YRC"), folder.path(), colourLerpOf(math),
                                messages};
    const int entry = resources.findResource(u"INTRO.yst");
    // Leaves before a missing entry's negative index is used; the caller still runs on, with no
    // game loaded.
    ASSERT_GE(entry, 0);
    ByteBuffer buffer(resources[entry].data, u"INTRO.yst");
    loadGameInformation(buffer, false, false, data, state, files);
}

// Writes the data and state members, so a game must have been started in them; the path returned
// can be given to play as its saveFile.
std::filesystem::path DemoGame::saveToFirstSlot() {
    const std::filesystem::path save = folder / "SAVE0.YSV";
    const DataFileLoading files{resources, entriesFromMemory(resources, u"DATA.YRC"), folder.path(), colourLerpOf(math),
                                messages};
    StandInSavedGames services;
    const StandInReaders readers = worldReaders();
    saveGame(SavedGames{data, state, math, files, readers, services}, save);
    return save;
}

std::int32_t DemoGame::loadMap(std::u16string_view name, bool isInterface) {
    test::RecordingWorld services;
    const View view;
    WorldContext world{data, state, math, services, view, noWindows()};
    const test::StandInReaders readers = test::worldReaders();
    StandInMapLoad loads;
    loads.onMessage = [this](std::u16string_view text) { messages.emplace_back(text); };
    MapLoader loader{resources, world, readers, loads, -1};
    loadMapByName(loader, name, isInterface);
    // The new map is taken to be the last one, so the list's upper bound after the load is its
    // index.
    return state.maps.upper();
}

DemoSourcesCopy::DemoSourcesCopy() {
    std::filesystem::copy(DemoSources, path, std::filesystem::copy_options::recursive);
}

// Only the first match changes, and the bytes are compared as stored, line ends included. Text put
// in front of a kept marker leaves the marker to be found by a later call.
bool DemoSourcesCopy::replace(const std::string& file, const std::string& from, const std::string& to) const {
    const auto bytes = readFileBytes(path / file);
    std::string text(bytes.begin(), bytes.end());
    const auto at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    writeFileBytes(path / file, std::vector<unsigned char>(text.begin(), text.end()));
    return true;
}

bool DemoSourcesCopy::leaveTheLeadersSlot(const std::string& line) const {
    const std::string first = "IF TalkedToElder = 0";
    // The new block repeats the condition and goes before the old one. With TalkedToElder at 0 it
    // runs and sets 1, so the old IF after it finds 1 and skips the welcome.
    return replace("scripts/village_arrival.txt", first,
                   first + "\nSET TalkedToElder = 1\nChar(\"relate\").Position(\"woods\", 640, 992, 0, \"north\")\n" +
                       line + "\nENDIF\n" + first);
}

void DemoGame::playOn(SessionPlatform& platform, const std::function<void(GameSession&)>& bind,
                      const std::function<void(GameRunSettings&)>& choose) {
    SessionOptions options;
    options.container = folder / "DATA.YRC";
    options.programFolder = folder.path();
    options.gameFolder = folder.path();
    options.settings.screenWidth = MinimumScreenWidth;
    options.settings.screenHeight = MinimumScreenHeight;
    // Runs after the smallest screen is set, so it may override the size, and before the options
    // are moved into the session.
    if (choose) choose(options.settings);
    audio::AudioSystem audio;  // closed: the game plays silently
    RandomSource random(2026);
    GameSession session(resources, std::move(options), platform, audio, random, nullptr);
    // Called without a check, unlike choose, so it must not be empty. The session is a local, and
    // a pointer kept from here is good only until playOn returns.
    bind(session);
    session.run();
}

DemoRun DemoGame::play(const std::string& input, std::vector<std::int64_t> passes,
                       const std::filesystem::path& saveFile, const std::function<void(GameSession&)>& prepare) {
    constexpr std::uint32_t Seed = 2026;
    SessionOptions options;
    options.container = folder / "DATA.YRC";
    options.programFolder = folder.path();
    options.gameFolder = folder.path();
    options.saveFile = saveFile;
    ConsoleMessageBoxes console;
    std::istringstream script(input);
    // The last pass sets the length of the run, so passes must ascend: {10, 60} asks for 60
    // frames, {60, 10} for only 10. It is read before the list is moved into the platform.
    const std::int64_t frames = passes.empty() ? 0 : passes.back();
    HeadlessPlatform platform(
        console, {.input = readInputScript(script), .frames = frames, .snapshotPasses = std::move(passes)});
    audio::AudioSystem audio;  // closed: the game plays silently
    RandomSource random(Seed);
    GameSession session(resources, std::move(options), platform, audio, random, nullptr);
    if (prepare) prepare(session);
    session.run();
    return {platform.snapshots(), platform.digest()};
}

DemoRun playDemo(const std::filesystem::path& sources, const std::string& input, std::vector<std::int64_t> passes) {
    // A fresh game for each call, so that no run starts from what another left.
    DemoGame game;
    game.pack(sources);
    return game.play(input, std::move(passes));
}

::testing::AssertionResult matchesReviewed(const Image& screen, const std::string& name) {
    const std::filesystem::path stored = std::filesystem::path(YEB_DEMO_TEST_DIR) / "golden" / (name + ".png");
    // A missing picture fails the test instead of being accepted; the screen goes to the folder
    // YEB_TEST_OUTPUT names, or else to the current one.
    if (!std::filesystem::exists(stored)) {
        const char* output = std::getenv("YEB_TEST_OUTPUT");
        const std::filesystem::path folder = output != nullptr ? output : ".";
        std::filesystem::create_directories(folder);
        const std::string written = (folder / (name + "-actual.png")).string();
        writePng(screen, written);
        return ::testing::AssertionFailure() << "no reviewed picture " << stored << "; the actual one is " << written;
    }
    return imagesMatch(screen, decodeImage(readFileBytes(stored)), 2, name);
}

}  // namespace yeb::test
