/*
 * Rounds script numbers down, strips their sign and draws a number between two bounds. The first
 * two switch on the type of the value, and types they do not name are worked out as a Double.
 * randomBetween builds on variant arithmetic and leaves the final rounding to intPart.
 */
#include "members/value_math.h"

#include <cmath>
#include <cstdlib>

#include "base/error.h"
#include "base/variant_ops.h"

namespace yeb {

Variant intPart(const Variant& value) {
    switch (value.type()) {
        case VarType::Empty:
            return Variant::fromInteger(0);
        case VarType::Integer:
        case VarType::Long:
        case VarType::Byte:
            return value;
        case VarType::Boolean:
            return Variant::fromInteger(value.toInteger());
        case VarType::Single:
            return Variant::fromSingle(std::floor(value.toSingle()));
        case VarType::Currency: {
            const std::int64_t scaled = value.toCurrency().scaled;
            std::int64_t whole = scaled / Currency::Scale;
            // Division cuts towards zero, so a negative remainder means the result is one too
            // high: -2.5 gives -2 and then -3, while -3 leaves no remainder and stays.
            if (scaled % Currency::Scale < 0) --whole;
            // The lowest sum floors below what 64 bits hold.
            return Variant::fromCurrency(checkedCurrency(static_cast<__int128>(whole) * Currency::Scale));
        }
        case VarType::Date:
            return Variant::fromDate(std::floor(value.toDate()));
        default:
            return Variant::fromDouble(std::floor(value.toDouble()));
    }
}

Variant absValue(const Variant& value) {
    switch (value.type()) {
        case VarType::Empty:
            return Variant::fromInteger(0);
        case VarType::Byte:
            return value;
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Currency:
        case VarType::Boolean: {
            const Comparison sign = compare(value, Variant::fromInteger(0));
            // A Boolean that is not below zero is turned into an Integer; the other types come
            // back unchanged.
            return sign == Comparison::Less           ? negate(value)
                   : value.type() == VarType::Boolean ? Variant::fromInteger(value.toInteger())
                                                      : value;
        }
        case VarType::Date:
            return Variant::fromDate(std::fabs(value.toDate()));
        default:
            return Variant::fromDouble(std::fabs(value.toDouble()));
    }
}

Variant randomBetween(const Variant& low, const Variant& high, float r) {
    const Variant span = add(subtract(high, low), Variant::fromLong(1));
    // Rounding down after low is added keeps the steps even below zero: for -3 to -1 with r 0.5, 3
    // x 0.5 - 3 is -1.5, which gives -2.
    return intPart(add(multiply(span, Variant::fromSingle(r)), low));
}

}  // namespace yeb
