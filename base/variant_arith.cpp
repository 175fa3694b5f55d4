// Arithmetic and concatenation of dynamic values.
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "base/variant_ops.h"

namespace yeb {

namespace {

// The numeric kinds arithmetic works in, in the order "+" widens them.
enum class Kind { Byte, Integer, Long, Single, Double, Currency, Date };

// Only the type is looked at here: a String counts as Double before its text is read, so a text
// that is no number fails later, in the conversion. Null has no kind and raises like the other
// unlisted types, so callers rule it out with eitherNull first.
Kind kindOf(const Variant& v) {
    switch (v.type()) {
        case VarType::Byte:
            return Kind::Byte;
        case VarType::Empty:
        case VarType::Boolean:
        case VarType::Integer:
            return Kind::Integer;
        case VarType::Long:
            return Kind::Long;
        case VarType::Single:
            return Kind::Single;
        case VarType::Double:
        case VarType::String:
            return Kind::Double;  // a text must read as a number
        case VarType::Currency:
            return Kind::Currency;
        case VarType::Date:
            return Kind::Date;
        default:
            raise(err::TypeMismatch);
    }
}

// Arrays are refused before Null is looked for, so an array beside Null raises instead of giving
// Null.
bool eitherNull(const Variant& left, const Variant& right) {
    if (left.isArray() || right.isArray()) raise(err::TypeMismatch);
    return left.isNull() || right.isNull();
}

// The smallest of Byte, Integer, Long that holds value, else a Double, never narrower than from.
Variant widenedWhole(std::int64_t value, Kind from) {
    // The from tests keep the result from shrinking below the operands' kind: 2 + 3 on Longs stays
    // a Long. With Bytes, 200 + 100 = 300 fails this test and becomes an Integer, and so does 3 -
    // 5 = -2.
    if (from == Kind::Byte && value >= 0 && value <= 255) return Variant::fromByte(static_cast<std::uint8_t>(value));
    if (from <= Kind::Integer && value >= std::numeric_limits<std::int16_t>::min() &&
        value <= std::numeric_limits<std::int16_t>::max()) {
        return Variant::fromInteger(static_cast<std::int16_t>(value));
    }
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        return Variant::fromLong(static_cast<std::int32_t>(value));
    }
    // A product of two Longs can need up to 62 bits, more than a Double holds exactly, so the
    // lowest digits may be rounded.
    return Variant::fromDouble(static_cast<double>(value));
}

// Infinity and NaN both end as Overflow, so operators that return through here never hand a
// non-finite Double back to a script.
Variant finiteDouble(double value) {
    if (!std::isfinite(value)) raise(err::Overflow);
    return Variant::fromDouble(value);
}

// The product of two amounts, rounded half to even to four decimal places.
Currency currencyProduct(Currency a, Currency b) {
    // Both factors carry the scale, so the product carries it twice and one division takes it off
    // again. The product of two 64-bit amounts needs the 128-bit type.
    const __int128 product = static_cast<__int128>(a.scaled) * b.scaled;
    __int128 quotient = product / Currency::Scale;
    const __int128 rest = product % Currency::Scale;
    const __int128 half = Currency::Scale / 2;
    // Division truncates toward zero and the remainder takes the product's sign, so at most one of
    // these two lines acts. 0.0001 * 0.5 gives 5000, quotient 0 with a rest of exactly half, and
    // stays at 0; 0.0003 * 0.5 gives 15000, the odd quotient 1 with the same rest, and goes up to
    // 0.0002.
    if (rest > half || (rest == half && quotient % 2 != 0)) ++quotient;
    if (rest < -half || (rest == -half && quotient % 2 != 0)) --quotient;
    return checkedCurrency(quotient);
}

// The days range of dates; a Date result outside it becomes a Double.
bool isDateInRange(double days) {
    // The upper bound is exclusive so that times of day on the last date still count as inside.
    return days >= -657434.0 && days < 2958466.0;
}

enum class Op { Add, Subtract, Multiply };

Kind resultKind(Op op, Kind a, Kind b) {
    if (op == Op::Multiply) {
        // Multiplication ranks Currency below Double and works on dates as Doubles.
        if (a == Kind::Date || b == Kind::Date || a == Kind::Double || b == Kind::Double) return Kind::Double;
        if (a == Kind::Currency || b == Kind::Currency) return Kind::Currency;
    }
    // The distance between two dates is a number of days, not a date.
    if (op == Op::Subtract && a == Kind::Date && b == Kind::Date) return Kind::Double;
    // A Single has too few bits to hold every Long exactly, so this pair goes to Double although
    // neither operand is one.
    if ((a == Kind::Single && b == Kind::Long) || (a == Kind::Long && b == Kind::Single)) return Kind::Double;
    // Relies on the order of the enumerators in Kind; moving one changes the result types.
    return a > b ? a : b;
}

Variant arithmetic(Op op, const Variant& left, const Variant& right) {
    // Must come before kindOf, which raises on Null. It also means that Null beside an unreadable
    // text gives Null, since the text is not parsed.
    if (eitherNull(left, right)) return Variant::makeNull();
    const Kind kind = resultKind(op, kindOf(left), kindOf(right));
    switch (kind) {
        case Kind::Byte:
        case Kind::Integer:
        case Kind::Long: {
            // With a kind of at most Long neither side is a fraction or a text, so toLong loses
            // nothing, and 64 bits hold even the largest product, 2^62.
            const std::int64_t a = left.toLong(), b = right.toLong();
            return widenedWhole(op == Op::Add ? a + b : op == Op::Subtract ? a - b : a * b, kind);
        }
        case Kind::Single: {
            const float a = left.toSingle(), b = right.toSingle();
            const float result = op == Op::Add ? a + b : op == Op::Subtract ? a - b : a * b;
            // 3e38 + 3e38 is infinite as a Single; the Double case then computes it again from the
            // operands and returns 6e38.
            if (std::isfinite(result)) return Variant::fromSingle(result);
            [[fallthrough]];  // too large for a Single: widen
        }
        case Kind::Double: {
            const double a = left.toDouble(), b = right.toDouble();
            return finiteDouble(op == Op::Add ? a + b : op == Op::Subtract ? a - b : a * b);
        }
        case Kind::Currency: {
            // A Double or text operand is rounded to four decimals here, before the operation, not
            // after it.
            const Currency a = left.toCurrency(), b = right.toCurrency();
            if (op == Op::Multiply) return Variant::fromCurrency(currencyProduct(a, b));
            // Two 64-bit amounts can add up to 65 bits, so the sum is formed in 128 and checked
            // before it is narrowed.
            const __int128 sum =
                op == Op::Add ? static_cast<__int128>(a.scaled) + b.scaled : static_cast<__int128>(a.scaled) - b.scaled;
            return Variant::fromCurrency(checkedCurrency(sum));
        }
        case Kind::Date: {
            const double a = left.toDouble(), b = right.toDouble();
            // Only Add and Subtract get here, because resultKind turns a multiplied Date into a
            // Double.
            const double days = op == Op::Add ? a + b : a - b;
            if (isDateInRange(days)) return Variant::fromDate(days);
            return finiteDouble(days);
        }
    }
    raise(err::TypeMismatch);
}

// The result kind of "\", Mod and the bitwise operators: Byte, Integer or Long.
Kind wholeKind(const Variant& left, const Variant& right) {
    const Kind a = kindOf(left), b = kindOf(right);
    if (a == Kind::Byte && b == Kind::Byte) return Kind::Byte;
    if (a <= Kind::Integer && b <= Kind::Integer) return Kind::Integer;
    return Kind::Long;
}

Variant wholeResult(std::int64_t value, Kind kind) {
    const Variant result = widenedWhole(value, kind);
    if (result.type() == VarType::Double) raise(err::Overflow);
    return result;
}

// a followed by b, refused when longer than any text may be, before anything is allocated.
std::u16string joined(const std::u16string& a, const std::u16string& b) {
    // Comparing b with the room left after a avoids a sum that could wrap; the first test keeps
    // that subtraction from going below zero.
    if (a.size() > MaxTextLength || b.size() > MaxTextLength - a.size()) {
        raise(err::OutOfStringSpace, u"Out of string space: a text may hold at most " +
                                         toText(static_cast<long long>(MaxTextLength)) + u" characters.");
    }
    std::u16string text;
    text.reserve(a.size() + b.size());
    return text.append(a).append(b);
}

// A side of a join as text: a held text as it is, without a copy (scripts join long texts in loops).
const std::u16string& textOf(const Variant& value, std::u16string& converted) {
    // The result refers either to the value's own text or to converted, so both must outlive its
    // use. For Null, converted is left as the caller passed it, which is empty in concat.
    if (value.isString()) return value.stringValue();
    if (!value.isNull()) converted = value.toText();
    return converted;
}

}  // namespace

