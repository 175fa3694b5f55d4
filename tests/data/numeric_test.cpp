/*
 * Pins down the numeric helpers with tables of inputs and expected results: rounding up to int,
 * bringing angles into one turn, mapping angles to directions and printing money. Angles are
 * radians with y growing south, so -pi/2 is north, pi/2 is south and west sits at both pi and -pi.
 * The wrapping helpers differ in range or at their edges, so one cannot stand in for another. The
 * tests share no state.
 */
#include "data/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/error.h"
#include "base/geometry.h"
#include "base/text.h"

namespace yeb {
namespace {

TEST(CeilingInt, RoundsUpFractionsOnly) {
    const std::pair<double, int> cases[] = {{2.0, 2},
                                            {2.1, 3},
                                            {-2.1, -2},
                                            {4.0, 4},
                                            {4.000001, 5},
                                            {-0.5, 0},
                                            {2147483647.0, 2147483647},
                                            {-2147483648.0, -2147483648}};
    for (const auto& [x, expected] : cases) EXPECT_EQ(ceilingInt(x), expected) << x;
    // The range check applies to the rounded value: 2147483647.5 is refused because its ceiling,
    // 2147483648, no longer fits an int.
    for (double bad : {2147483647.5, -2147483649.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(ceilingInt(bad), Error) << bad;
    }
}

// The two literals near two pi are neighbouring floats about 4.8e-7 apart. The lower one is the
// turn itself and wraps to exactly 0, so the upper one leaves that small remainder instead of 0.
TEST(WrapAngle2Pi, UsesTheSinglePrecisionConstantBelowTwoPi) {
    EXPECT_FLOAT_EQ(wrapAngle2Pi(-0.5f), 5.783185f);
    EXPECT_EQ(wrapAngle2Pi(6.283185f), 0.0f);
    const float justAbove = wrapAngle2Pi(6.2831855f);
    EXPECT_GT(justAbove, 0.0f);
    EXPECT_LT(justAbove, 1e-6f);
    EXPECT_FLOAT_EQ(wrapAngle2Pi(1.0f), 1.0f);
}

// Two equal points give pi/2 (south), not the 0 a bare atan2(0, 0) would give, and due west comes
// out as +pi.
TEST(AngleBetween, PointsWithYGrowingSouth) {
    struct Case {
        int x1, y1, x2, y2;
        float expected;
    };
    const Case cases[] = {
        {0, 0, 0, -10, -1.5707964f}, {0, 0, 0, 10, 1.5707964f},   {5, 5, 5, 5, 1.5707964f},
        {10, 0, 0, 0, 3.1415927f},   {0, 0, -10, 10, 2.3561945f}, {0, 0, -10, -10, -2.3561945f},
        {0, 0, 10, 0, 0.0f},         {0, 0, 10, 10, 0.78539819f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(angleBetween(c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// Both ends of the range are kept with their sign, so pi and -pi stay distinct. Elsewhere whole
// turns are removed: 7.0 - 6.2831853 = 0.7168147, and -10.0 needs two turns added to reach
// 2.566371.
TEST(NormaliseAngle, BringsAnglesIntoOneTurn) {
    EXPECT_EQ(normaliseAngle(3.1415927f), 3.1415927f);
    EXPECT_EQ(normaliseAngle(-3.1415927f), -3.1415927f);
    EXPECT_FLOAT_EQ(normaliseAngle(7.0f), 0.7168145f);
    EXPECT_FLOAT_EQ(normaliseAngle(-10.0f), 2.566371f);
    EXPECT_FLOAT_EQ(normaliseAngle(0.25f), 0.25f);
    const float huge = normaliseAngle(1.0e30f);  // a loop of single turns would never end
    EXPECT_LE(std::fabs(huge), 3.1415927f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        try {
            normaliseAngle(bad);
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::InvalidArgument);
        }
    }
}

TEST(ReduceHeading, KeepsHeadingsWithinOneTurnOfTheGamesConstant) {
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {FullTurn, 0.0f},
        {-0.011f, 6.2721855f},
        {-FullTurn, 0.0f},
        {std::nextafter(0.0f, -1.0f), 0.0f},  // a whole turn less a speck rounds up to the turn: 0
        {FullTurn + 1.0f, 1.0f},
    };
    // The tolerance still tells 0 from a full turn, so the speck below zero fails here if it comes
    // back as FullTurn.
    for (const auto& [heading, reduced] : cases) EXPECT_NEAR(reduceHeading(heading), reduced, 1e-6f) << heading;
    const float far = reduceHeading(-1.0e7f);  // hours of turning one way
    EXPECT_GE(far, 0.0f);
    EXPECT_LT(far, FullTurn);
}

// Facings are 0 west, 2 north, 4 east and 6 south. Angles beyond half a turn are not wrapped
// first: 4.712389 would wrap to north and -4.0 to south, yet both give 0, as NaN does.
TEST(AngleToFacing, SharedBoundariesGoWestThenNorthThenEast) {
    const std::pair<float, std::int32_t> cases[] = {
        {2.3561945f, 0},  {-2.3561945f, 0}, {-0.7853982f, 2}, {0.7853982f, 4},  {1.0f, 6},          {3.1415927f, 0},
        {-3.1415927f, 0}, {4.712389f, 0},   {0.0f, 4},        {-1.5707964f, 2}, {std::nanf(""), 0}, {-4.0f, 0},
    };
    for (const auto& [angle, facing] : cases) EXPECT_EQ(angleToFacing(angle), facing) << angle;
}

// Directions count eighths of a turn clockwise from west, so 5 is south-east at pi/4. Angles a
// whole turn away still match for 2 and 5, but not for east. Directions outside 0 to 7 match
// nothing, however wide the tolerance.
TEST(AngleWithinDirection, BothSidesOfHalfATurnButNoSecondBandEast) {
    struct Case {
        float angle;
        std::int32_t direction;
        float tolerance;
        bool within;
    };
    const Case cases[] = {
        {3.1415927f, 0, 0.0f, true}, {-3.1415927f, 0, 0.0f, true}, {6.2831855f, 4, 0.1f, false},
        {0.1f, 4, 0.1f, true},       {0.11f, 4, 0.1f, false},      {-1.5707964f, 2, 0.0f, true},
        {4.712389f, 2, 0.0f, true},  {-5.4977875f, 5, 0.0f, true}, {0.7853982f, 5, 0.0f, true},
        {0.0f, 8, 10.0f, false},     {0.0f, -1, 10.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(angleWithinDirection(c.angle, c.direction, c.tolerance), c.within) << c.angle << " " << c.direction;
    }
}

// Amounts are in ten-thousandths of a dollar. Exact half cents round to the even cent: 123450
// gives 12.34 and 123550 gives 12.36, while 123451 is past the half and gives 12.35. The minus
// sign follows the dollar sign and is dropped when the amount rounds to zero, as with -40.
TEST(FormatMoney, DollarsAndTwoDecimals) {
    const std::pair<std::int64_t, std::u16string> cases[] = {
        {125000, u"$12.50"}, {120500, u"$12.05"},   {30000, u"$3.00"},   {0, u"$0.00"},       {10000000, u"$1000.00"},
        {-12500, u"$-1.25"}, {-500000, u"$-50.00"}, {123450, u"$12.34"}, {123550, u"$12.36"}, {123451, u"$12.35"},
        {129950, u"$13.00"}, {-40, u"$0.00"},       {-60, u"$-0.01"},
    };
    for (const auto& [amount, expected] : cases) EXPECT_EQ(formatMoney(amount), expected) << amount;
}

}  // namespace
}  // namespace yeb
