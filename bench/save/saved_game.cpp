// Saving and loading a large game against plain zlib over the same raw stream, each pair timed alternately
// in every iteration: the save (raw stream, compression, the check that it loads back, write and sync)
// against compress2 at level 9, the load (read, inflate, staged parse, checks, grids, lighting, swap) against
// uncompress. The parts are reported apart: serialise and compress for the save, the file as the save makes
// it (the stream compressed part by part as it is written), the check that it loads back and its synced
// write; inflate, the grids and the lighting for the load (the parse with its checks and the game information
// is the rest). And the demo's save (the container the build packs beside the program) against its check
// alone. Each side runs once before it is timed.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <string>

#include "base/paths.h"
#include "base/text.h"
#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/run_length.h"
#include "data/byte_buffer.h"
#include "game/game_information.h"
#include "save/file_seam.h"
#include "save/saved_game_frame.h"
#include "save/saved_games.h"
#include "support/container_game.h"
#include "support/data_file_writer.h"
#include "support/game_information_writer.h"
#include "support/map_file_writer.h"
#include "support/map_load_stand_ins.h"
#include "support/saved_game_stand_ins.h"
#include "support/stand_in_readers.h"
#include "support/temp_folder.h"
#include "world/collision_grid.h"
#include "world/lighting.h"
#include "world/map_loader.h"

namespace yeb {
namespace {

constexpr int MapCount = 20;
constexpr int CharactersPerMap = 100;  // 2,000 in all

std::u16string mapName(int m) {
    return u"M" + toText(static_cast<long long>(m));
}

Script scriptWithState(int n) {
    Script script = test::scriptCalling(u"Step");
    if (n % 3 == 0) script.staticVariables = {{u"Count", Variant::fromLong(n)}, {u"Tag", Variant::fromString(u"x")}};
    return script;
}

struct LargeGame {
    test::TempFolder folder;
    Resources resources;
    MathLibrary math{MathLibrary::besideProgram()};
    std::vector<std::u16string> notices;
    DataFileLoading files{resources, entriesFromMemory(resources, u"GAME.YRC"), folder.path(), colourLerpOf(math),
                          notices};
    GameData data;
    GameState state;
    test::StandInReaders readers = test::worldReaders();
    test::StandInSavedGames services;  // the saves and loads draw no loading screen and play no music
    std::filesystem::path slot = folder.path() / "SAVE0.YSV";

    LargeGame() {
        test::ContainerSpec container = test::minimalGame();
        container.entries.emplace_back("INTRO.yst", test::writeGameInformation(test::GameInformationSpec{}));
        test::MapFileSpec map;
        map.header.width = 63;
        map.header.height = 63;
        for (int m = 0; m < MapCount; ++m)
            container.entries.emplace_back(toUtf8(mapName(m)) + ".ymp", test::writeMapFile(map));
        std::vector<ResourceEntry> table;
        for (const test::ContainerEntrySpec& entry : container.entries)
            table.push_back({fromUtf8(entry.name), entry.data});
        resources.assign(std::move(table));
        ByteBuffer intro = copyEntry(files.readEntry, u"INTRO.yst");
        loadGameInformation(intro, false, false, data, state, files);
        const View view;
        test::StandInMapLoad loads;
        MapLoader loader{resources, WorldContext{data, state, math, readOnlyWorld(), view, noWindows()}, readers, loads,
                         -1};
        for (int m = 0; m < MapCount; ++m) loadMapByName(loader, mapName(m), false);
        for (int m = 0; m < MapCount; ++m) populate(state.maps[m]);
        for (int w = 0; w < 50; ++w) {
            WaitRecord wait;
            wait.ownerKind = ScriptOwnerKind::character;
            wait.ownerIndex = w;
            wait.frame.map = w % MapCount;
            wait.frame.localVariables = {{u"I", Variant::fromLong(w)}, {u"S", Variant::fromString(u"wait")}};
            state.scripts.waitRecords.push_back(wait);
        }
        for (int l = 0; l < 20; ++l) {
            LerpRecord lerp;
            lerp.property = u"X";
            lerp.object = {ScriptValueKind::character, Variant::fromLong(l), Variant::fromLong(l % MapCount)};
            lerp.startValue = Variant::fromSingle(0.0f);
            lerp.targetValue = Variant::fromSingle(100.0f);
            lerp.durationMs = 1000;
            state.scripts.lerpRecords.push_back(lerp);
        }
    }

