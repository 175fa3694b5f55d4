/*
 * Tests shapes against a grid of 32-pixel cells, both asking whether an outline hits a high cell
 * and painting the cells under it. Both uses follow edges in samples one pixel apart, so the
 * expected cells depend on where samples fall and how they round. The later tests call the segment
 * walk directly and compare its visits with a plain sampling loop written here. Small grids,
 * mostly blank, make a wrong cell or a missed edge visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "mathlib/geometry.h"
#include "mathlib/math_yeb.h"
#include "test_grid.h"

namespace {

using yeb::test::TestGrid;
using yeb::test::TestPolygon;
using Cells = std::vector<std::pair<int32_t, int32_t>>;

// A hit is value * 16 > level, strictly: 2 gives 32, which exceeds 31 but not 32. The largest
// value gives 32767 * 16 = 524272, so the product has to be formed in more than 16 bits.
struct LevelCase {
    int16_t value;
    int32_t level;
    int16_t expected;
};

TEST(IntersectArray, ACellHitsWhenSixteenTimesItsValueExceedsTheLevel) {
    const LevelCase cases[] = {
        {2, 31, -1}, {2, 32, 0}, {-5, 0, 0}, {-5, -81, -1}, {0, -1, -1}, {0, 0, 0}, {32767, 524271, -1},
    };
    for (const LevelCase& c : cases) {
        TestGrid grid(4, 4);
        grid.at(1, 1) = c.value;
        const MathYebTileGrid view = grid.view();
        // At x = 40 this passes through all four rows of column 1. With a negative level the zero
        // cells along it hit as well, since 0 > -81.
        const MathYebLineSegment through{40, 10, 40, 100};
        EXPECT_EQ(IntersectArrayLine(&view, &through, c.level), c.expected) << c.value << " " << c.level;
        // The outline runs from 40 to 59 and stays in one cell, so here the answer depends on the
        // value under test alone.
        const MathYebRect around{40, 40, 60, 60};  // outline inside cell (1, 1)
        EXPECT_EQ(IntersectArrayRect(&view, &around, 0.0f, c.level), c.expected) << c.value << " " << c.level;
    }
}

struct EndCase {
    const char* name;
    MathYebLineSegment segment;
    int16_t expected;
};

TEST(IntersectArrayLine, EndsOffTheGridAndZeroLengthAreHits) {
    const EndCase cases[] = {
        {"zero length", {50, 50, 50, 50}, -1},
        {"end at x = -1", {-1, 10, 50, 10}, -1},
        {"end at y = -1", {10, 50, 10, -1}, -1},
        {"end at the right edge of the last column", {10, 10, 128, 10}, -1},
        {"end in the last column", {10, 10, 127, 10}, 0},
        {"end below the last row", {10, 10, 10, 96}, -1},
        {"end in the last row", {10, 10, 10, 95}, 0},
        {"end at the origin", {0, 0, 127, 95}, 0},
    };
    // All cells are 0 and the level is 0, so no cell can hit and each -1 comes from the rule for
    // ends or for zero length. The last pixel inside is (127, 95); x = 128 would be column 4. An
    // end at -1 is already off, although painting puts such a sample in column 0.
    TestGrid grid(4, 3);  // 128 x 96 pixels
    const MathYebTileGrid view = grid.view();
    for (const EndCase& c : cases) EXPECT_EQ(IntersectArrayLine(&view, &c.segment, 0), c.expected) << c.name;
}

TEST(IntersectArray, OnlyTheOutlineIsTraced) {
    TestGrid grid(8, 8);
    // The value 5 counts as 80, above level 0, so a filled test would report it. Cell (3, 3)
    // covers 96 to 127 in both directions, while the outlines below leave it inside.
    grid.at(3, 3) = 5;  // strictly inside the rectangle and the polygon below
    const MathYebTileGrid view = grid.view();
    const MathYebRect rect{32, 32, 224, 224};
    EXPECT_EQ(IntersectArrayRect(&view, &rect, 0.0f, 0), 0);
    // The centre is (127.5, 127.5), and the farthest corner of cell (3, 3) is about 44.5 pixels
    // away, so no angle brings an edge onto it.
    const MathYebRect turned{64, 64, 192, 192};  // turned, its edges stay 63.5 pixels or more from the centre
    EXPECT_EQ(IntersectArrayRect(&view, &turned, 0.4f, 0), 0);
    const TestPolygon square({{0, 0}, {160, 0}, {160, 160}, {0, 160}, {0, 0}});
    const MathYebPolygon polygon = square.view();
    EXPECT_EQ(IntersectArrayPoly(&view, &polygon, 0.0f, 0, 32.0f, 32.0f, 160.0f, 160.0f), 0);
    // Column 1 starts at x = 32, exactly where the left edges of the rectangle and the polygon
    // lie.
    grid.at(1, 3) = 5;  // under the left edge
    EXPECT_EQ(IntersectArrayRect(&view, &rect, 0.0f, 0), -1);
    EXPECT_EQ(IntersectArrayPoly(&view, &polygon, 0.0f, 0, 32.0f, 32.0f, 160.0f, 160.0f), -1);
    // The level comes before the box.
    EXPECT_EQ(IntersectArrayPoly(&view, &polygon, 0.0f, 80, 32.0f, 32.0f, 160.0f, 160.0f), 0);
}

TEST(IntersectArrayPoly, ASampleRoundedPastTheLastColumnCountsAsOffTheGrid) {
    // Both ends lie in the one column (x = 30.999997 and 31.999997), but the line equation rounds one sample
    // to x = 32: the grid is empty, so only that sample can make the test true.
    TestGrid grid(1, 200);
    // The edge is longer in y, so y takes the steps and x comes from the line equation. A sample
    // at x = 32 is column 1, which this grid does not have. The result rests on float rounding:
    // rearranging the arithmetic of the walk can change it.
    const MathYebTileGrid view = grid.view();
    const TestPolygon edge({{30, 4136}, {31, 1220}});
    const MathYebPolygon polygon = edge.view();
    EXPECT_EQ(IntersectArrayPoly(&view, &polygon, 0.0f, 0, 0.999997377f, 0.0f, 0.0f, 0.0f), -1);
    const TestPolygon shifted({{30, 4136}, {31, 1221}});
    // Moving one end by a single pixel gives another slope, and no sample reaches 32. The hit
    // above therefore comes from rounding, not from the ends.
    const MathYebPolygon control = shifted.view();
    EXPECT_EQ(IntersectArrayPoly(&view, &control, 0.0f, 0, 0.999997377f, 0.0f, 0.0f, 0.0f), 0);
}

TEST(IntersectArray, DegenerateShapesNeverHit) {
    // Each cell counts as 7 * 16 = 112 against level 0, so even one sample taken from a shape
    // without edges would be a hit.
    TestGrid grid(4, 4, 7);  // every cell high
    const MathYebTileGrid view = grid.view();
    const MathYebRect thin{10, 10, 11, 30};
    EXPECT_EQ(IntersectArrayRect(&view, &thin, 0.0f, 0), 0);
    EXPECT_EQ(IntersectArrayRect(&view, &thin, 0.7f, 0), 0);
    const TestPolygon one({{5, 5}});
    const MathYebPolygon single = one.view();
    EXPECT_EQ(IntersectArrayPoly(&view, &single, 0.0f, 0, 0.0f, 0.0f, 10.0f, 10.0f), 0);
}

TEST(IntersectArrayRect, ARectangleLeavingTheGridHits) {
    TestGrid grid(4, 4);
    const MathYebTileGrid view = grid.view();
    // The outline runs from 2 to 125 about the centre 63.5. Turned by 0.3 it reaches about 76.9
    // pixels each way, from -13.4 to 140.4, and so leaves the grid on all sides.
    const MathYebRect inside{2, 2, 126, 126};
    EXPECT_EQ(IntersectArrayRect(&view, &inside, 0.0f, 0), 0);
    EXPECT_EQ(IntersectArrayRect(&view, &inside, 0.3f, 0), -1);  // turned corners leave the 128 x 128 grid
    const MathYebRect overRight{100, 10, 130, 40};
    EXPECT_EQ(IntersectArrayRect(&view, &overRight, 0.0f, 0), -1);
}

TEST(PaintArrayRect, MarksOnlyTheCellsUnderTheOutline) {
    TestGrid grid(4, 4);
    const MathYebTileGrid view = grid.view();
    // The far edges at 64 and 32 fall exactly on cell starts, giving column 64 / 32 = 2 and row 32
    // / 32 = 1. A rectangle one pixel smaller each way would reach 63 and 31 and stay in columns 0
    // and 1 of row 0.
    const MathYebRect rect{0, 0, 65, 33};  // outline from x = 0 to 64 and y = 0 to 32
    PaintArrayRect(&view, &rect, 0.0f, 9);
    EXPECT_EQ(grid.cellsNot(0), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(grid.at(0, 0), 9);

    TestGrid big(8, 8);
    const MathYebTileGrid bigView = big.view();
    // The outline runs from 16 to 176, so its sides lie in columns and rows 0 and 5.
    const MathYebRect hollow{16, 16, 177, 177};  // inner cells (1..4, 1..4) stay empty
    PaintArrayRect(&bigView, &hollow, 0.0f, 1);
    for (int32_t r = 1; r <= 4; ++r) {
        for (int32_t c = 1; c <= 4; ++c) EXPECT_EQ(big.at(c, r), 0) << c << " " << r;
    }
    EXPECT_EQ(big.at(0, 3), 1);
    EXPECT_EQ(big.at(5, 3), 1);
}

TEST(PaintArray, WritesTheValueAnd255) {
    // Only the low eight bits are stored: 300 is 256 + 44, and -1 becomes 255 rather than a
    // negative cell.
    const std::pair<int32_t, int16_t> cases[] = {{300, 44}, {-1, 255}, {255, 255}, {256, 0}, {2, 2}};
    for (const auto& [value, written] : cases) {
        // Starting from 1000, a value none of the cases writes, shows that even the case writing 0
        // really reached the cell.
        TestGrid grid(2, 2, 1000);
        const MathYebTileGrid view = grid.view();
        const MathYebRect rect{0, 0, 20, 20};
        PaintArrayRect(&view, &rect, 0.0f, value);
        EXPECT_EQ(grid.at(0, 0), written) << value;
        const TestPolygon edge({{0, 0}, {10, 0}});
        const MathYebPolygon polygon = edge.view();
        // The box moves the edge to x = 40 to 50 at y = 40, inside cell (1, 1), which the
        // rectangle did not touch.
        PaintArrayPoly(&view, &polygon, 0.0f, 40.0f, 40.0f, 0.0f, 0.0f, value);
        EXPECT_EQ(grid.at(1, 1), written) << value;
    }
}

struct PaintSegmentCase {
    const char* name;
    MathYebPolyPoint from;
    MathYebPolyPoint to;
    Cells painted;
};

// A two-vertex polygon in an empty box at the origin is a plain segment.
TEST(PaintArrayPoly, WalksSegmentsSampleBySample) {
    // In the first case x steps and y = x * 33 / 64. Row 1 begins at x = 63, where y is about
    // 32.5, so (1, 1) gets one sample before x = 64 enters column 2. Division by 32 drops the
    // fraction toward zero, so -31 to -1 share column 0 with 0 to 31, and column -1 begins at -32.
    const PaintSegmentCase cases[] = {
        {"along x, far end included", {0, 0}, {64, 33}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
        {"along y", {10, 0}, {40, 70}, {{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
        {"partly off the grid", {-100, 10}, {40, 10}, {{0, 0}, {1, 0}}},
        {"x between -32 and 0 falls in column 0", {-31, 40}, {-5, 40}, {{0, 1}}},
        {"x = -32 is column -1", {-40, 40}, {-32, 40}, {}},
        {"zero length is skipped", {40, 40}, {40, 40}, {}},
    };
    for (const PaintSegmentCase& c : cases) {
        TestGrid grid(4, 4);
        const MathYebTileGrid view = grid.view();
        const TestPolygon segment({c.from, c.to});
        const MathYebPolygon polygon = segment.view();
        PaintArrayPoly(&view, &polygon, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3);
        EXPECT_EQ(grid.cellsNot(0), c.painted) << c.name;
    }
}

TEST(PaintArrayPoly, APolygonWithoutEdgesPaintsNothing) {
    TestGrid grid(4, 4);
    const MathYebTileGrid view = grid.view();
    // The vertex lies in cell (1, 1), so painting it as a point would show.
    const TestPolygon one({{40, 40}});
    const MathYebPolygon single = one.view();
    PaintArrayPoly(&view, &single, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3);
    const MathYebPolygon unallocated{nullptr, 0};
    PaintArrayPoly(&view, &unallocated, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3);
    EXPECT_TRUE(grid.cellsNot(0).empty());
}

TEST(PaintArrayRect, HugeShapesEndWithoutPaintingOffTheGrid) {
    TestGrid grid(4, 4);
    const MathYebTileGrid view = grid.view();
    // Edges of hundreds of millions of pixels: the walk past 2^24 can no longer step and must end.
    const MathYebRect huge{-2000000000, 10, 2000000000, 100};
    PaintArrayRect(&view, &huge, 0.0f, 5);
    // This edge also starts far off the grid, but its coordinates stay well below 2^24. The walk
    // can step all the way, and rows 40 / 32 = 1 and 69 / 32 = 2 must be painted.
    const MathYebRect wide{-100000, 40, 100000, 70};
    PaintArrayRect(&view, &wide, 0.0f, 6);
    EXPECT_EQ(grid.at(2, 1), 6);
    EXPECT_EQ(grid.at(2, 2), 6);
}

// The cells a walk visits, each run of repeats kept once.
template <typename Walk>
Cells distinctCells(Walk&& walk) {
    Cells cells;
    walk([&cells](int32_t column, int32_t row) {
        // Only a repeat of the cell just before is dropped. Order and later returns to a cell stay
        // visible, so two walks compare equal only if they visit the same cells in the same
        // sequence.
        if (cells.empty() || cells.back() != std::pair{column, row}) cells.emplace_back(column, row);
        // A visitor returns true to stop the walk; false lets it run to the end.
        return false;
    });
    return cells;
}

// The walk as its samples define it: every step of 1.0 along the longer axis, the other coordinate from the
// line equation.
Cells sampledCells(mathyeb::Point a, mathyeb::Point b) {
    return distinctCells([&](auto&& visit) {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        // Equal lengths count as along y, so an exact diagonal steps in y.
        const bool alongX = std::fabs(dx) > std::fabs(dy);
        const float slope = alongX ? dy / dx : dx / dy;
        const float intercept = alongX ? a.y - a.x * slope : a.x - a.y * slope;
        // The walk starts at the smaller coordinate whichever end comes first: from (200, 70) to
        // (3, 70) it begins at x = 3.
        const float first = alongX ? std::fmin(a.x, b.x) : std::fmin(a.y, b.y);
        const float last = alongX ? std::fmax(a.x, b.x) : std::fmax(a.y, b.y);
        // Samples start at the exact first coordinate, not at a whole pixel. From 0.5 to 32 the
        // last one is 31.5, so column 1 is not visited although the segment ends there. The second
        // condition ends the loop once adding 1 no longer changes t.
        for (float t = first; t <= last && t + 1.0f != t; t += 1.0f) {
            const int32_t major = mathyeb::cellOf(t);
            const int32_t minor = mathyeb::cellOf(slope * t + intercept);
            if (alongX ? visit(major, minor) : visit(minor, major)) return;
        }
    });
}

TEST(WalkSegmentCells, VisitsTheCellsOfEverySampleInOrder) {
    // The pairs put ends on, just before and just after cell starts, on both sides of zero and
    // close to 2^24, where a walk that skips through whole cells could differ from one taking each
    // sample.
    const std::pair<mathyeb::Point, mathyeb::Point> cases[] = {
        {{0, 0}, {31, 0}},
        {{0, 0}, {32, 0}},
        {{31, 5}, {32, 5}},
        {{-40, 7}, {100, 7}},
        {{-31, 7}, {-1, 7}},
        {{-32, 7}, {-33, 7}},
        {{5, -20}, {5, 200}},
        {{200, 70}, {3, 70}},
        {{0.5f, 9}, {32.0f, 9}},
        {{0.5f, 9}, {96.4f, 9}},
        {{10, 9}, {95.75f, 9}},
        {{10, 9}, {96.0f, 9}},
        {{10, -0.5f}, {100, -0.5f}},
        {{10, 1e-30f}, {-5, 1e-30f}},
        {{-5, 3}, {-1e-30f, 3}},
        {{0, 0}, {64, 33}},
        {{16777000, 4}, {16777215, 4}},
        {{-16777215, 4}, {-16777000, 4}},
        {{7, 7}, {7, 7}},
        {{-1025, 3}, {31.999998f, 3}},
        {{3, -1025}, {3, 63.999996f}},
    };
    for (const auto& segment : cases) {
        const auto& [a, b] = segment;
        // The lambda reads segment.first and segment.second because a and b are structured
        // bindings, which a lambda cannot capture before C++20.
        const Cells walked =
            distinctCells([&](auto&& visit) { mathyeb::walkSegmentCells(segment.first, segment.second, visit); });
        EXPECT_EQ(walked, sampledCells(a, b)) << a.x << "," << a.y << " - " << b.x << "," << b.y;
    }
}

TEST(WalkSegmentCells, StopsAtTheFirstCellTheVisitRefuses) {
    std::vector<int32_t> columns;
    const bool stopped = mathyeb::walkSegmentCells({3, 40}, {300, 40}, [&](int32_t column, int32_t) {
        // Columns are recorded with repeats, so only the first and last entries are checked. The
        // last being 2 shows that no visit follows the refusal, though the segment runs on to
        // column 300 / 32 = 9.
        columns.push_back(column);
        return column == 2;
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(columns.back(), 2);
    EXPECT_EQ(columns.front(), 0);
}

}  // namespace
