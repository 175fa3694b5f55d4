/*
 * Turns a map's layer-1 tiles and wall blocks into collision heights, and works out how tall each
 * wall block is drawn. The two passes share doorBelow: computeWallHeights writes it and
 * buildCollisionGrid reads it, so where the value is derived, the derivation has to run first.
 * Tiles are written before walls, so a wall's value replaces that of the tile under it.
 */
#include "world/collision_grid.h"

#include <algorithm>
#include <limits>

#include "base/geometry.h"
#include "world/tile_grid.h"

namespace yeb {

namespace {

constexpr int CollisionLayer = 1;

std::int32_t saturated(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void buildCollisionGrid(const GameData& data, Map& map) {
    TileGrid& grid = map.collisionGrid;
    const TileLayer& layer = map.layers[CollisionLayer];
    const std::vector<Tileset>& tilesets = data.tilesets[CollisionLayer];
    // The layer's grids and the collision grid are sized together by the header reader; a map without a
    // grid has neither.
    if (layer.slotGrid.cells.size() != grid.cells.size() || layer.tileGrid.cells.size() != grid.cells.size()) return;
    for (std::int32_t column = 0; column < grid.columns; ++column) {
        for (std::int32_t row = 0; row < grid.rows; ++row) {
            const std::uint8_t slot = layer.slotGrid.at(column, row);
            // Slots count from one, so slot 3 reads tilesetIndices[2]; 0 means no tile, and a slot
            // past the end of the list leaves the cell as it was.
            if (slot == 0 || slot > layer.tilesetIndices.size()) continue;
            const std::int32_t tileset = layer.tilesetIndices[slot - 1u];
            if (tileset < 0 || static_cast<std::size_t>(tileset) >= tilesets.size()) continue;
            const std::uint8_t tile = layer.tileGrid.at(column, row) & TileNumberBits;
            grid.at(column, row) = tilesets[static_cast<std::size_t>(tileset)].tiles[tile].collision;
        }
    }
    for (const WallBlock& wall : map.wallBlocks) {
        if (wall.doorBelow == 0) paintCollisionGridRect(map, wall.rect, WallCollisionValue);
    }
}

void paintCollisionGridRect(Map& map, const Rect& rect, std::int32_t value) {
    paintGridRect(map.collisionGrid, rect, value, EmptyCover::NonEmptyOnly);
}

void computeWallHeights(Map& map) {
    for (WallBlock& wall : map.wallBlocks) {
        wall.doorBelow = 0;
        // The door's float hinge is compared exactly with the block's whole pixels.
        const bool doorAbove = std::any_of(map.doors.begin(), map.doors.end(), [&](const Door& door) {
            return double{door.x} == wall.x && double{door.y} + CellSize == wall.y;
        });
        std::int64_t drawn = wall.height;
        if (doorAbove) {
            wall.doorBelow = 1;
            drawn -= 2;
        }
        // The top row is the block's own row less its height; 64 bits keep extreme heights from
        // overflowing before saturated narrows the result.
        const std::int64_t top = std::int64_t{wall.y / CellSize} - wall.height;
        for (const WallBlock& other : map.wallBlocks) {
            if (&other == &wall || other.x != wall.x || other.y <= wall.y) continue;
            // A block in row 10 with height 5 has its top at 5; one in row 12 with height 4 has
            // its top at 8, which leaves 8 - 5 - 1 = 2 storeys to draw.
            const std::int64_t room = (std::int64_t{other.y / CellSize} - other.height) - top - 1;
            drawn = std::min(drawn, room);
        }
        wall.drawnHeight = saturated(drawn);
    }
}

}  // namespace yeb
