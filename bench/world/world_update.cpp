// One frame of a simulated map with its stages in their fixed order, on a battlefield of AI characters of
// two hostile teams (unarmed: they scan, chase and follow without dying; half walk patrol routes), 16-ms
// frames with a fixed seed; the mean of frames 100 to 700. Then ten times the characters on ten times the
// area, whose ratio to the first shows how the frame grows with the world (linear is 10), and ten times the
// characters on the first area. The stages here: lights and doors, weather, map items and spawns, dynamic
// objects and fields, characters (AI, commands, physics).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>

#include "world/character_steps.h"
#include "world/command_word.h"
#include "world/spatial_index.h"
#include "world/tile_grid.h"
#include "world/update/character_stage.h"
#include "world/update/dynamic_objects_and_fields.h"
#include "world/update/lights_and_doors.h"
#include "world/update/weather_items_spawns.h"

namespace yeb {
namespace {

constexpr std::int32_t FrameMs = 16;
constexpr int WarmFrames = 100;
constexpr int TimedFrames = 600;

struct Battlefield {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    WorldContext world{data, state, math};
    std::mt19937 rng{11};

    Battlefield(int characters, std::int32_t lastCell) {
        world.services.random = [this] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };
        state.teams = {Team{u"blue", {Friendly, Hostile}}, Team{u"red", {Hostile, Friendly}}};
        Map& m = state.maps.append();
        m.gridWidth = m.gridHeight = lastCell;
        m.collisionGrid.resize(lastCell, lastCell);
        m.pathGrid.resize(lastCell, lastCell);
        m.cornerHeights.resize(lastCell + 1, lastCell + 1);
        m.blockingRects.resize(4);
        CharacterPiece body;
        body.directions[3].frames[0].sliceHeight = 64;
        data.characterPieces[0].push_back(body);

        std::vector<std::int32_t> cells(static_cast<std::size_t>((lastCell - 1) * (lastCell - 1)));
        for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = static_cast<std::int32_t>(k);
        std::shuffle(cells.begin(), cells.end(), rng);
        for (int i = 0; i < characters; ++i) {
            const std::int32_t column = 1 + cells[static_cast<std::size_t>(i)] % (lastCell - 1);
            const std::int32_t row = 1 + cells[static_cast<std::size_t>(i)] / (lastCell - 1);
            Character& c = m.characters.emplace_back();
            c.x = static_cast<float>(column * CellSize + CellSize / 2);
            c.y = static_cast<float>(row * CellSize + CellSize / 2);
            c.homeCellX = column;
            c.homeCellY = row;
            c.direction = 2 * static_cast<std::int32_t>(rng() % 4);
            c.pieces[0] = 0;
            c.team = i % 2;
            c.aiEnabled = 1;
            c.canMove = 1;
            c.speed = 0.1f;
            c.stats = {StatValue{100, 100}};
            if (i % 4 < 2) {
                const std::int32_t east = pathStepWord(4);
                const std::int32_t west = pathStepWord(0);
                c.movePath = {east, east, east, west, west, west};
            }
            updateCharacterFloor(state.maps, 0, static_cast<std::int32_t>(m.characters.size()) - 1);
        }
        reindexMap(world, 0);
    }

    void frame() {
        state.tickRemainderMs += FrameMs;
        state.frameTicks = 0;
        if (state.tickRemainderMs > 100) {
            state.frameTicks = state.tickRemainderMs / 100;
            state.tickRemainderMs %= 100;
        }
        state.cycle40Ms = (state.cycle40Ms + FrameMs) % 40;
        updateMapLights(world, 0, FrameMs);
        updateMapDoors(world, 0, FrameMs);
        updateMapWeather(world, 0, FrameMs);
        updateMapItems(world, 0, FrameMs);
        updateMapSpawns(world, 0, FrameMs);
        updateMapDynamicObjects(world, 0, FrameMs);
        refreshMapFields(world, 0, FrameMs, state.cycle40Ms);
        updateMapCharacters(world, 0, FrameMs, state.frameTicks);
    }

    // The mean milliseconds of the timed frames, in the thread's processor time: a machine busy with other
    // work stretches the wall clock, not this.
    double meanFrameMs() {
        for (int i = 0; i < WarmFrames; ++i) frame();
        const double start = threadMs();
        for (int i = 0; i < TimedFrames; ++i) frame();
        return (threadMs() - start) / TimedFrames;
    }

    static double threadMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
};

// 200 characters on 96 x 96 cells, a map several sight ranges across; 2,000 on ten times the area (304 x 304
// cells) and on the same area.
void BM_WorldUpdateFrame(benchmark::State& bench) {
    double small = 0.0;
    double large = 0.0;
    double crowded = 0.0;
    for (auto _ : bench) {
        small = Battlefield(200, 95).meanFrameMs();
        large = Battlefield(2000, 303).meanFrameMs();
        crowded = Battlefield(2000, 95).meanFrameMs();
    }
    bench.counters["ms_200"] = small;
    bench.counters["frame_fraction_200"] = small / (1000.0 / 60.0);
    bench.counters["ms_2000"] = large;
    bench.counters["ratio_2000_to_200"] = large / small;
    bench.counters["ms_2000_same_map"] = crowded;
}

BENCHMARK(BM_WorldUpdateFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yeb
