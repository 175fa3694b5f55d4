#pragma once
// The box around a query shape outside which no object can be met. Every object box, outline and grid
// walk the math library tests must share at least a point with the shape, so an object whose box lies
// wholly outside this reach is passed over with a few comparisons instead of a library call. The reach
// only ever leaves out what cannot be hit: results, first hits and every out value stay those of the
// full scan (the checked build compares the two on every query).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/geometry.h"
#include "mathlib/math_yeb.h"
#include "world/world_objects.h"

namespace yeb {

struct QueryReach {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool everywhere = true;  // no filtering (the full scan, or a shape too odd to bound)

    // Whether box, closed at both ends, comes within the reach.
    bool mayMeet(const Rect& box) const {
        return everywhere || (box.left <= right && left <= box.right && box.top <= bottom && top <= box.bottom);
    }
    bool mayMeet(double centreX, double centreY, double radius) const {
        return everywhere || (centreX - radius <= right && left <= centreX + radius && centreY - radius <= bottom &&
                              top <= centreY + radius);
    }
};

// Turning in single precision may move a point by a fraction of a pixel; the margin covers that and the
// rounding of the library's own edge walk.
inline constexpr double ReachMargin = 2.0;

inline QueryReach around(double centreX, double centreY, double radius) {
    if (!std::isfinite(centreX) || !std::isfinite(centreY) || !std::isfinite(radius)) return QueryReach{};
    const double r = radius + ReachMargin;
    return QueryReach{centreX - r, centreY - r, centreX + r, centreY + r, false};
}

inline QueryReach reachOf(const Rect& rect, float angle) {
    if (angle == 0.0f) {
        return QueryReach{rect.left - ReachMargin, rect.top - ReachMargin, rect.right + ReachMargin,
                          rect.bottom + ReachMargin, false};
    }
    const double halfWidth = (static_cast<double>(rect.right) - rect.left) / 2.0;
    const double halfHeight = (static_cast<double>(rect.bottom) - rect.top) / 2.0;
    return around(rect.left + halfWidth, rect.top + halfHeight, std::hypot(halfWidth, halfHeight));
}

inline QueryReach reachOf(const MathYebLineSegment& s) {
    return QueryReach{std::min(s.x1, s.x2) - ReachMargin, std::min(s.y1, s.y2) - ReachMargin,
                      std::max(s.x1, s.x2) + ReachMargin, std::max(s.y1, s.y2) + ReachMargin, false};
}

// A bound on how far the placed outline's vertices lie from the centre of its box, whatever the turn: the
// sum of both offsets is never less than the distance, and needs no square root.
inline double outlineRadius(const PlacedOutline& o) {
    double radius = 0.0;
    for (std::int32_t i = 0; i < o.polygon.count; ++i) {
        const double dx = std::fabs(o.polygon.points[i].x - static_cast<double>(o.width) / 2.0);
        const double dy = std::fabs(o.polygon.points[i].y - static_cast<double>(o.height) / 2.0);
        radius = std::max(radius, dx + dy);
    }
    return radius;
}

inline double centreX(const PlacedOutline& o) {
    return static_cast<double>(o.left) + o.width / 2.0;
}
inline double centreY(const PlacedOutline& o) {
    return static_cast<double>(o.top) + o.height / 2.0;
}

}  // namespace yeb
