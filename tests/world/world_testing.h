#pragma once
// Shared by the world tests: a game with the math library, maps built in memory, and whole map files written
// from the record layouts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "data/game/map_objects.h"
#include "support/map_file_writer.h"
#include "world/world_context.h"

namespace yeb::test {

struct WorldFixture : ::testing::Test {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    WorldContext world{data, state, math};

    // A new map of (lastColumn + 1) x (lastRow + 1) cells with its grids and four border-wall slots.
    Map& addMap(std::int32_t lastColumn, std::int32_t lastRow) {
        Map& m = state.maps.append();
        m.gridWidth = lastColumn;
        m.gridHeight = lastRow;
        m.collisionGrid.resize(lastColumn, lastRow);
        m.pathGrid.resize(lastColumn, lastRow);
        for (TileLayer& layer : m.layers) {
            layer.slotGrid.resize(lastColumn, lastRow);
            layer.tileGrid.resize(lastColumn, lastRow);
        }
        m.blockingRects.assign(BorderWallCount, BlockingRect{});
        return m;
    }
};

}  // namespace yeb::test
