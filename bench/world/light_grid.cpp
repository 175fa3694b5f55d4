// Lighting a whole 64 x 64 map with 16 lights of radius 160 and a wall in every eighth cell, against the
// same map lit by its ambient colour alone (the cost of the grid walk without any light test).
#include <benchmark/benchmark.h>

#include "world/lighting.h"

namespace yeb {
namespace {

constexpr std::int32_t LastCell = 63;

struct LitMap {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    const View view;
    WorldContext world{data, state, math, readOnlyWorld(), view};

    explicit LitMap(bool withLights) {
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

BENCHMARK(BM_LightGridAmbientOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LightGrid16Lights)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
