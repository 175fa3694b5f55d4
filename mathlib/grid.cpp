// Tests and painting of shape outlines on a tile grid. Only the outline is traced; the inside of a shape is
// neither tested nor painted.
#include "mathlib/geometry.h"

using namespace mathyeb;

namespace {

class GridView {
public:
    explicit GridView(const MathYebTileGrid& grid)
        : cells_(grid.cells), columns_(grid.columns > 0 ? grid.columns : 0), rows_(grid.rows > 0 ? grid.rows : 0) {}

    bool contains(int32_t column, int32_t row) const {
        return column >= 0 && column < columns_ && row >= 0 && row < rows_;
    }
    // An end point is off the grid before its cell is even looked at when it lies left of or above the grid.
    bool endOffGrid(Point p) const {
        return !(p.x >= 0.0f) || !(p.y >= 0.0f) || cellOf(p.x) >= columns_ || cellOf(p.y) >= rows_;
    }
    int16_t& cell(int32_t column, int32_t row) const {
        return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
    }

private:
    int16_t* cells_;
    int32_t columns_;
    int32_t rows_;
};

// Whether one outline edge meets a cell too high for level; the outside of the grid counts as blocked.
bool edgeHits(const GridView& grid, Point a, Point b, int32_t level) {
    if (a.x == b.x && a.y == b.y) return true;
    if (grid.endOffGrid(a) || grid.endOffGrid(b)) return true;
    return walkSegmentCells(a, b, [&](int32_t column, int32_t row) {
        // With both ends on the grid, float rounding of the line equation can still put a sample one cell
        // past the far side: that sample counts as off the grid.
        if (!grid.contains(column, row)) return true;
        return int32_t{grid.cell(column, row)} * 16 > level;
    });
}

void paintEdge(const GridView& grid, Point a, Point b, int16_t value) {
    if (a.x == b.x && a.y == b.y) return;
    walkSegmentCells(a, b, [&](int32_t column, int32_t row) {
        if (grid.contains(column, row)) grid.cell(column, row) = value;
        return false;
    });
}

int16_t paintValue(int32_t value) { return static_cast<int16_t>(value & 255); }

bool outlineHits(const GridView& grid, const std::array<Point, 4>& outline, int32_t level) {
    for (size_t i = 0; i < outline.size(); ++i) {
        if (edgeHits(grid, outline[i], outline[(i + 1) % 4], level)) return true;
    }
    return false;
}

}  // namespace

extern "C" {

int16_t IntersectArrayRect(const MathYebTileGrid* grid, const MathYebRect* rect, float angle, int32_t level) {
    if (isDegenerate(*rect)) return False;
    return toBool16(outlineHits(GridView(*grid), rotatedRectOutline(*rect, angle), level));
}

int16_t IntersectArrayLine(const MathYebTileGrid* grid, const MathYebLineSegment* segment, int32_t level) {
    return toBool16(
        edgeHits(GridView(*grid), toPoint(segment->x1, segment->y1), toPoint(segment->x2, segment->y2), level));
}

int16_t IntersectArrayPoly(const MathYebTileGrid* grid, const MathYebPolygon* polygon, float angle, int32_t level,
                           float left, float top, float width, float height) {
    const PlacedPolygon placed(polygon, angle, left, top, width, height);
    const GridView view(*grid);
    for (int32_t i = 0; i < placed.edgeCount(); ++i) {
        if (edgeHits(view, placed.vertex(i), placed.vertex(i + 1), level)) return True;
    }
    return False;
}

void PaintArrayRect(const MathYebTileGrid* grid, const MathYebRect* rect, float angle, int32_t value) {
    if (isDegenerate(*rect)) return;
    const GridView view(*grid);
    const std::array<Point, 4> outline = rotatedRectOutline(*rect, angle);
    for (size_t i = 0; i < outline.size(); ++i) paintEdge(view, outline[i], outline[(i + 1) % 4], paintValue(value));
}

void PaintArrayPoly(const MathYebTileGrid* grid, const MathYebPolygon* polygon, float angle, float left, float top,
                    float width, float height, int32_t value) {
    const PlacedPolygon placed(polygon, angle, left, top, width, height);
    const GridView view(*grid);
    for (int32_t i = 0; i < placed.edgeCount(); ++i) {
        paintEdge(view, placed.vertex(i), placed.vertex(i + 1), paintValue(value));
    }
}

}  // extern "C"
