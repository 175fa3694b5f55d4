#pragma once
// Shared by the world tests: a game with the math library, maps built in memory, and whole map files written
// from the record layouts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "data/game/map_objects.h"
#include "support/map_writer.h"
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

// A whole map or interface file: the version, the header and the thirteen sections as the version stores them.
struct MapFileSpec {
    std::int32_t version = 100445;
    MapHeaderSpec header;
    std::vector<DynamicObjectSpec> dynamicObjects;
    std::vector<DoorSpec> doors;
    std::vector<ZoneSpec> zones;
    std::vector<std::array<std::int32_t, 4>> blockingRects;
    std::vector<CharacterSpec> characters;
    std::vector<VehicleSpec> vehicles;
    std::vector<ScenerySpec> sceneries;
    std::vector<MapItemSpec> mapItems;
    std::vector<LightSpec> lights;
    std::vector<WallBlockSpec> wallBlocks;
    std::vector<TurretSpec> turrets;
    std::vector<SpawnSpec> spawns;
    std::vector<FieldSpec> fields;
};
Bytes writeMapFile(const MapFileSpec& plan);

}  // namespace yeb::test
