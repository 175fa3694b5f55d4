#pragma once
// Shared by the world tests: a game with the math library, maps built in memory, and whole map files written
// from the record layouts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/map_objects.h"
#include "support/map_file_writer.h"
#include "support/recording_world.h"
#include "world/world_context.h"

namespace yeb::test {

// The directions a character faces, as its facing numbers them.
inline constexpr std::int32_t West = 0, North = 2, East = 4, South = 6;

// A closed outline of the whole box: four corners and the first again.
std::vector<PolyPoint> boxOutline(std::int32_t width, std::int32_t height);

// A game built in memory: maps with grids and border-wall slots, typed objects and parties. Every object
// is added unchanged by any world operation except the character, whose boxes come from its position.
struct WorldFixture : ::testing::Test {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    RecordingWorld recorder;
    View view;
    InterfaceWindows windows;
    WorldContext world{data, state, math, recorder, view, windows};

    // A new map of (lastColumn + 1) x (lastRow + 1) cells with its grids, flat corner heights and four
    // border-wall slots (empty rectangles).
    Map& addMap(std::int32_t lastColumn, std::int32_t lastRow);
    // A new map without cells, as an interface map is.
    Map& addInterfaceMap();

    // A body piece standing height tall (frame 0 of the fourth facing block); its index.
    std::int32_t addBody(std::int32_t height);
    std::int32_t addVehicleType(std::int32_t width, std::int32_t height);
    std::int32_t addSceneryType(std::int32_t height);

    // A character with a body of height 64 (unless body says otherwise, -1 none) and no team; its index.
    std::int32_t addCharacter(std::int32_t map, float x, float y, std::int32_t body = -2);
    std::int32_t addVehicle(std::int32_t map, std::int32_t type, float x, float y, float angle = 0.0f);
    std::int32_t addDoor(std::int32_t map, const Rect& rect);
    std::int32_t addScenery(std::int32_t map, const Rect& rect, std::int32_t height = 32);
    std::int32_t addMapItem(std::int32_t map, const Rect& rect);
    std::int32_t addTurret(std::int32_t map, const Rect& rect);
    std::int32_t addZone(std::int32_t map, const Rect& rect, bool block);
    // A player whose party is the given characters of map, member 0 controlled; its index.
    std::int32_t addParty(std::int32_t map, const std::vector<std::int32_t>& characters);

    Character& character(std::int32_t map, std::int32_t index) {
        return state.maps[map].characters[static_cast<std::size_t>(index)];
    }

  private:
    std::int32_t defaultBody_ = -1;
};

}  // namespace yeb::test
