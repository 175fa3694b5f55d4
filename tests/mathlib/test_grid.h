#pragma once
// Small owned grids and polygons for the library's tests and benchmarks.
#include <cstdint>
#include <vector>

#include "mathlib/math_yeb.h"

namespace yeb::test {

struct TestGrid {
    TestGrid(int32_t columns, int32_t rows, int16_t fill = 0)
        : columns(columns), rows(rows), cells(static_cast<size_t>(columns * rows), fill) {}

    int16_t& at(int32_t column, int32_t row) { return cells[static_cast<size_t>(row * columns + column)]; }
    MathYebTileGrid view() { return {cells.data(), columns, rows}; }
    // Cells whose value differs from fill, as (column, row) pairs in row order.
    std::vector<std::pair<int32_t, int32_t>> cellsNot(int16_t fill) const {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                if (cells[static_cast<size_t>(r * columns + c)] != fill) result.emplace_back(c, r);
            }
        }
        return result;
    }

    int32_t columns;
    int32_t rows;
    std::vector<int16_t> cells;
};

struct TestPolygon {
    explicit TestPolygon(std::vector<MathYebPolyPoint> points) : points(std::move(points)) {}
    MathYebPolygon view() const { return {points.data(), static_cast<int32_t>(points.size())}; }
    std::vector<MathYebPolyPoint> points;
};

}  // namespace yeb::test
