/*
 * Gives the largest magnitude of each kind of quantity and tests a number against it.
 */
#include "world/quantities.h"

#include <cmath>

#include "world/world_numbers.h"

namespace yeb {

double quantityBound(Quantity kind) {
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

bool withinQuantity(Quantity kind, double value) {
    // The infinities pass here; only NaN is refused.
    if (kind == Quantity::Time) return !std::isnan(value);
    // NaN fails this comparison, so it is refused without a test of its own.
    return std::fabs(value) <= quantityBound(kind);
}

}  // namespace yeb
