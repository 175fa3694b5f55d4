#include "data/numeric.h"

#include <cmath>

#include "base/error.h"
#include "base/geometry.h"
#include "base/text.h"
#include "data/quantities.h"

namespace yeb {

namespace {

constexpr float TwoPiBelow = 6.283185f;
// Below this many turns the angle is brought back one turn at a time, so the result keeps the rounding of
// repeated extended-precision steps; beyond it the turns are counted at once.
constexpr long double StepwiseLimit = 1.0e6L;

}  // namespace

std::int32_t ceilingInt(double x) {
    const double up = std::ceil(x);
    if (!(up >= -2147483648.0 && up <= 2147483647.0)) raise(err::Overflow);
    return static_cast<std::int32_t>(up);
}

float wrapAngle2Pi(float a) {
    const float turns = std::floor(a / TwoPiBelow);
    const float whole = turns * TwoPiBelow;
    return a - whole;
}

float angleBetween(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const long double dx = static_cast<long double>(x2) - x1;
    if (dx == 0) return y2 < y1 ? -QuarterTurn : QuarterTurn;
    const long double a = std::atan((static_cast<long double>(y2) - y1) / dx);
    if (x2 >= x1) return static_cast<float>(a);
    return static_cast<float>(a > 0 ? a - HalfTurn : a + HalfTurn);
}

namespace {

// The single-precision multiples of an eighth turn the facing tests use.
constexpr float ThreeEighths = 3 * EighthTurn;
constexpr float FiveEighths = 5 * EighthTurn;
constexpr float ThreeQuarters = 3 * QuarterTurn;
constexpr float SevenEighths = 7 * EighthTurn;

}  // namespace

std::int32_t angleToFacing(float a) {
    if ((a >= -FiveEighths && a <= -ThreeEighths) || (a >= ThreeEighths && a <= FiveEighths)) return 0;
    if (a >= -ThreeEighths && a <= -EighthTurn) return 2;
    if (a >= -EighthTurn && a <= EighthTurn) return 4;
    if (a >= EighthTurn && a <= ThreeEighths) return 6;
    return 0;
}

float directionAngle(std::int32_t d) {
    return static_cast<float>(d) * EighthTurn - HalfTurn;
}

bool angleWithinDirection(float a, std::int32_t d, float tolerance) {
    // theta of each direction, and the same direction one turn away (east has none).
    static constexpr float Theta[8] = {-HalfTurn, -ThreeEighths, -QuarterTurn, -EighthTurn,
                                       0.0f,      EighthTurn,    QuarterTurn,  ThreeEighths};
    static constexpr float Other[8] = {HalfTurn, FiveEighths,   ThreeQuarters,  SevenEighths,
                                       0.0f,     -SevenEighths, -ThreeQuarters, -FiveEighths};
    if (static_cast<std::uint32_t>(d) > 7) return false;
    const auto within = [a, tolerance](float centre) { return centre - tolerance <= a && a <= centre + tolerance; };
    if (within(Theta[d])) return true;
    return d != 4 && within(Other[d]);
}

float normaliseAngle(float a) {
    if (!std::isfinite(a)) raise(err::InvalidArgument);
    long double value = a;
    if (std::fabs(value) > StepwiseLimit) {
        value -= std::round(value / FullTurn) * FullTurn;
    }
    while (value > HalfTurn) value -= FullTurn;
    while (value < -HalfTurn) value += FullTurn;
    return static_cast<float>(value);
}

float reduceHeading(double a) {
    const double turn = FullTurn;
    double reduced = std::fmod(a, turn);
    if (reduced < 0.0) reduced += turn;
    const auto single = static_cast<float>(reduced);
    // Just below a whole turn the double may round up to it in single precision.
    return single >= FullTurn ? 0.0f : single;
}

float keptHeading(double a) {
    return withinQuantity(Quantity::Angle, a) ? static_cast<float>(a) : reduceHeading(a);
}

std::u16string formatMoney(std::int64_t amount) {
    // Whole cents, rounded half to even from the four decimals of the currency.
    const std::uint64_t magnitude =
        amount < 0 ? 0ULL - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::uint64_t cents = magnitude / 100;
    const std::uint64_t rest = magnitude % 100;
    if (rest > 50 || (rest == 50 && cents % 2 == 1)) ++cents;
    const std::u16string digits = toText(static_cast<long long>(cents % 100));
    std::u16string text = u"$";
    if (amount < 0 && cents != 0) text += u'-';
    text += toText(static_cast<long long>(cents / 100));
    text += u'.';
    if (digits.size() < 2) text += u'0';
    text += digits;
    return text;
}

}  // namespace yeb
