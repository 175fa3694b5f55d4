/*
 * Turns integer shapes into float vertices and decides whether two segments meet. Callers first
 * get corners from rotatedRectOutline or vertices from a PlacedPolygon, then hand neighbouring
 * pairs to segmentsCross or to a grid walk. Both placements apply the same rotation about a
 * centre, and nothing is kept between calls.
 */
#include "mathlib/geometry.h"

#include <new>

namespace mathyeb {

std::array<Point, 4> rotatedRectOutline(const MathYebRect& r, float angle) {
    // The differences are taken in integers first, as the outline's extent is a whole number of pixels.
    const float halfWidth = static_cast<float>(int64_t{r.right} - 1 - r.left) * 0.5f;
    const float halfHeight = static_cast<float>(int64_t{r.bottom} - 1 - r.top) * 0.5f;
    // Left 10 and right 21 give half width 5 and centre 15, so at angle 0 the corners lie at x =
    // 10 and x = 20.
    const float cx = static_cast<float>(r.left) + halfWidth;
    const float cy = static_cast<float>(r.top) + halfHeight;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const std::array<Point, 4> offsets{{{-halfWidth, -halfHeight},
                                        {halfWidth, -halfHeight},
                                        {halfWidth, halfHeight},
                                        {-halfWidth, halfHeight}}};
    std::array<Point, 4> corners{};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point d = offsets[i];
        corners[i] = {cx + d.x * c - d.y * s, cy + d.x * s + d.y * c};
    }
    return corners;
}

bool segmentsCross(Point p0, Point p1, Point q0, Point q1) {
    const float dPx = p1.x - p0.x;
    const float dPy = p1.y - p0.y;
    const float dQx = q1.x - q0.x;
    const float dQy = q1.y - q0.y;
    const float den = dQx * dPy - dQy * dPx;
    // Parallel and zero-length segments end here, before den is used as a divisor.
    if (den == 0.0f) return false;
    const float u = ((p0.x - q0.x) * dPy + (q0.y - p0.y) * dPx) / den;  // position along q
    // The negated range also turns a NaN into no crossing. For (0,0)-(4,4) against (0,4)-(4,0),
    // den is 32 and both u and t are 0.5.
    if (!(u >= 0.0f && u <= 1.0f)) return false;
    const float t = ((q0.x - p0.x) * dQy + (p0.y - q0.y) * dQx) / -den;  // position along p
    return t >= 0.0f && t <= 1.0f;
}

PlacedPolygon::PlacedPolygon(const MathYebPolygon* polygon, float angle, float left, float top, float width,
                             float height) {
    if (polygon == nullptr || polygon->points == nullptr) return;
    const int32_t count = polygon->count < 0 ? 0 : polygon->count;
    if (count > InlineCapacity) {
        heap_.reset(new (std::nothrow) Point[static_cast<size_t>(count)]);
        // Leaving now keeps count_ at 0 and allocated_ false, so edgeCount() is 0 and callers read
        // no vertex.
        if (!heap_) return;
        points_ = heap_.get();
    }
    allocated_ = true;
    count_ = count;
    const float halfWidth = width * 0.5f;
    const float halfHeight = height * 0.5f;
    const float cx = left + halfWidth;
    const float cy = top + halfHeight;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int32_t i = 0; i < count; ++i) {
        const float px = static_cast<float>(polygon->points[i].x) - halfWidth;
        const float py = static_cast<float>(polygon->points[i].y) - halfHeight;
        points_[i] = {cx + px * c - py * s, cy + px * s + py * c};
    }
}

}  // namespace mathyeb
