/*
 * Draws long runs from seeded sources and checks that they repeat, stay within [0, 1) and spread
 * evenly.
 */
#include "base/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace yeb {
namespace {

TEST(RandomSource, SameSeedReplaysAndDrawsStayInRange) {
    RandomSource a(1234), b(1234), c(1235);
    std::vector<float> first;
    bool differs = false;
    for (int i = 0; i < 100000; ++i) {
        const float x = a.draw();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        // Every draw is a whole multiple of 2^-24.
        const float scaled = x * 16777216.0f;
        ASSERT_EQ(scaled, static_cast<float>(static_cast<std::uint32_t>(scaled)));
        ASSERT_EQ(x, b.draw());
        // Once a difference is found, the short circuit stops drawing from c; a and b still
        // advance together.
        differs = differs || x != c.draw();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, ReseedStartsTheSequenceAgain) {
    RandomSource r(7);
    const float x = r.draw(), y = r.draw();
    r.reseed(7);
    EXPECT_EQ(x, r.draw());
    EXPECT_EQ(y, r.draw());
}

TEST(RandomSource, DrawsSpreadOverTheInterval) {
    RandomSource r(99);
    int buckets[10] = {};
    // The largest draw, 1 - 2^-24, times 10 still rounds to a float below 10, so the index ends at
    // 9.
    for (int i = 0; i < 100000; ++i) ++buckets[static_cast<int>(r.draw() * 10.0f)];
    for (int b : buckets) EXPECT_NEAR(b, 10000, 600);
}

}  // namespace
}  // namespace yeb
