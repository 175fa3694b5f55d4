#pragma once
// Painting rectangles into a map's tile grids, and handing a grid to the math library.
#include <cstdint>

#include "game/map.h"
#include "mathlib/math_yeb.h"

namespace yeb {

// How a rectangle that covers no whole cell is painted.
enum class EmptyCover {
    NonEmptyOnly,  // only a rectangle with width and height still marks the cell of its top-left corner
    Always,        // any rectangle marks the cell of its top-left corner
};

// The cells from (firstColumn, firstRow) to (lastColumn, lastRow), both included; none when lastColumn is
// below firstColumn.
struct CellSpan {
    std::int32_t firstColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t lastColumn = -1;
    std::int32_t lastRow = -1;

    bool empty() const { return lastColumn < firstColumn || lastRow < firstRow; }
    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// The cells paintGridRect sets on a grid of columns x rows for rect.
CellSpan gridRectCells(std::int32_t columns, std::int32_t rows, const Rect& rect, EmptyCover emptyCover);

// Sets the cells of grid (bounds 0 .. lastColumn, 0 .. lastRow) that rect covers to value And 255. Right and
// bottom are exclusive; cells off the grid are left alone. When no cell was set, the cell nearest the
// rectangle's top-left corner is set instead, as emptyCover allows.
void paintGridRect(TileGrid& grid, const Rect& rect, std::int32_t value, EmptyCover emptyCover);

// The library's view of grid; it stays valid while grid is not resized.
MathYebTileGrid mathGrid(TileGrid& grid);
inline MathYebRect mathRect(const Rect& rect) {
    return MathYebRect{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace yeb
