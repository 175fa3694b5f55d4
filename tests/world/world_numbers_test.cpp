#include "world/world_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace yeb::test {
namespace {

constexpr std::int32_t Farthest = 1073741824;  // the world's bound, as a whole pixel
constexpr double Reach = 1073741824.0;         // a range or radius at the bound

// A reach that stays within the 32-bit plane ends where the rounded offset takes it; one that would leave the plane
// is cut on the plane's edge, along the same line, from any start the world holds.
TEST(SegmentFrom, EndsWhereTheOffsetTakesItOrIsCutOnThePlaneAlongTheSameLine) {
    struct Case {
        std::int32_t x, y;
        double dx, dy;
        MathYebLineSegment expected;
    };
    constexpr std::int32_t Edge = std::numeric_limits<std::int32_t>::max() - 1;
    const Case cases[] = {
        {100, 200, 2.5, -3.5, {100, 200, 102, 196}},  // halves to even, apart from the start
        {-Farthest + 16, 7, -Reach, 0.0, {-Farthest + 16, 7, -2 * Farthest + 16, 7}},  // within the plane: not cut
        {-Farthest, 7, -Reach, 0.0, {-Farthest, 7, -Edge, 7}},  // the plane's edge is the same either way
        {Farthest + 16, 112, Reach, 0.0, {Farthest + 16, 112, Edge, 112}},
        {112, Farthest + 16, 0.0, Reach, {112, Farthest + 16, 112, Edge}},
        {Farthest, Farthest, Reach, Reach, {Farthest, Farthest, Edge, Edge}},
        {Farthest, 0, Reach, Reach / 2.0, {Farthest, 0, Edge, (Edge - Farthest) / 2}},
        {std::numeric_limits<std::int32_t>::max(),
         5,
         Reach,
         0.0,
         {std::numeric_limits<std::int32_t>::max(), 5, std::numeric_limits<std::int32_t>::max(), 5}},
        {3, 4, std::nan(""), 1.0, {3, 4, 3, 4}},
        {3, 4, HUGE_VAL, 0.0, {3, 4, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " by " << c.dx << ", " << c.dy);
        const MathYebLineSegment s = segmentFrom(c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(s.x1, c.expected.x1);
        EXPECT_EQ(s.y1, c.expected.y1);
        EXPECT_EQ(s.x2, c.expected.x2);
        EXPECT_EQ(s.y2, c.expected.y2);
    }
}

}  // namespace
}  // namespace yeb::test
