#include "mathlib/binding/poly_rect_meeting.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace yeb {
namespace {

struct Vertex {
    float x;
    float y;
};

// The polygon's vertices in map pixels, each computed in single precision the way the library places them, so
// that the containment tests below agree with its crossing test.
class PlacedVertices {
  public:
    PlacedVertices(const MathYebPolygon& polygon, float angle, float left, float top, float width, float height)
        : polygon_(polygon),
          halfWidth_(width * 0.5f),
          halfHeight_(height * 0.5f),
          cx_(left + halfWidth_),
          cy_(top + halfHeight_),
          c_(std::cos(angle)),
          s_(std::sin(angle)) {}

    std::int32_t count() const { return polygon_.count; }
    Vertex operator[](std::int32_t i) const {
        const float px = static_cast<float>(polygon_.points[i].x) - halfWidth_;
        const float py = static_cast<float>(polygon_.points[i].y) - halfHeight_;
        return {cx_ + px * c_ - py * s_, cy_ + px * s_ + py * c_};
    }

  private:
    const MathYebPolygon& polygon_;
    float halfWidth_;
    float halfHeight_;
    float cx_;
    float cy_;
    float c_;
    float s_;
};

bool isDegenerate(const MathYebRect& r) {
    return std::int64_t{r.left} >= std::int64_t{r.right} - 1 || std::int64_t{r.top} >= std::int64_t{r.bottom} - 1;
}

// The rectangle's outline as the library draws it runs from left to right - 1 and from top to bottom - 1.
bool insideRect(Vertex v, const MathYebRect& r) {
    return v.x >= static_cast<float>(r.left) && v.x <= static_cast<float>(std::int64_t{r.right} - 1) &&
           v.y >= static_cast<float>(r.top) && v.y <= static_cast<float>(std::int64_t{r.bottom} - 1);
}

// Even-odd rule over the closed polygon.
bool insidePolygon(double x, double y, const PlacedVertices& vertices) {
    bool inside = false;
    const std::int32_t count = vertices.count();
    for (std::int32_t i = 0, j = count - 1; i < count; j = i++) {
        const Vertex a = vertices[i];
        const Vertex b = vertices[j];
        if ((a.y > y) == (b.y > y)) continue;
        const double crossX = a.x + (y - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
        if (x < crossX) inside = !inside;
    }
    return inside;
}

}  // namespace

bool polyMeetsRect(MathLibrary& math, const MathYebPolygon& polygon, float angle, float left, float top, float width,
                   float height, const MathYebRect& rect) {
    if (polygon.points == nullptr || polygon.count < 2 || isDegenerate(rect)) return false;
    if (math.intersectPolyRect(polygon, angle, left, top, width, height, rect, 0.0f)) return true;
    // The closing edge, placed in the same box, is a two-vertex polygon of its own.
    const std::array<MathYebPolyPoint, 2> closing{polygon.points[polygon.count - 1], polygon.points[0]};
    if (math.intersectPolyRect(MathYebPolygon{closing.data(), 2}, angle, left, top, width, height, rect, 0.0f)) {
        return true;
    }
    // No edge crosses: either one shape holds the other whole, or they lie apart. One vertex of each tells.
    const PlacedVertices vertices(polygon, angle, left, top, width, height);
    if (insideRect(vertices[0], rect)) return true;
    return insidePolygon(static_cast<double>(rect.left), static_cast<double>(rect.top), vertices);
}

}  // namespace yeb
