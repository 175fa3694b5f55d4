#include "mathlib/binding/poly_rect_meeting.h"

#include <gtest/gtest.h>

#include "test_grid.h"

namespace {

using yeb::MathLibrary;
using yeb::test::TestPolygon;

// A vehicle or a zone meets the other when edges cross or when one lies wholly inside the other.
TEST(PolyMeetsRect, MeetsWhenEdgesCrossOrOneShapeHoldsTheOther) {
    MathLibrary library(MathLibrary::besideProgram());
    // A triangle left open, as outlines are stored: its closing edge runs from (0, 40) back to (0, 0).
    const TestPolygon triangle({{0, 0}, {40, 0}, {0, 40}});
    // A square outline closed by repeating its first vertex.
    const TestPolygon square({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}});
    struct Case {
        const char* what;
        const TestPolygon& outline;
        float angle, left, top;
        MathYebRect rect;
        bool meets;
    };
    const Case cases[] = {
        {"edges cross", square, 0.0f, 0.0f, 0.0f, {20, 20, 60, 60}, true},
        {"the outline lies wholly inside the rectangle", square, 0.0f, 100.0f, 100.0f, {0, 0, 400, 400}, true},
        {"the rectangle lies wholly inside the outline", square, 0.0f, 0.0f, 0.0f, {10, 10, 20, 20}, true},
        {"the rectangle inside a turned outline", square, 0.7853982f, 0.0f, 0.0f, {15, 15, 25, 25}, true},
        {"only the closing edge crosses", triangle, 0.0f, 0.0f, 0.0f, {-5, 10, 5, 20}, true},
        {"the rectangle inside the open triangle", triangle, 0.0f, 0.0f, 0.0f, {4, 4, 10, 10}, true},
        {"apart", square, 0.0f, 0.0f, 0.0f, {50, 50, 90, 90}, false},
        {"apart but inside the outline's box", triangle, 0.0f, 0.0f, 0.0f, {30, 30, 38, 38}, false},
        {"a degenerate rectangle inside the outline", square, 0.0f, 0.0f, 0.0f, {10, 10, 11, 30}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(yeb::polyMeetsRect(library, c.outline.view(), c.angle, c.left, c.top, 40.0f, 40.0f, c.rect), c.meets)
            << c.what;
    }
    const TestPolygon point({{10, 10}});
    EXPECT_FALSE(yeb::polyMeetsRect(library, point.view(), 0.0f, 0.0f, 0.0f, 40.0f, 40.0f, {0, 0, 40, 40}));
}

}  // namespace