Currency checkedCurrency(__int128 scaled) {
    if (scaled < std::numeric_limits<std::int64_t>::min() || scaled > std::numeric_limits<std::int64_t>::max()) {
        raise(err::Overflow);
    }
    return Currency{static_cast<std::int64_t>(scaled)};
}

Variant add(const Variant& left, const Variant& right) {
    // The sums scripts compute most, without the general type search.
    if (left.type() == right.type()) {
        // Long and Double give the same results here as in arithmetic. The String case is more
        // than a shortcut: arithmetic would read both texts as numbers, so "1" + "2" would give 3
        // instead of "12".
        switch (left.type()) {
            case VarType::Long:
                return widenedWhole(static_cast<std::int64_t>(left.toLong()) + right.toLong(), Kind::Long);
            case VarType::Double:
                return finiteDouble(left.toDouble() + right.toDouble());
            case VarType::String:
                return Variant::fromString(joined(left.stringValue(), right.stringValue()));
            default:
                break;
        }
    }
    return arithmetic(Op::Add, left, right);
}

Variant subtract(const Variant& left, const Variant& right) {
    return arithmetic(Op::Subtract, left, right);
}

Variant multiply(const Variant& left, const Variant& right) {
    return arithmetic(Op::Multiply, left, right);
}

Variant divide(const Variant& left, const Variant& right) {
    if (eitherNull(left, right)) return Variant::makeNull();
    const double a = left.toDouble(), b = right.toDouble();
    // Zero divided by zero raises Overflow; any other number divided by zero raises
    // DivisionByZero.
    if (b == 0) raise(a == 0 ? err::Overflow : err::DivisionByZero);
    return finiteDouble(a / b);
}

