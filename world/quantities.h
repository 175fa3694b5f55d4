#pragma once
// The kinds of quantity that scripts and saved games hand the world, and the range of each that the world's
// arithmetic bears. Every number a member stores or passes on, and every such number a saved game holds, is
// one of these kinds and is checked against its range before anything is stored; a frame then never meets a
// value it cannot work with (NaN and the infinities are within no range).
#include <cmath>
#include <cstdint>

#include "world/world_numbers.h"

namespace yeb {

enum class Quantity : std::uint8_t {
    Coordinate,  // a position along one axis, in pixels
    Angle,       // a heading or turn, in radians
    Speed,       // pixels per millisecond (a vehicle's, a shot's, an effect's)
    Size,        // a length, a distance, a radius or a scale
    Time,        // milliseconds; held at the 32-bit ends instead of refused (see heldMilliseconds)
    Amount,      // hit points, experience, fuel, a statistic, a share
    Count,       // a number of things (items given or taken)
    Money,       // a sum or a price, kept as currency
};
inline constexpr Quantity Quantities[] = {Quantity::Coordinate, Quantity::Angle,  Quantity::Speed, Quantity::Size,
                                          Quantity::Time,       Quantity::Amount, Quantity::Count, Quantity::Money};

// The largest magnitude of each kind. A heading wound a million radians round is no heading a script means,
// and keeps the facing and the light angles far inside 32 bits. A speed of 2^20 pixels per millisecond
// carries a shot at most 2^28 pixels in the longest frame (250 ms), so its sweep from any position within
// the world's bound (2^30) stays inside 32 bits. A size reaches no farther than anything may be placed; sizes
// are drawn in floats. Amounts and counts stop one short of the 32-bit low end, so that their negation fits.
inline constexpr double FarthestAngle = 1048576.0;
inline constexpr double FastestSpeed = 1048576.0;
inline constexpr double LargestAmount = 2147483647.0;
inline constexpr double LargestMoney = 922337203685477.0;  // the whole units a currency value holds

// The bound of the kind: no value beyond it in either direction is one of the kind. Inline, with the test
// below: every assignment a script makes asks them.
inline double quantityBound(Quantity kind) {
    switch (kind) {
        case Quantity::Coordinate:
        case Quantity::Size:
            return FarthestPosition;
        case Quantity::Angle:
            return FarthestAngle;
        case Quantity::Speed:
            return FastestSpeed;
        case Quantity::Time:
            return HUGE_VAL;
        case Quantity::Money:
            return LargestMoney;
        case Quantity::Amount:
        case Quantity::Count:
            break;
    }
    return LargestAmount;
}
// value is finite and within the kind's bound. A time holds any number but NaN (it is held, not refused).
inline bool withinQuantity(Quantity kind, double value) {
    if (kind == Quantity::Time) return !std::isnan(value);
    return std::fabs(value) <= quantityBound(kind);
}

}  // namespace yeb
