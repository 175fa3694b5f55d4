#pragma once
// The sums the game itself makes of the quantities it holds. A script's value is checked against its kind as it
// is given (quantities.h), but the sum, difference or product of two allowed values need not be one of the kind:
// the world and the interface hold it at the kind's bound instead, so that their arithmetic never meets the
// overflow fault outside a script, and every value they keep is one a saved game stores and loads. Only the
// script evaluator raises on a sum it cannot hold; tools/check_held_sums.sh keeps the raising forms out of the
// game's own code.
#include <cmath>
#include <cstdint>

#include "base/variant.h"
#include "data/quantities.h"

namespace yeb {

// The largest whole amount or count, either way: the 32-bit low end is none (its negation does not fit).
inline constexpr std::int32_t LargestWhole = static_cast<std::int32_t>(LargestAmount);
// The largest sum of money, either way, in ten-thousandths.
inline constexpr std::int64_t LargestScaledMoney = static_cast<std::int64_t>(LargestMoney) * Currency::Scale;

// value held within +-LargestWhole.
constexpr std::int32_t heldWhole(__int128 value) {
    if (value > LargestWhole) return LargestWhole;
    if (value < -LargestWhole) return -LargestWhole;
    return static_cast<std::int32_t>(value);
}
constexpr std::int32_t wholeSum(std::int32_t a, std::int32_t b) {
    return heldWhole(static_cast<__int128>(a) + b);
}
constexpr std::int32_t wholeDifference(std::int32_t a, std::int32_t b) {
    return heldWhole(static_cast<__int128>(a) - b);
}
constexpr std::int32_t wholeProduct(std::int32_t a, std::int32_t b) {
    return heldWhole(static_cast<__int128>(a) * b);
}

// A number made whole as the world takes it: rounded to the nearest (halves to even) and held within
// +-LargestWhole; NaN is none of it (0).
inline std::int32_t wholeFromNumber(double value) {
    if (!(value < LargestWhole)) return value > 0.0 ? LargestWhole : 0;
    if (!(value > -LargestWhole)) return -LargestWhole;
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// scaled ten-thousandths held within +-LargestMoney whole units.
constexpr Currency heldMoney(__int128 scaled) {
    if (scaled > LargestScaledMoney) return Currency{LargestScaledMoney};
    if (scaled < -LargestScaledMoney) return Currency{-LargestScaledMoney};
    return Currency{static_cast<std::int64_t>(scaled)};
}
constexpr Currency moneySum(Currency a, Currency b) {
    return heldMoney(static_cast<__int128>(a.scaled) + b.scaled);
}
constexpr Currency moneyDifference(Currency a, Currency b) {
    return heldMoney(static_cast<__int128>(a.scaled) - b.scaled);
}
// n units at one price.
constexpr Currency moneyTimes(std::int32_t n, Currency unit) {
    return heldMoney(static_cast<__int128>(n) * unit.scaled);
}
// A sum in whole units, rounded to the nearest ten-thousandth (halves to even) and held; NaN is none of it (0).
inline Currency moneyFromUnits(double units) {
    if (!(units < LargestMoney)) return Currency{units > 0.0 ? LargestScaledMoney : 0};
    if (!(units > -LargestMoney)) return Currency{-LargestScaledMoney};
    return Currency{static_cast<std::int64_t>(std::nearbyint(units * Currency::Scale))};
}

}  // namespace yeb
