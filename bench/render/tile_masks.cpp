// Preparing a 400 x 400 map holding a 300 x 300 lake (deepening ring by ring for 150 rings) against one plain
// pass over its cells that reads each cell's slot, tile set and sink divisor: the preparation stays a small
// constant number of passes however deep the water is.
#include <benchmark/benchmark.h>

#include "bench/proof_of_work.h"
#include "render/map/tile_masks.h"

namespace yeb {
namespace {

constexpr int Size = 400, Lake = 300;

struct Lakeside {
    Lakeside() {
        tilesets.resize(2);
        tilesets[1].tiles[0].sinkDivisor = 3.0f;
        Map& map = maps.append();
        map.gridWidth = map.gridHeight = Size - 1;
        TileLayer& ground = map.layers[0];
        ground.slotCount = 2;
        ground.tilesetIndices = {0, 1};
        ground.slotGrid.resize(Size - 1, Size - 1);
        ground.tileGrid.resize(Size - 1, Size - 1);
        const int from = (Size - Lake) / 2;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                ground.slotGrid.at(x, y) = x >= from && x < from + Lake && y >= from && y < from + Lake ? 2 : 1;
    }
    Maps maps;
    std::vector<Tileset> tilesets;
};

void BM_BuildTileMasks(benchmark::State& state) {
    Lakeside lake;
    for (auto _ : state) {
        lake.maps[0].collisionGrid.resize(Size - 1, Size - 1);
        buildTileMasks(lake.maps, 0, lake.tilesets);
        benchmark::DoNotOptimize(lake.maps[0].cornerHeights.cells.data());
    }
    bench::proveWork(state, {{"deepest", lake.maps[0].collisionGrid.at(Size / 2, Size / 2)}});
}
BENCHMARK(BM_BuildTileMasks)->Unit(benchmark::kMillisecond);

void BM_PlainPassOverCells(benchmark::State& state) {
    Lakeside lake;
    const TileLayer& ground = lake.maps[0].layers[0];
    for (auto _ : state) {
        float sum = 0.0f;
        for (int x = 0; x < Size; ++x)
            for (int y = 0; y < Size; ++y) {
                const std::uint8_t slot = ground.slotGrid.at(x, y);
                if (slot == 0) continue;
                const std::int32_t set = ground.tilesetIndices[slot - 1u];
                sum += lake.tilesets[static_cast<std::size_t>(set)].tiles[ground.tileGrid.at(x, y) & 63].sinkDivisor;
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainPassOverCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yeb
