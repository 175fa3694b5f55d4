#include "world/light_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "base/geometry.h"
#include "data/numeric.h"

namespace yeb::test {
namespace {

struct Offset {
    std::int32_t dx, dy;
};

// The angle a point at offset o from the light has, brought into a turn, as the range test sees it.
float angleOf(Offset o) {
    float a = angleBetween(0, 0, o.dx, o.dy);
    return a < 0.0f ? a + FullTurn : a;
}

// Offsets of every kind: the axes, the diagonals, the light's own point, near and far points, points at the
// int32 limits, and multiples and neighbours of random directions (same or nearly the same angle).
std::vector<Offset> offsets(std::mt19937& random) {
    constexpr std::int32_t Big = std::numeric_limits<std::int32_t>::max() / 2;
    std::vector<Offset> all{{0, 0},    {1, 0},    {-1, 0},    {0, 1},    {0, -1},    {5, 5},    {-5, 5},
                            {5, -5},   {-5, -5},  {Big, 0},   {-Big, 0}, {0, Big},   {0, -Big}, {Big, 1},
                            {Big, -1}, {-Big, 1}, {-Big, -1}, {1, Big},  {-1, -Big}, {Big, Big}};
    std::uniform_int_distribution<std::int32_t> near(-40, 40), far(-100000, 100000), huge(-Big, Big);
    for (int i = 0; i < 30; ++i) {
        const Offset o{i % 3 == 0   ? near(random)
                       : i % 3 == 1 ? far(random)
                                    : huge(random),
                       i % 3 == 0   ? near(random)
                       : i % 3 == 1 ? far(random)
                                    : huge(random)};
        all.push_back(o);
        if (std::abs(o.dx) < 10000 && std::abs(o.dy) < 10000) {
            for (const std::int32_t k : {2, 3, 7, 1000}) all.push_back({o.dx * k, o.dy * k});
            all.push_back({o.dx * 1000 + 1, o.dy * 1000});
            all.push_back({o.dx * 1000, o.dy * 1000 - 1});
        }
    }
    return all;
}

// Range ends of every kind: the quarter turns and their neighbouring floats, below 0 and above a turn, not a
// number, the infinities, random angles, and the exact angles of the offsets (so that points fall on an end).
std::vector<float> ends(std::mt19937& random, const std::vector<Offset>& points) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> all{0.0f, -0.0f, -1.0f, 7.0f, -inf, inf, std::numeric_limits<float>::quiet_NaN()};
    for (const float turn : {0.0f, QuarterTurn, HalfTurn, 3.0f * QuarterTurn, FullTurn}) {
        all.push_back(turn);
        all.push_back(std::nextafter(turn, -inf));
        all.push_back(std::nextafter(turn, inf));
    }
    std::uniform_real_distribution<float> anywhere(-0.5f, 7.0f);
    for (int i = 0; i < 12; ++i) all.push_back(anywhere(random));
    for (std::size_t i = 0; i < points.size(); i += 3) {
        const float a = angleOf(points[i]);
        all.push_back(a);
        all.push_back(std::nextafter(a, inf));
    }
    return all;
}

TEST(LightAngleRangeTest, AnswersAsTheComputedAngleForEveryRangeAndPoint) {
    std::mt19937 random(2024);
    const std::vector<Offset> points = offsets(random);
    const std::vector<float> edges = ends(random, points);
    // Light positions near the origin and near the int32 limits, where offsets overflow 32 bits.
    const std::int32_t lights[][2] = {{0, 0},
                                      {17, -3},
                                      {std::numeric_limits<std::int32_t>::max() - 5, 9},
                                      {-1000000, std::numeric_limits<std::int32_t>::min() + 7}};
    std::int64_t taken = 0, checked = 0;
    for (const float start : edges) {
        for (const float end : edges) {
            const LightAngleRange range(start, end);
            for (const auto& light : lights) {
                for (const Offset o : points) {
                    const auto x64 = std::int64_t{light[0]} + o.dx, y64 = std::int64_t{light[1]} + o.dy;
                    if (x64 != static_cast<std::int32_t>(x64) || y64 != static_cast<std::int32_t>(y64)) continue;
                    const auto x = static_cast<std::int32_t>(x64), y = static_cast<std::int32_t>(y64);
                    const bool expected = angleRangeTakes(start, end, light[0], light[1], x, y);
                    ASSERT_EQ(range.takes(light[0], light[1], x, y), expected)
                        << "range " << start << " .. " << end << ", light (" << light[0] << ", " << light[1]
                        << "), point (" << x << ", " << y << ")";
                    taken += expected;
                    ++checked;
                }
            }
        }
    }
    // Both answers occur often, so the table exercises more than one kind of range.
    EXPECT_GT(taken, checked / 10);
    EXPECT_LT(taken, checked - checked / 10);
}

TEST(LightAngleRangeTest, PointsOnAnEndOfTheRangeAreTaken) {
    // A range ending exactly at a point's angle takes it, from either side; the next float away does not.
    for (const Offset o : {Offset{3, 1}, Offset{-7, 2}, Offset{-4, -9}, Offset{12, -5}, Offset{0, -3}}) {
        const float a = angleOf(o);
        const float above = std::nextafter(a, 10.0f), below = std::nextafter(a, -10.0f);
        EXPECT_TRUE(LightAngleRange(a, a).takes(0, 0, o.dx, o.dy)) << o.dx << ", " << o.dy;
        EXPECT_TRUE(LightAngleRange(a, 7.0f).takes(0, 0, o.dx, o.dy)) << o.dx << ", " << o.dy;
        EXPECT_TRUE(LightAngleRange(-1.0f, a).takes(0, 0, o.dx, o.dy)) << o.dx << ", " << o.dy;
        EXPECT_FALSE(LightAngleRange(above, 7.0f).takes(0, 0, o.dx, o.dy)) << o.dx << ", " << o.dy;
        EXPECT_FALSE(LightAngleRange(-1.0f, below).takes(0, 0, o.dx, o.dy)) << o.dx << ", " << o.dy;
    }
}

}  // namespace
}  // namespace yeb::test
