/*
 * Tests the packed-colour functions channel by channel against plain integer formulas. A shared
 * generator feeds modulate, average and lerp with all byte pairs in all four channels, while a
 * table covers lerp factors where truncation and wrapping show. The last test looks for carries
 * between neighbouring bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "mathlib/math_yeb.h"

namespace {

// Every byte pair (a, b), each placed in all four channels at once and rotated so that every channel sees
// every pair: channel k of the first colour holds a + k, of the second b + 3 * k (mod 256).
template <typename Check>
void forAllBytePairs(Check check) {
    // For a = 255 and b = 254 the colours are 0x020100FF and 0x070401FE. The offsets k and 3 * k
    // differ, so neighbouring channels hold different pairs and a mix-up between channels shows.
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t b = 0; b < 256; ++b) {
            uint32_t ca = 0, cb = 0;
            for (uint32_t k = 0; k < 4; ++k) {
                ca |= ((a + k) & 255u) << (8 * k);
                cb |= ((b + 3 * k) & 255u) << (8 * k);
            }
            check(static_cast<int32_t>(ca), static_cast<int32_t>(cb));
        }
    }
}

// Channel 0 is the low byte: for 0x10203040 it is 0x40, and channel 3 is 0x10.
uint32_t channel(int32_t colour, int k) {
    return (static_cast<uint32_t>(colour) >> (8 * k)) & 255u;
}

TEST(ColourArithmetic, ModulateIsFloorOfProductOver255ForEveryBytePair) {
    forAllBytePairs([](int32_t a, int32_t b) {
        const int32_t result = ColorModulate(a, b);
        for (int k = 0; k < 4; ++k) {
            // A failed ASSERT leaves only this lambda, so the remaining pairs are still checked.
            // Dividing by 255 keeps 255 * 255 at 255, where a shift by 8 would give 254.
            ASSERT_EQ(channel(result, k), channel(a, k) * channel(b, k) / 255) << std::hex << a << " " << b;
        }
    });
}

TEST(ColourArithmetic, AverageIsFloorOfHalfSumForEveryBytePair) {
    forAllBytePairs([](int32_t a, int32_t b) {
        const int32_t result = ColorAverage(a, b);
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(channel(result, k), (channel(a, k) + channel(b, k)) / 2) << std::hex << a << " " << b;
        }
    });
}

TEST(ColourArithmetic, LerpGivesEitherEndAndTheAverageHalfWayForEveryBytePair) {
    forAllBytePairs([](int32_t a, int32_t b) {
        ASSERT_EQ(ColorLerp(a, b, 0.0f), a);
        ASSERT_EQ(ColorLerp(a, b, 1.0f), b);
        ASSERT_EQ(ColorLerp(a, b, 0.5f), ColorAverage(a, b));
    });
}

// The colours are unsigned because a literal such as 0xFF000000 would be a narrowing error in a
// braced int32_t.
struct LerpCase {
    uint32_t a;
    uint32_t b;
    float t;
    uint32_t expected;
};

TEST(ColourArithmetic, LerpTruncatesAndWrapsWithoutClampingT) {
    const LerpCase cases[] = {
        {0x000000FF, 0x0000FF00, 0.5f, 0x00007F7F},     // 127.5 truncates to 127
        {0x00000000, 0x000000FF, 2.0f, 0x000000FE},     // 510 keeps its low byte
        {0x000000FF, 0x00000000, 2.0f, 0x00000001},     // -255 is 0xFFFFFF01
        {0x00000000, 0x000000FF, -0.001f, 0x00000000},  // -0.255 truncates to 0
        {0x00000000, 0x000000FF, -1.0f, 0x00000001},    // -255
        {0x000000C8, 0x00000064, 0.25f, 0x000000AF},    // 25 + 150
        {0xFF000000, 0x00000000, 1e30f, 0x00000000},    // beyond int32: the hardware's 0x80000000, low byte 0
    };
    for (const LerpCase& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(ColorLerp(static_cast<int32_t>(c.a), static_cast<int32_t>(c.b), c.t)),
                  c.expected)
            << std::hex << c.a << " " << c.b << " " << c.t;
    }
}

TEST(ColourArithmetic, ChannelsStayInTheirOwnBytes) {
    EXPECT_EQ(static_cast<uint32_t>(ColorModulate(static_cast<int32_t>(0xFFFFFFFF), static_cast<int32_t>(0x80808080))),
              0x80808080u);
    EXPECT_EQ(ColorModulate(static_cast<int32_t>(0xFF000000), 0x00FFFFFF), 0);
    // The top channel sums to 255 + 1 = 256, which needs a ninth bit before halving to 0x80; the
    // others give 1 / 2 = 0.
    EXPECT_EQ(static_cast<uint32_t>(ColorAverage(static_cast<int32_t>(0xFF000000), 0x01010101)), 0x80000000u);
}

}  // namespace
