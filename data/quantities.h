#pragma once
// The kinds of quantity that scripts, map files and saved games hand the world, and the range of each that the
// world's arithmetic bears. Every number a member stores or passes on is one of these kinds and is checked
// against its range before anything is stored; every number a map file or a saved game stores says what it is
// where its record's description reads it, and is checked as it is read (data/byte_buffer_sync.h). A frame
// then never meets a value it cannot work with (NaN and the infinities are within no range).
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/geometry.h"

namespace yeb {

enum class Quantity : std::uint8_t {
    Coordinate,  // a position along one axis, in pixels
    Cell,        // a cell of a map's grid along one axis: a position divided by the cell's size
    Angle,       // a heading or turn, in radians
    Speed,       // pixels per millisecond (a vehicle's, a shot's, an effect's)
    Size,        // a length, a distance, a radius or a scale
    Time,        // milliseconds; held at the 32-bit ends instead of refused (see heldMilliseconds)
    Amount,      // hit points, experience, fuel, a statistic, a share
    Count,       // a number of things (items given or taken)
    Money,       // a sum or a price, kept as currency
};
inline constexpr Quantity Quantities[] = {Quantity::Coordinate, Quantity::Cell,  Quantity::Angle,
                                          Quantity::Speed,      Quantity::Size,  Quantity::Time,
                                          Quantity::Amount,     Quantity::Count, Quantity::Money};

// The farthest from the origin, along any axis, that a script may place anything, in pixels (2^30). The world
// adds boxes, reaches, steps and the screen's half to positions and makes whole pixels of the sums; below
// this bound every such sum stays far inside 32 bits, so no frame meets an overflow that play cannot get
// past. A position beyond it (NaN too) is refused with the overflow fault before anything is stored.
inline constexpr float FarthestPosition = 1073741824.0f;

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
        case Quantity::Cell:
            return FarthestPosition / CellSize;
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

// What a number a map file or a saved game stores is, as its reader checks it: a quantity of a kind (written as
// the kind), a heading or a number of any value.
struct StoredNumber {
    enum class Check : std::uint8_t {
        Within,   // within its kind's range, or the value of a meaning of its own the kind leaves out
        Heading,  // an angle the world keeps within one turn: one wound past the angle's range points the same
                  // way as its remainder of a turn, which it becomes; NaN and the infinities are refused
        Any,      // every value is one the world works with: an index kept in range by the references' check or
                  // where it is used, a set of bits, a colour, a code compared with a few values, a rectangle
                  // only compared with others
    };

    constexpr StoredNumber(Quantity quantity, double meaningOfItsOwn = std::numeric_limits<double>::quiet_NaN())
        : check(Check::Within), kind(quantity), besides(meaningOfItsOwn) {}
    constexpr explicit StoredNumber(Check how) : check(how) {}

    // Whether value is one the number may hold as it is.
    bool holds(double value) const {
        switch (check) {
            case Check::Within:
                return withinQuantity(kind, value) || value == besides;
            case Check::Heading:
                return withinQuantity(Quantity::Angle, value);
            case Check::Any:
                break;
        }
        return true;
    }
    // Whether a float field may hold value: as holds, and besides the float nearest the kind's bound, which is
    // how a float keeps the largest amount a script may give (2^31 - 1 becomes 2^31).
    bool holdsFloat(float value) const {
        if (holds(value)) return true;
        return check == Check::Within && std::fabs(value) == static_cast<float>(quantityBound(kind));
    }

    Check check;
    Quantity kind = Quantity::Amount;
    double besides = std::numeric_limits<double>::quiet_NaN();  // NaN: none
};
inline constexpr StoredNumber Heading{StoredNumber::Check::Heading};
inline constexpr StoredNumber AnyValue{StoredNumber::Check::Any};

}  // namespace yeb
