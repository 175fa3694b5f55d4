#pragma once
// What the world reads of an object's type: a character's body and standing height, a vehicle's outline
// placed at a position. An index that names no entry of its table (-2 unresolved too) means none.
#include <cstdint>

#include "game/game_data.h"
#include "game/map.h"
#include "mathlib/math_yeb.h"

namespace yeb {

const CharacterPiece* bodyPieceOf(const GameData& data, const Character& c);

// The height of frame 0 of the body piece in the fourth facing block, else the second, else the third (the
// first that is not 0); 0 without a body. The first block is never consulted.
std::int32_t standingHeight(const GameData& data, const Character& c);

// The vehicle's type when it has one whose outline has edges (two vertices or more); nullptr otherwise: such
// a vehicle meets nothing.
const VehicleType* solidVehicleType(const GameData& data, const Vehicle& v);

// A vehicle outline placed in its type's box centred on (x, y) and turned by angle about that centre.
struct PlacedOutline {
    MathYebPolygon polygon;
    float angle;
    float left;
    float top;
    float width;
    float height;
};
PlacedOutline placeOutline(const VehicleType& type, float x, float y, float angle);

// Whether the map has collision cells; interface maps have none and meet objects only.
inline bool hasCells(const Map& m) {
    return m.collisionGrid.columns > 0 && m.collisionGrid.rows > 0;
}

}  // namespace yeb
