// Lighting a whole 64 x 64 map with 16 lights of radius 160 and a wall in every eighth cell, against the
// same map lit by its ambient colour alone (the cost of the grid walk without any light test); and a map of
// lights with every kind of angle range relit as a grid against its corners coloured one by one.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/paired_timing.h"
#include "world/lighting.h"

namespace yeb {
namespace {

constexpr std::int32_t LastCell = 63;

struct LitMap {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    const View view;
    WorldContext world{data, state, math, readOnlyWorld(), view, noWindows()};

    // ranges 1: the lights cover a mix of angle ranges (full turns, thirds, two thirds, ranges through east);
    // 2: each lights a quarter turn, so that most points in reach are turned away by the angle.
    explicit LitMap(bool withLights, int ranges = 0) {
        Map& m = state.maps.append();
        m.gridWidth = LastCell;
        m.gridHeight = LastCell;
        m.collisionGrid.resize(LastCell, LastCell);
        m.ambientColour = static_cast<std::int32_t>(0xFF202020u);
        for (std::size_t cell = 0; cell < m.collisionGrid.cells.size(); cell += 8) m.collisionGrid.cells[cell] = 16;
        if (!withLights) return;
        for (int i = 0; i < 16; ++i) {
            Light& light = m.lights.emplace_back();
            light.on = 1;
            light.x = static_cast<float>(64 + (i % 4) * 512);
            light.y = static_cast<float>(64 + (i / 4) * 512);
            light.z = 32.0f;
            light.radius = 160;
            light.angleEnd = 6.2831855f;
            if (ranges == 2) {
                light.angleStart = static_cast<float>(i % 4) * 1.5f;
                light.angleEnd = light.angleStart + 1.5f;
            } else if (ranges == 1 && i % 4 != 0) {
                light.angleStart = static_cast<float>(i) * 0.7f;
                light.angleEnd = light.angleStart + static_cast<float>(1 + i % 3) * 1.2f;
                if (light.angleEnd > 6.2831855f) light.angleEnd -= 6.2831855f;  // through east
            }
            light.red = light.green = light.blue = 200;
            light.falloff = 0.25f;
            light.brightness = 1.0f;
        }
    }
};

void lightWholeMap(benchmark::State& bench, bool withLights) {
    LitMap map(withLights);
    for (auto _ : bench) {
        buildLightGrid(map.world, 0, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
        benchmark::DoNotOptimize(map.state.maps[0].lightGrid.cells.data());
    }
}

void BM_LightGridAmbientOnly(benchmark::State& bench) {
    lightWholeMap(bench, false);
}
void BM_LightGrid16Lights(benchmark::State& bench) {
    lightWholeMap(bench, true);
}

// The grid relit with its lights' angle ranges made ready once, against the same corners coloured one by one
// through computeLightColor (an angle computed for every lit point), alternately in every iteration; the two
// must give the same colours.
void BM_LightGridAgainstPointByPoint(benchmark::State& bench) {
    LitMap map(true, static_cast<int>(bench.range(0)));
    const Map& m = map.state.maps[0];
    buildLightGrid(map.world, 0, WholeGrid, WholeGrid, WholeGrid, WholeGrid);  // sizes the grid
    std::vector<std::int32_t> pointByPoint(m.lightGrid.cells.size());
    const auto colourEach = [&] {
        for (std::int32_t i = 0; i < m.lightGrid.columns; ++i)
            for (std::int32_t j = 0; j < m.lightGrid.rows; ++j)
                pointByPoint[static_cast<std::size_t>(j * m.lightGrid.columns + i)] =
                    computeLightColor(map.world, 0, i * CellSize, j * CellSize, WhiteColour, 255);
    };
    colourEach();
    for (std::int32_t i = 0; i < m.lightGrid.columns; ++i)
        for (std::int32_t j = 0; j < m.lightGrid.rows; ++j)
            if (m.lightGrid.at(i, j) != pointByPoint[static_cast<std::size_t>(j * m.lightGrid.columns + i)]) {
                bench.SkipWithError("the grid's colours differ from the point-by-point ones");
                return;
            }
    yeb::bench::timeAgainstBaseline(
        bench, "grid",
        [&] {
            buildLightGrid(map.world, 0, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
            benchmark::DoNotOptimize(map.state.maps[0].lightGrid.cells.data());
        },
        "point_by_point",
        [&] {
            colourEach();
            benchmark::DoNotOptimize(pointByPoint.data());
        },
        "us");
}

BENCHMARK(BM_LightGridAmbientOnly)->Unit(benchmark::kMicrosecond);
// Argument: the lights' ranges, as LitMap takes them.
BENCHMARK(BM_LightGridAgainstPointByPoint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LightGrid16Lights)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