Variant intDivide(const Variant& left, const Variant& right) {
    if (eitherNull(left, right)) return Variant::makeNull();
    const Kind kind = wholeKind(left, right);
    const std::int64_t a = left.toLong(), b = right.toLong();
    if (b == 0) raise(err::DivisionByZero);
    return wholeResult(a / b, kind);
}

Variant modulo(const Variant& left, const Variant& right) {
    if (eitherNull(left, right)) return Variant::makeNull();
    const Kind kind = wholeKind(left, right);
    const std::int64_t a = left.toLong(), b = right.toLong();
    // Tested after rounding, so 5 Mod 0.4 is a division by zero. The remainder takes the sign of
    // the left operand: -7 Mod 3 is -1.
    if (b == 0) raise(err::DivisionByZero);
    return wholeResult(a % b, kind);
}

Variant power(const Variant& left, const Variant& right) {
    if (eitherNull(left, right)) return Variant::makeNull();
    // The domain test has to precede pow, whose NaN or infinity finiteDouble would report as
    // Overflow instead of InvalidArgument.
    const double base = left.toDouble(), exponent = right.toDouble();
    // No real result: a negative base with a fractional exponent, or zero to a negative power.
    if ((base < 0 && exponent != std::trunc(exponent)) || (base == 0 && exponent < 0)) raise(err::InvalidArgument);
    return finiteDouble(std::pow(base, exponent));
}

Variant negate(const Variant& value) {
    switch (value.type()) {
        case VarType::Null:
            return value;
        case VarType::Currency: {
            const Currency c = value.toCurrency();
            // The lowest 64-bit amount has no positive counterpart; negated in 128 bits it fails
            // the check instead of overflowing.
            return Variant::fromCurrency(checkedCurrency(-static_cast<__int128>(c.scaled)));
        }
        case VarType::Single:
            return Variant::fromSingle(-value.toSingle());
        case VarType::Date:
            return Variant::fromDate(-value.toDate());
        case VarType::Double:
        case VarType::String:
            return finiteDouble(-value.toDouble());
        case VarType::Long:
            // Negating -2147483648 gives 2147483648, which no Long holds, so the result is a
            // Double.
            return widenedWhole(-static_cast<std::int64_t>(value.toLong()), Kind::Long);
        default:  // Byte, Integer, Boolean and Empty negate to an Integer at least
            // Called only for its fault: types without a numeric kind raise here, and the returned
            // kind is not needed.
            kindOf(value);
            return widenedWhole(-static_cast<std::int64_t>(value.toLong()), Kind::Integer);
    }
}

Variant concat(const Variant& left, const Variant& right) {
    if (left.isNull() && right.isNull()) return left;
    // One buffer for each side, since both may need converting, and declared here so that they
    // live until joined has read them.
    std::u16string leftText, rightText;
    return Variant::fromString(joined(textOf(left, leftText), textOf(right, rightText)));
}

}  // namespace yeb