    static void populate(Map& map) {
        for (int c = 0; c < CharactersPerMap; ++c) {
            Character& character = map.characters.emplace_back();
            character.x = static_cast<float>(32 + (c % 10) * 160);
            character.y = static_cast<float>(32 + (c / 10) * 160);
            character.direction = c % 8;
            for (int s = 0; s < CharacterScriptCount; ++s) {
                if ((c + s) % 4 == 0) character.scripts[static_cast<std::size_t>(s)] = scriptWithState(c + s);
            }
        }
        map.doors.resize(50);
        map.mapItems.resize(50);
        for (int i = 0; i < 20; ++i) {
            Light& light = map.lights.emplace_back();
            light.on = 1;
            light.x = static_cast<float>(100 * i);
            light.y = static_cast<float>(80 * i);
            light.radius = 160;
            light.red = light.green = light.blue = 200;
        }
        map.vehicles.resize(10);
        map.turrets.resize(10);
        map.spawns.resize(5);
        map.projectiles.resize(20);
        for (Projectile& shot : map.projectiles) shot.shooter = shot.turret = shot.lastZone = -1;
    }

    SavedGames games(GameData& d, GameState& s) { return SavedGames{d, s, math, files, readers, services}; }
};

LargeGame& largeGame() {
    static LargeGame game;
    return game;
}

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

void BM_SaveAgainstCompress(benchmark::State& bench) {
    LargeGame& game = largeGame();
    const std::vector<std::uint8_t> raw = writeSavedGameStream(game.data, game.state, game.readers);
    const std::int32_t count = game.state.saveCount;
    const auto save = [&] {
        saveGame(game.games(game.data, game.state), game.slot);
        game.state.saveCount = count;
    };
    const auto compress = [&] { benchmark::DoNotOptimize(zlibCompress(raw)); };
    // Each side runs once first, so that none of the timed iterations is a cold first pass.
    save();
    compress();
    bench::timeAgainstBaseline(bench, "save", save, "compress2", compress);
    bench.counters["raw_MB"] = static_cast<double>(raw.size()) / 1e6;
}

void BM_LoadAgainstUncompress(benchmark::State& bench) {
    LargeGame& game = largeGame();
    saveGame(game.games(game.data, game.state), game.slot);
    const std::vector<std::uint8_t> raw = writeSavedGameStream(game.data, game.state, game.readers);
    const std::vector<std::uint8_t> compressed = zlibCompress(raw);
    GameState loaded;
    const auto load = [&] {
        if (loadGame(game.games(game.data, loaded), game.slot).number != 0) bench.SkipWithError("load failed");
    };
    const auto inflate = [&] {
        std::vector<std::uint8_t> out(raw.size());
        uLongf size = out.size();
        uncompress(out.data(), &size, compressed.data(), static_cast<uLong>(compressed.size()));
        benchmark::DoNotOptimize(out.data());
    };
    // Two loads first: the first fills an empty game, the second replaces a game while it still holds its
    // records, as every timed load does; only from then on does a load reuse the memory the last one freed.
    load();
    load();
    inflate();
    bench::timeAgainstBaseline(bench, "load", load, "uncompress", inflate);
    bench.counters["raw_MB"] = static_cast<double>(raw.size()) / 1e6;
    bench.counters["file_MB"] = static_cast<double>(compressed.size()) / 1e6;
}

// The parts of a save and a load, each timed on its own.
void BM_SavedGameParts(benchmark::State& bench) {
    using Clock = std::chrono::steady_clock;
    LargeGame& game = largeGame();
    const MapServices& readers = game.readers;
    Clock::duration serialise{}, compress{}, framed{}, check{}, write{}, inflate{}, grids{}, lighting{};
    const View view;
    const WorldContext world{game.data, game.state, game.math, readOnlyWorld(), view, noWindows()};
    for (auto _ : bench) {
        const auto t0 = Clock::now();
        std::vector<std::uint8_t> raw = writeSavedGameStream(game.data, game.state, readers);
        const auto t1 = Clock::now();
        std::vector<std::uint8_t> file = frameSavedGame(raw);
        const auto t2 = Clock::now();
        InflatedStream stream = savedGameStream(std::move(file), u"SAVE0.YSV", savedGameRawLimit());
        benchmark::DoNotOptimize(stream.made(stream.size()).data());
        const auto t3 = Clock::now();
        const std::vector<std::uint8_t> saved =
            writeFramedSavedGame(game.data, game.state, readers, savedGameRawLimit());
        const auto t3a = Clock::now();
        if (checkSaveLoadsBack(game.games(game.data, game.state), saved, game.slot).number != 0) {
            bench.SkipWithError("the save does not load back");
        }
        const auto t3c = Clock::now();
        replaceSaveFile(game.slot, saved, systemFileCalls());
        const auto t3b = Clock::now();
        framed += t3a - t3;
        check += t3c - t3a;
        write += t3b - t3c;
        for (std::int32_t m = 0; m < MapCount; ++m) buildCollisionGrid(game.data, game.state.maps[m]);
        const auto t4 = Clock::now();
        for (std::int32_t m = 0; m < MapCount; ++m)
            buildLightGrid(world, m, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
        const auto t5 = Clock::now();
        grids += t4 - t3b;
        lighting += t5 - t4;
        serialise += t1 - t0;
        compress += t2 - t1;
        inflate += t3 - t2;
    }
    const double n = static_cast<double>(bench.iterations());
    const auto ms = [n](Clock::duration d) { return std::chrono::duration<double>(d).count() * 1e3 / n; };
    bench.counters["serialise_ms"] = ms(serialise);
    bench.counters["compress_ms"] = ms(compress);
    bench.counters["framed_ms"] = ms(framed);
    bench.counters["check_ms"] = ms(check);
    bench.counters["write_ms"] = ms(write);
    bench.counters["inflate_ms"] = ms(inflate);
    bench.counters["grids_ms"] = ms(grids);
    bench.counters["lighting_ms"] = ms(lighting);
}

// The demo's new game with its two maps loaded: its save whole (stream, compression, the check that it loads
// back, write and sync) against the same save's check alone.
void BM_DemoSaveAndItsCheck(benchmark::State& bench) {
    test::TempFolder folder;
    test::ContainerGame demo(programFolder() / "DATA.YRC", folder.path());
    const View view;
    test::StandInMapLoad loads;
    const test::StandInReaders readers = test::worldReaders();
    MapLoader loader{demo.resources, WorldContext{demo.data, demo.state, demo.math, readOnlyWorld(), view, noWindows()},
                     readers, loads, -1};
    for (const char16_t* map : {u"village", u"woods"}) loadMapByName(loader, map, false);
    test::StandInSavedGames services;
    const SavedGames games{demo.data, demo.state, demo.math, demo.files, readers, services};
    const std::filesystem::path slot = folder.path() / "SAVE0.YSV";
    const std::int32_t count = demo.state.saveCount;
    const auto save = [&] {
        saveGame(games, slot);
        demo.state.saveCount = count;
    };
    const std::vector<std::uint8_t> file = writeFramedSavedGame(demo.data, demo.state, readers, savedGameRawLimit());
    const auto check = [&] {
        if (checkSaveLoadsBack(games, file, slot).number != 0) bench.SkipWithError("the save does not load back");
    };
    save();
    check();
    bench::timeAgainstBaseline(bench, "save", save, "check", check);
    bench::proveWork(bench, {{"file_KB", static_cast<double>(file.size()) / 1e3}});
}

BENCHMARK(BM_SaveAgainstCompress)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));
BENCHMARK(BM_LoadAgainstUncompress)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));
BENCHMARK(BM_SavedGameParts)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));
BENCHMARK(BM_DemoSaveAndItsCheck)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(20));

}  // namespace
}  // namespace yeb
