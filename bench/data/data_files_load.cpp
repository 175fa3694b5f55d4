// Loading every data file of a large synthetic game from memory against copying the same bytes, timed
// alternately in the same run: the readers read the container's entries in place, so they should cost little
// more than the copy of the bytes they keep. The argument
// is the number of bodies: every item type holds one piece set per body, so 500 bodies give 500 x 500 sets of 240 bytes
// to fill.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>

#include "base/text.h"
#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/run_length.h"
#include "game/data_files.h"
#include "mathlib/binding/math_library.h"
#include "support/data_file_writer.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

constexpr int RecordsPerKind = 500;

test::Bytes picture(int i) {
    return test::pictureBytes(static_cast<std::uint8_t>(i), 256);
}

std::vector<ResourceEntry> largeGame(int bodyCount) {
    using namespace test;
    std::vector<ResourceEntry> entries;
    auto add = [&](const std::string& name, Bytes data) { entries.push_back({fromUtf8(name), std::move(data)}); };
    const StatsSpec stats = statsNamed(6);
    add("STATS.ydt", writeStatsFile(stats));
    for (int i = 0; i < RecordsPerKind; ++i) {
        const std::string n = std::to_string(i);
        const Identifier id = makeIdentifier(static_cast<std::uint8_t>(i % bodyCount));
        SoundSpec sound;
        sound.data = picture(i);
        add(n + ".yso", writeSoundFile(sound));
        TilesetSpec tiles;
        tiles.image = picture(i);
        for (TileSpec& tile : tiles.tiles) tile.name = u"Grass";
        tiles.animations = {{100, {1, 2, 3, 4}}};
        add(n + ".yt0", writeTilesetFile(tiles));
        CharacterPieceSpec body;
        body.id = id;
        for (auto& frames : body.pictures.directions) {
            for (PieceFrameSpec& frame : frames) frame.image = picture(i);
        }
        if (i < bodyCount) add(n + ".yc0", writeCharacterPieceFile(body));
        CharacterPieceSpec hat = body;
        hat.kind = 4;
        hat.wearables = {{id, 1}};
        add(n + ".yc4", writeCharacterPieceFile(hat));
        DoorTypeSpec door;
        door.images = {picture(i), picture(i), picture(i)};
        add(n + ".ydo", writeDoorTypeFile(door));
        VehicleTypeSpec vehicle;
        vehicle.images = {picture(i), picture(i), picture(i), {}};
        vehicle.outline = {{0, 0}, {63, 0}, {63, 31}, {0, 31}};
        add(n + ".yve", writeVehicleTypeFile(vehicle));
        ItemTypeSpec item;
        item.image = picture(i);
        item.weaponKind = 1;
        item.bodyPieces = {{id, {}}};
        item.statModifiers = {{stats.stats[2].id, 4}};
        item.scripts[1] = scriptCalling(u"Use");
        add(n + ".yit", writeItemTypeFile(item));
        DynamicObjectTypeSpec look;
        look.frames[0].image = picture(i);
        look.keyframes.resize(6);
        for (int track = 0; track < 3; ++track) {
            look.keyframes[0].push_back({.track = track});
            look.keyframes[5].push_back({.track = track, .x = 10 * track, .colour = 0x00FF00FF, .scale = 2.0f});
        }
        add(n + ".ydy", writeDynamicObjectTypeFile(look));
        SceneryTypeSpec scenery;
        scenery.image = picture(i);
        add(n + ".yro", writeSceneryTypeFile(scenery));
        TurretTypeSpec turret;
        turret.images = {picture(i), picture(i)};
        add(n + ".ytu", writeTurretTypeFile(turret));
        FontSpec font;
        font.image = picture(i);
        add(n + ".yfo", writeFontFile(font));
    }
    return entries;
}

struct LargeGame {
    explicit LargeGame(int bodyCount) {
        resources.assign(largeGame(bodyCount));
        for (const ResourceEntry& entry : resources.entries()) bytes += entry.data.size();
    }
    Resources resources;
    std::size_t bytes = 0;
    test::TempFolder gameFolder;
};

const LargeGame& game(int bodyCount) {
    static std::map<int, LargeGame> games;
    return games.try_emplace(bodyCount, bodyCount).first->second;
}

// Each entry's bytes copied into a fresh array, as the loaders receive them: the baseline.
void copyEntries(const LargeGame& large) {
    std::vector<std::vector<std::uint8_t>> copies(static_cast<std::size_t>(large.resources.size()));
    for (int i = 0; i < large.resources.size(); ++i) {
        const auto& data = large.resources[i].data;
        copies[static_cast<std::size_t>(i)].resize(data.size());
        std::memcpy(copies[static_cast<std::size_t>(i)].data(), data.data(), data.size());
    }
    benchmark::DoNotOptimize(copies.data());
}

// The types of every kind a load built: the proof that it read the entries rather than found none.
double typesLoaded(const GameData& data) {
    return static_cast<double>(data.doorTypes.size() + data.vehicleTypes.size() + data.itemTypes.size() +
                               data.dynamicObjectTypes.size() + data.sceneryTypes.size() + data.turretTypes.size() +
                               data.fonts.size());
}

// The load and the copy alternately in every iteration. A warm-up first brings the heap and the caches to their
// steady state; with 500 bodies an iteration takes long enough that each repetition runs several seconds to
// time more than a few.
void BM_LoadDataFiles(benchmark::State& state) {
    const LargeGame& large = game(static_cast<int>(state.range(0)));
    MathLibrary math(MathLibrary::besideProgram());
    std::vector<std::u16string> messages;
    const EntryReader fromMemory = entriesFromMemory(large.resources, u"GAME.YRC");
    const DataFileLoading loading{large.resources, fromMemory, large.gameFolder.path(), colourLerpOf(math), messages};
    double types = 0;
    yeb::bench::timeAgainstBaseline(
        state, "load",
        [&] {
            GameData data;
            ByteBuffer gameInformation;
            loadStatistics(data, loading, 100445);
            HeldNumbers held;
            loadDataFiles(data, loading, gameInformation, 100445, held);
            types = typesLoaded(data);
            benchmark::DoNotOptimize(data.itemTypes.data());
        },
        "memcpy", [&] { copyEntries(large); });
    if (!messages.empty()) state.SkipWithError(("the load reported: " + toUtf8(messages.front())).c_str());
    const double records = static_cast<double>(large.resources.size());
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(large.bytes));
    yeb::bench::proveWork(state, {{"types_loaded", types}});
}
BENCHMARK(BM_LoadDataFiles)
    ->Arg(500)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(bench::warmUp(1.0))
    ->MinTime(bench::minTime(5.0));

}  // namespace
}  // namespace yeb
