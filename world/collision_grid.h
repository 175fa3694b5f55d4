#pragma once
// The collision grid of a map: per cell the height up to which it stops what moves over it, from the tiles
// of layer 1 and the walls; and the drawn heights of wall blocks for maps that do not store them.
#include <cstdint>

#include "game/game_data.h"
#include "game/map.h"

namespace yeb {

// Value a wall block without a door below it gives its cell: it stops everything below 256 pixels.
inline constexpr std::int32_t WallCollisionValue = 16;

// Fills map.collisionGrid from layer 1's tiles and the wall blocks. The grid is not cleared first: a cell
// without a layer-1 tile keeps what it held (0, or the sunken-ground depth the tile preparation wrote).
void buildCollisionGrid(const GameData& data, Map& map);

// Sets the collision cells rect covers to value And 255; a non-empty rectangle that covers no whole cell
// marks the cell nearest its top-left corner.
void paintCollisionGridRect(Map& map, const Rect& rect, std::int32_t value);

// Derives doorBelow and drawnHeight of every wall block of map: a door in the cell row above a block leaves
// room for it, and a block draws no storeys that a wall further south in its column hides.
void computeWallHeights(Map& map);

}  // namespace yeb
