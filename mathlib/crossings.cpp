// Crossing tests between turned rectangles, segments and placed polygons. Apart from the axis-aligned
// shortcut of IntersectRectRect, only crossing outline edges count: containment is no crossing.
#include <algorithm>

#include "mathlib/geometry.h"

using namespace mathyeb;

namespace {

// The platform rectangle intersection: half-open rectangles sharing at least one pixel; 1 for true.
int16_t axisAlignedOverlap(const MathYebRect& a, const MathYebRect& b) {
    const int32_t left = std::max(a.left, b.left);
    const int32_t right = std::min(a.right, b.right);
    const int32_t top = std::max(a.top, b.top);
    const int32_t bottom = std::min(a.bottom, b.bottom);
    // Strict comparisons leave out rectangles that only share a border: a right of 10 against a
    // left of 10 gives 10 < 10, so no overlap. True is 1 here, not -1.
    return left < right && top < bottom ? 1 : 0;
}

// Each outline edge, in order, as the first segment against q0-q1.
bool outlineCrossesSegment(const std::array<Point, 4>& outline, Point q0, Point q1) {
    for (size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins corner 3 back to corner 0, which closes the outline.
        if (segmentsCross(outline[i], outline[(i + 1) % 4], q0, q1)) return true;
    }
    return false;
}

// p0-p1 as the first segment against each polygon edge, in order.
bool segmentCrossesPolygon(Point p0, Point p1, const PlacedPolygon& polygon) {
    // edgeCount() is one less than the vertex count, so j + 1 stays in range; with fewer than two
    // vertices the loop does not run.
    for (int32_t j = 0; j < polygon.edgeCount(); ++j) {
        if (segmentsCross(p0, p1, polygon.vertex(j), polygon.vertex(j + 1))) return true;
    }
    return false;
}

}  // namespace

extern "C" {

int16_t IntersectRectRect(const MathYebRect* a, float angleA, const MathYebRect* b, float angleB) {
    // This comes before the degenerate check, so a rectangle one pixel wide can still overlap
    // here, and one lying inside the other counts. A single non-zero angle sends both through the
    // outline test, where neither holds.
    if (angleA == 0.0f && angleB == 0.0f) return axisAlignedOverlap(*a, *b);
    if (isDegenerate(*a) || isDegenerate(*b)) return False;
    const std::array<Point, 4> outlineA = rotatedRectOutline(*a, angleA);
    const std::array<Point, 4> outlineB = rotatedRectOutline(*b, angleB);
    for (size_t i = 0; i < outlineA.size(); ++i) {
        for (size_t j = 0; j < outlineB.size(); ++j) {
            if (segmentsCross(outlineA[i], outlineA[(i + 1) % 4], outlineB[j], outlineB[(j + 1) % 4])) return True;
        }
    }
    return False;
}

int16_t IntersectRectLine(const MathYebRect* rect, float angle, const MathYebLineSegment* segment) {
    if (isDegenerate(*rect)) return False;
    // A segment wholly inside the rectangle gives False, and so does one of zero length.
    return toBool16(outlineCrossesSegment(rotatedRectOutline(*rect, angle), toPoint(segment->x1, segment->y1),
                                          toPoint(segment->x2, segment->y2)));
}

int16_t IntersectPolyRect(const MathYebPolygon* polygon, float angle, float left, float top, float width, float height,
                          const MathYebRect* rect, float rectAngle) {
    if (isDegenerate(*rect)) return False;
    const PlacedPolygon placed(polygon, angle, left, top, width, height);
    if (!placed.allocated()) return False;
    const std::array<Point, 4> outline = rotatedRectOutline(*rect, rectAngle);
    for (int32_t j = 0; j < placed.edgeCount(); ++j) {
        // No edge joins the last vertex to the first, so a crossing there goes unseen;
        // polyMeetsRect asks about that edge separately, as a two-vertex polygon.
        if (outlineCrossesSegment(outline, placed.vertex(j), placed.vertex(j + 1))) return True;
    }
    return False;
}

int16_t IntersectPolyLine(const MathYebPolygon* polygon, float angle, float left, float top, float width, float height,
                          const MathYebLineSegment* segment) {
    const PlacedPolygon placed(polygon, angle, left, top, width, height);
    // A polygon that could not be placed has no edges, so it answers False without a check of
    // allocated().
    return toBool16(
        segmentCrossesPolygon(toPoint(segment->x1, segment->y1), toPoint(segment->x2, segment->y2), placed));
}

int16_t IntersectPolyPoly(const MathYebPolygon* polygonA, float angleA, float leftA, float topA, float widthA,
                          float heightA, const MathYebPolygon* polygonB, float angleB, float leftB, float topB,
                          float widthB, float heightB) {
    const PlacedPolygon placedA(polygonA, angleA, leftA, topA, widthA, heightA);
    const PlacedPolygon placedB(polygonB, angleB, leftB, topB, widthB, heightB);
    // Both polygons are placed once before the loops, so the pair tests only read stored vertices.
    // Three vertices against four make at most 2 * 3 = 6 tests.
    for (int32_t i = 0; i < placedA.edgeCount(); ++i) {
        if (segmentCrossesPolygon(placedA.vertex(i), placedA.vertex(i + 1), placedB)) return True;
    }
    return False;
}

}  // extern "C"
