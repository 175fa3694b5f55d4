/*
 * Tests whether pairs of rectangles, polygons and line segments cross, mostly through tables of
 * shapes and exact return values. Two unturned rectangles are compared as areas and answer 1; the
 * other combinations compare outlines and answer -1, so a shape wholly inside another does not
 * count. Polygons are placed by a box and an angle before their edges are tested. The cases
 * concentrate on the borders of these rules: shared end points, parallel edges, shapes without
 * edges and rectangles one pixel wide.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/geometry.h"
#include "mathlib/math_yeb.h"
#include "test_grid.h"

namespace {

using yeb::test::TestPolygon;

// The expected value is compared exactly, not as a truth value: 1 means overlapping areas, -1
// crossing outlines and 0 neither.
struct RectRectCase {
    const char* name;
    MathYebRect a;
    float angleA;
    MathYebRect b;
    float angleB;
    int16_t expected;
};

TEST(IntersectRectRect, AnswersByTheTable) {
    // An outline runs from left to right - 1 and from top to bottom - 1. A rectangle from x = 10
    // to 11 therefore has an outline of zero width and crosses nothing, although the area rule
    // still counts a one-pixel rectangle.
    const RectRectCase cases[] = {
        // Both angles 0: the platform intersection, 1 for true, containment counts, touching edges do not.
        {"touching edges", {0, 0, 10, 10}, 0.0f, {10, 0, 20, 10}, 0.0f, 0},
        {"one shared column", {0, 0, 10, 10}, 0.0f, {9, 0, 20, 10}, 0.0f, 1},
        {"inside", {0, 0, 10, 10}, 0.0f, {2, 2, 5, 5}, 0.0f, 1},
        {"negative zero angle", {0, 0, 10, 10}, -0.0f, {2, 2, 5, 5}, 0.0f, 1},
        {"empty rectangle overlaps nothing", {0, 0, 10, 10}, 0.0f, {5, 5, 5, 8}, 0.0f, 0},
        {"one-pixel rectangle still overlaps unturned", {0, 0, 10, 10}, 0.0f, {3, 3, 4, 4}, 0.0f, 1},
        // Any other angle: outlines only.
        {"inside, slightly turned", {0, 0, 10, 10}, 0.001f, {2, 2, 5, 5}, 0.0f, 0},
        {"inside, second turned", {0, 0, 100, 100}, 0.0f, {40, 40, 60, 60}, 0.5f, 0},
        {"turned across an edge", {0, 0, 100, 100}, 0.0f, {90, 40, 110, 60}, 0.5f, -1},
        {"far apart", {0, 0, 10, 10}, 0.3f, {50, 50, 60, 60}, 0.7f, 0},
        {"degenerate first", {10, 10, 11, 30}, 0.5f, {0, 0, 40, 40}, 0.0f, 0},
        {"degenerate second", {0, 0, 40, 40}, 0.5f, {10, 10, 30, 11}, 0.0f, 0},
        // The outline of a ends at right - 1: at x = 10 it meets b's slightly turned left edge, at x = 9 not.
        {"outline reaching to right - 1", {0, 0, 11, 11}, 0.0f, {10, 3, 20, 8}, 0.01f, -1},
        {"outline one pixel short", {0, 0, 10, 11}, 0.0f, {10, 3, 20, 8}, 0.01f, 0},
    };
    for (const RectRectCase& c : cases) {
        EXPECT_EQ(IntersectRectRect(&c.a, c.angleA, &c.b, c.angleB), c.expected) << c.name;
    }
}

struct RectLineCase {
    const char* name;
    MathYebRect rect;
    float angle;
    MathYebLineSegment segment;
    int16_t expected;
};

TEST(IntersectRectLine, AnswersByTheTable) {
    // The outline of (0, 0, 33, 33) has its corners at 0 and 32, so a segment ending at (32, 0)
    // touches it and one ending at (33, 0) does not. Turned by 45 degrees about (16, 16), the top
    // corner lies near (16, -6.6). At x = 14 the edge is then near y = -4.6, which the segment
    // from -4 to -7 crosses.
    const RectLineCase cases[] = {
        {"crossing the top edge", {0, 0, 33, 33}, 0.0f, {16, -5, 16, 5}, -1},
        {"ending exactly on a corner", {0, 0, 33, 33}, 0.0f, {40, -8, 32, 0}, -1},
        {"ending one pixel past the outline's corner", {0, 0, 33, 33}, 0.0f, {40, -8, 33, 0}, 0},
        {"ending exactly on an edge", {0, 0, 33, 33}, 0.0f, {16, -5, 16, 0}, -1},
        {"lying on an edge between corners", {0, 0, 33, 33}, 0.0f, {5, 0, 20, 0}, 0},
        {"wholly inside, unturned", {0, 0, 33, 33}, 0.0f, {5, 5, 20, 20}, 0},
        {"zero length on an edge", {0, 0, 33, 33}, 0.0f, {16, 0, 16, 0}, 0},
        {"degenerate rectangle", {10, 10, 11, 30}, 0.0f, {0, 20, 40, 20}, 0},
        // Turned by 45 degrees the corners of (0, 0, 33, 33) reach out to 16 +- 22.6.
        {"turned corner reaches past the unturned edge", {0, 0, 33, 33}, yeb::EighthTurn, {14, -4, 14, -7}, -1},
        {"turned square misses the unturned corner", {0, 0, 33, 33}, yeb::EighthTurn, {0, 0, 2, 2}, 0},
    };
    for (const RectLineCase& c : cases) {
        EXPECT_EQ(IntersectRectLine(&c.rect, c.angle, &c.segment), c.expected) << c.name;
    }
}

TEST(IntersectPoly, PlacesTheOutlineInItsBoxTurnedAboutTheBoxCentre) {
    // A single edge from (0, 0) to (10, 0) in a 20 x 10 box at (100, 200): centre (110, 205).
    const TestPolygon edge({{0, 0}, {10, 0}});
    // The box moves the vertices and supplies the centre of the turn, but does not stretch them:
    // the edge stays 10 long in a box 20 wide.
    const MathYebPolygon view = edge.view();
    const MathYebLineSegment acrossUnturned{105, 195, 105, 205};  // crosses (100..110, 200)
    const MathYebLineSegment acrossHalfTurn{115, 205, 115, 215};  // turned by pi: (120..110, 210)
    // The four checks pair each segment with both angles, so a turn that is ignored, or made about
    // another point such as the box corner, fails at least one of them.
    EXPECT_EQ(IntersectPolyLine(&view, 0.0f, 100.0f, 200.0f, 20.0f, 10.0f, &acrossUnturned), -1);
    EXPECT_EQ(IntersectPolyLine(&view, 0.0f, 100.0f, 200.0f, 20.0f, 10.0f, &acrossHalfTurn), 0);
    EXPECT_EQ(IntersectPolyLine(&view, yeb::HalfTurn, 100.0f, 200.0f, 20.0f, 10.0f, &acrossHalfTurn), -1);
    EXPECT_EQ(IntersectPolyLine(&view, yeb::HalfTurn, 100.0f, 200.0f, 20.0f, 10.0f, &acrossUnturned), 0);
}

TEST(IntersectPoly, TheLastVertexIsNotJoinedToTheFirst) {
    // An open U: the rectangle sits across the missing top edge only.
    const TestPolygon u({{0, 0}, {0, 40}, {40, 40}, {40, 0}});
    const MathYebPolygon view = u.view();
    // Its sides at x = 10 and x = 29 run from y = -5 to 4. They would cross an edge along y = 0 if
    // the outline were closed.
    const MathYebRect acrossTheGap{10, -5, 30, 5};
    const MathYebRect acrossTheBottom{10, 35, 30, 45};
    EXPECT_EQ(IntersectPolyRect(&view, 0.0f, 0.0f, 0.0f, 40.0f, 40.0f, &acrossTheGap, 0.0f), 0);
    EXPECT_EQ(IntersectPolyRect(&view, 0.0f, 0.0f, 0.0f, 40.0f, 40.0f, &acrossTheBottom, 0.0f), -1);
    const MathYebLineSegment gap{20, -5, 20, 5};
    EXPECT_EQ(IntersectPolyLine(&view, 0.0f, 0.0f, 0.0f, 40.0f, 40.0f, &gap), 0);
}

TEST(IntersectPoly, ContainmentIsNoCrossing) {
    // The first vertex is repeated at the end because the functions do not close an outline
    // themselves. Without it the left side would be missing.
    const TestPolygon square({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}});
    const TestPolygon small({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
    const MathYebPolygon big = square.view();
    const MathYebPolygon inner = small.view();
    const MathYebRect inside{10, 10, 30, 30};
    EXPECT_EQ(IntersectPolyRect(&big, 0.0f, 0.0f, 0.0f, 40.0f, 40.0f, &inside, 0.3f), 0);
    EXPECT_EQ(IntersectPolyPoly(&big, 0.0f, 0.0f, 0.0f, 40.0f, 40.0f, &inner, 0.3f, 0.0f, 0.0f, 40.0f, 40.0f), 0);
    // Shifted by 25, the small square spans x = 35 to 45 and crosses the right side of the big one
    // at x = 40.
    EXPECT_EQ(IntersectPolyPoly(&big, 0.0f, 0.0f, 0.0f, 40.0f, 40.0f, &inner, 0.0f, 25.0f, 0.0f, 40.0f, 40.0f), -1);
}

TEST(IntersectPoly, PolygonsWithoutEdgesCrossNothing) {
    const TestPolygon one({{5, 5}});
    const TestPolygon line({{0, 5}, {10, 5}});
    const MathYebPolygon single = one.view();
    const MathYebPolygon edge = line.view();
    const MathYebPolygon unallocated{nullptr, 0};
    const MathYebRect rect{0, 0, 10, 10};
    const MathYebLineSegment segment{5, 0, 5, 10};
    // An edge needs two vertices, so one vertex and a null pointer with count 0 must both give 0,
    // whether the polygon is the first or the second argument.
    for (const MathYebPolygon* p : {&single, &unallocated}) {
        EXPECT_EQ(IntersectPolyRect(p, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, &rect, 0.0f), 0);
        EXPECT_EQ(IntersectPolyLine(p, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, &segment), 0);
        EXPECT_EQ(IntersectPolyPoly(p, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, &edge, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f), 0);
        EXPECT_EQ(IntersectPolyPoly(&edge, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, p, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f), 0);
    }
    // The control: the edge used above does cross this segment at (5, 5), so the zeros in the loop
    // come from the polygons without edges.
    EXPECT_EQ(IntersectPolyLine(&edge, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, &segment), -1);
}

TEST(IntersectPoly, ADegenerateRectangleIsRefusedBeforeThePolygonIsRead) {
    // The polygon claims far more vertices than it has: reading any would overrun (caught by the sanitizer).
    const MathYebPolyPoint point{0, 0};
    // A count of 1000 over a single point makes the order of checks visible: the rectangle has to
    // be rejected while the vertices are still unread.
    const MathYebPolygon claimed{&point, 1000};
    const MathYebRect degenerate{10, 10, 11, 30};
    EXPECT_EQ(IntersectPolyRect(&claimed, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, &degenerate, 0.0f), 0);
}

TEST(IntersectPoly, ParallelAndCollinearEdgesDoNotCross) {
    const TestPolygon a({{0, 0}, {20, 0}});
    const TestPolygon b({{10, 0}, {30, 0}});  // overlapping along the same line
    const TestPolygon c({{0, 1}, {20, 1}});   // parallel
    const MathYebPolygon va = a.view(), vb = b.view(), vc = c.view();
    // The two edges share all points from x = 10 to 20, yet the answer is 0: parallel edges do not
    // count as crossing, even where they overlap. The 0 x 0 box at the origin with angle 0 leaves
    // the vertices where they are.
    EXPECT_EQ(IntersectPolyPoly(&va, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &vb, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(IntersectPolyPoly(&va, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &vc, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), 0);
    // Meeting at an end point counts.
    const TestPolygon d({{20, 0}, {20, 10}});
    // This edge starts at (20, 0), where the first one ends. The two are not parallel, so the
    // shared end point is a crossing.
    const MathYebPolygon vd = d.view();
    EXPECT_EQ(IntersectPolyPoly(&va, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &vd, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), -1);
}

TEST(IntersectPoly, LargeOutlinesAreFullyPlaced) {
    // More vertices than the small inline buffer: a zigzag whose last edge alone crosses the segment.
    std::vector<MathYebPolyPoint> points;
    // These vertices stay at y = 0 or 4, far above the segment at y = 50. Only the edge from (396,
    // 4) to (400, 100) reaches it, near x = 397.9, so a vertex lost or misplaced at the end
    // changes the answer.
    for (int32_t i = 0; i < 100; ++i) points.push_back({i * 4, (i % 2) * 4});
    points.push_back({400, 100});
    const TestPolygon zigzag(points);
    const MathYebPolygon view = zigzag.view();
    const MathYebLineSegment nearTheEnd{390, 50, 410, 50};
    EXPECT_EQ(IntersectPolyLine(&view, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &nearTheEnd), -1);
}

}  // namespace
