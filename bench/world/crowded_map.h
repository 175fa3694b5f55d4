#pragma once
// The crowded 256 x 256 map the world benchmarks share: its grid, the body piece its characters wear and the
// vehicle type with an 8-vertex outline, and the crowd of characters and vehicles placed anywhere but the margin.
#include <random>

#include "world/character_steps.h"
#include "world/tile_grid.h"

namespace yeb::crowd {

constexpr std::int32_t LastCell = 255;
constexpr float Side = 256.0f * 32.0f;

// A coordinate on the map at least 64 pixels from its edges.
inline float anywhere(std::mt19937& rng) {
    return std::uniform_real_distribution<float>(64.0f, Side - 64.0f)(rng);
}

// Map 0 with its collision grid, corner heights and four blocking rectangles; the body piece 0 and the vehicle type
// 0 the crowd uses.
inline Map& addMap(GameData& data, GameState& state) {
    Map& m = state.maps.append();
    m.gridWidth = m.gridHeight = LastCell;
    m.collisionGrid.resize(LastCell, LastCell);
    m.cornerHeights.resize(LastCell + 1, LastCell + 1);
    m.blockingRects.resize(4);
    CharacterPiece body;
    body.directions[3].frames[0].sliceHeight = 64;
    data.characterPieces[0].push_back(body);
    VehicleType type;
    type.width = 64;
    type.height = 32;
    type.outline = {{0, 8}, {16, 0}, {48, 0}, {64, 8}, {64, 24}, {48, 32}, {16, 32}, {0, 24}};
    data.vehicleTypes.push_back(type);
    return m;
}

// count characters on map 0 wearing body piece 0, in no team; dress gives each what else it needs before its floor
// is found.
template <class Dress>
void addCharacters(GameState& state, std::mt19937& rng, int count, Dress dress) {
    Map& m = state.maps[0];
    for (int i = 0; i < count; ++i) {
        Character& c = m.characters.emplace_back();
        c.x = anywhere(rng);
        c.y = anywhere(rng);
        c.pieces[0] = 0;
        c.team = -1;
        dress(c);
        updateCharacterFloor(state.maps, 0, static_cast<std::int32_t>(m.characters.size()) - 1);
    }
}

// count vehicles of type 0 on map 0, each turned a little.
inline void addVehicles(GameState& state, std::mt19937& rng, int count) {
    Map& m = state.maps[0];
    for (int i = 0; i < count; ++i) {
        Vehicle& v = m.vehicles.emplace_back();
        v.vehicleType = 0;
        v.x = anywhere(rng);
        v.y = anywhere(rng);
        v.angle = anywhere(rng) / 1000.0f;
    }
}

}  // namespace yeb::crowd
