#pragma once
// The geometry every export shares: turned rectangle outlines, placed polygons, segment crossings and the
// walk of a segment across grid cells. Everything is float, rounded to float after each operation.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "mathlib/math_yeb.h"

namespace mathyeb {

inline constexpr int16_t True = -1;
inline constexpr int16_t False = 0;
inline int16_t toBool16(bool value) {
    return value ? True : False;
}

struct Point {
    float x;
    float y;
};

inline Point toPoint(int32_t x, int32_t y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// A rectangle one pixel wide or high, or less, has no outline.
inline bool isDegenerate(const MathYebRect& r) {
    return int64_t{r.left} >= int64_t{r.right} - 1 || int64_t{r.top} >= int64_t{r.bottom} - 1;
}

// Corners of the rectangle turned by angle about its centre; the outline runs from left to right - 1 and from
// top to bottom - 1. Edge i joins corner i to corner (i + 1) % 4.
std::array<Point, 4> rotatedRectOutline(const MathYebRect& r, float angle);

// Whether segment p0-p1 crosses segment q0-q1; touching at an end counts, parallel or collinear never does.
bool segmentsCross(Point p0, Point p1, Point q0, Point q1);

// A polygon's vertices in map pixels, placed in its box and turned about the box's centre. Small outlines live
// inside the object; larger ones in a heap buffer freed with it.
class PlacedPolygon {
  public:
    // An unallocated polygon, or one whose buffer cannot be had, is placed with no vertex.
    PlacedPolygon(const MathYebPolygon* polygon, float angle, float left, float top, float width, float height);
    PlacedPolygon(const PlacedPolygon&) = delete;
    PlacedPolygon& operator=(const PlacedPolygon&) = delete;

    bool allocated() const { return allocated_; }
    // Edges join consecutive vertices: edge i runs from vertex i to vertex i + 1.
    int32_t edgeCount() const { return count_ < 2 ? 0 : count_ - 1; }
    const Point& vertex(int32_t i) const { return points_[i]; }

  private:
    static constexpr int32_t InlineCapacity = 32;
    std::array<Point, InlineCapacity> inline_;
    std::unique_ptr<Point[]> heap_;
    Point* points_ = inline_.data();
    int32_t count_ = 0;
    bool allocated_ = false;
};

// Cell index of a pixel coordinate: the integer part divided by 32, both truncating toward zero, so
// coordinates between -32 and 0 fall in cell 0. Coordinates too large for an int32 give a cell past any grid,
// too small ones (and NaN) cell -1.
inline int32_t cellOf(float coordinate) {
    if (!(coordinate > -32.0f)) return -1;
    if (!(coordinate < 2147483648.0f)) return INT32_MAX;
    const int32_t pixel = static_cast<int32_t>(coordinate);
    return (pixel < 0 ? 0 : pixel) >> 5;
}

// The samples of walkSegmentCells along one axis: major coordinates t from first to last in steps of 1.0, each
// step rounded to float, the minor coordinate slope * t + intercept.
template <bool AlongX, typename Visit>
bool walkAxis(float first, float last, float slope, float intercept, Visit& visit) {
    // A level edge from a whole coordinate steps through exact floats and keeps its minor cell: each cell from
    // the first sample's to the last one's holds a run of samples, and one visit stands for the run.
    if (slope == 0.0f && first == std::floor(first) && first > -16777216.0f && last < 16777216.0f && first <= last) {
        float end = first + std::floor(last - first);
        while (end > last) end -= 1.0f;  // the difference rounded up to a whole step
        const int32_t minorCell = cellOf(slope * first + intercept);
        const int32_t lastCell = cellOf(end);
        for (int32_t majorCell = cellOf(first); majorCell <= lastCell; ++majorCell) {
            if (AlongX ? visit(majorCell, minorCell) : visit(minorCell, majorCell)) return true;
        }
        return false;
    }
    for (float t = first; t <= last;) {
        const int32_t majorCell = cellOf(t);
        const int32_t minorCell = cellOf(slope * t + intercept);
        if (AlongX ? visit(majorCell, minorCell) : visit(minorCell, majorCell)) return true;
        // Past 2^24 a step of one no longer moves a float: end the walk instead of spinning forever.
        const float next = t + 1.0f;
        if (next == t) break;
        t = next;
    }
    return false;
}

// Visits the cell of every sample along a - b: one sample per step of 1.0 along the longer axis (the y axis on a
// tie), from the smaller end to the larger inclusive, the other coordinate taken from the line equation.
// visit(column, row) returns true to stop the walk; the walk then returns true. Samples that fall in the cell
// just visited may be passed over: a visit must give the same for the same cell twice in a row.
template <typename Visit>
bool walkSegmentCells(Point a, Point b, Visit&& visit) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (std::fabs(dx) > std::fabs(dy)) {
        const float slope = dy / dx;
        return walkAxis<true>(std::fmin(a.x, b.x), std::fmax(a.x, b.x), slope, a.y - a.x * slope, visit);
    }
    const float slope = dx / dy;
    return walkAxis<false>(std::fmin(a.y, b.y), std::fmax(a.y, b.y), slope, a.x - a.y * slope, visit);
}

}  // namespace mathyeb
