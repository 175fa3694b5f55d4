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

CellSpan gridRectCells(std::int32_t columns, std::int32_t rows, const Rect& rect, EmptyCover emptyCover) {
    const CellSpan covered{std::max(rect.left / CellSize, 0), std::max(rect.top / CellSize, 0),
                           std::min(cellsUpTo(rect.right) - 1, columns - 1),
                           std::min(cellsUpTo(rect.bottom) - 1, rows - 1)};
    if (!covered.empty()) return covered;
    const bool hasArea = rect.left < rect.right && rect.top < rect.bottom;
    if (!hasArea && emptyCover == EmptyCover::NonEmptyOnly) return CellSpan{};
    const std::int32_t column = nearestCell(rect.left);
    const std::int32_t row = nearestCell(rect.top);
    if (column >= 0 && column < columns && row >= 0 && row < rows) return CellSpan{column, row, column, row};
    return CellSpan{};
}

void paintGridRect(TileGrid& grid, const Rect& rect, std::int32_t value, EmptyCover emptyCover) {
    const auto cell = static_cast<std::int16_t>(value & 0xFF);
    const CellSpan span = gridRectCells(grid.columns, grid.rows, rect, emptyCover);
    for (std::int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        for (std::int32_t column = span.firstColumn; column <= span.lastColumn; ++column) grid.at(column, row) = cell;
    }
}

MathYebTileGrid mathGrid(TileGrid& grid) {
    return MathYebTileGrid{grid.cells.data(), grid.columns, grid.rows};
}

}  // namespace yeb
