#include "world/tile_grid.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"

namespace yeb {

namespace {

// v / 32 rounded to the nearest whole number, halves to even.
std::int32_t nearestCell(std::int32_t v) {
    return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(v) / CellSize));
}

// edge / 32 rounded up, in whole numbers: C++ division truncates, which rounds a negative quotient up already.
// Rects are painted for every object on every path request, so this stays clear of floating point.
std::int32_t cellsUpTo(std::int32_t edge) {
    if (edge <= 0) return edge / CellSize;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(edge) + (CellSize - 1)) / CellSize);
}

}  // namespace

void paintGridRect(TileGrid& grid, const Rect& rect, std::int32_t value, EmptyCover emptyCover) {
    const auto cell = static_cast<std::int16_t>(value & 0xFF);
    const std::int32_t firstColumn = std::max(rect.left / CellSize, 0);
    const std::int32_t firstRow = std::max(rect.top / CellSize, 0);
    const std::int32_t lastColumn = std::min(cellsUpTo(rect.right) - 1, grid.columns - 1);
    const std::int32_t lastRow = std::min(cellsUpTo(rect.bottom) - 1, grid.rows - 1);
    bool painted = false;
    for (std::int32_t row = firstRow; row <= lastRow; ++row) {
        for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
            grid.at(column, row) = cell;
            painted = true;
        }
    }
    if (painted) return;
    const bool hasArea = rect.left < rect.right && rect.top < rect.bottom;
    if (!hasArea && emptyCover == EmptyCover::NonEmptyOnly) return;
    const std::int32_t column = nearestCell(rect.left);
    const std::int32_t row = nearestCell(rect.top);
    if (column >= 0 && column < grid.columns && row >= 0 && row < grid.rows) grid.at(column, row) = cell;
}

MathYebTileGrid mathGrid(TileGrid& grid) {
    return MathYebTileGrid{grid.cells.data(), grid.columns, grid.rows};
}

}  // namespace yeb
