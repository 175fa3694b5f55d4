// Conversions of dynamic values to each scalar type.
#include <cfloat>
#include <cmath>
#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "base/variant.h"
#include "base/variant_text.h"

namespace yeb {

namespace {

// A whole number of type Int from a float, rounded half to even; 6 when it does not fit (NaN included).
template <class Int>
Int wholeFrom(double value) {
    // Rounds before the range test, so 255.4 fits a Byte as 255, while 255.5 becomes 256 and
    // raises. nearbyint follows the current rounding mode, which is half to even by default.
    const double rounded = std::nearbyint(value);
    // Written as a negated "inside" test because every comparison with NaN is false, which sends
    // NaN to the raise as well. It has to precede the cast, since casting a double that does not
    // fit is undefined.
    if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<Int>::max()))) {
        raise(err::Overflow);
    }
    return static_cast<Int>(rounded);
}

// A currency amount rounded half to even to a whole number.
std::int64_t wholeFrom(Currency value) {
    std::int64_t quotient = value.scaled / Currency::Scale;
    const std::int64_t rest = value.scaled % Currency::Scale;
    const std::int64_t half = Currency::Scale / 2;
    // Integer work throughout, so no digit is lost. The remainder has the amount's sign: 2.5 is
    // 25000 scaled, quotient 2 with a rest of 5000, and stays 2; 3.5 goes to 4; -2.5 stays -2.
    if (rest > half || (rest == half && quotient % 2 != 0)) ++quotient;
    if (rest < -half || (rest == -half && quotient % 2 != 0)) --quotient;
    return quotient;
}

// Raises instead of wrapping, so 300 or -1 for a Byte is an Overflow.
template <class Int>
Int fitted(std::int64_t value) {
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) raise(err::Overflow);
    return static_cast<Int>(value);
}

// A narrower whole number: floats and texts round half to even, the other types go through Long.
template <class Int>
Int narrowed(const Variant& value) {
    switch (value.type()) {
        case VarType::Single:
        case VarType::Double:
        case VarType::Date:
        case VarType::String:
            // Goes from the double straight to the narrow type, so rounding and the range check
            // happen once, against the final limits.
            return wholeFrom<Int>(value.toDouble());
        default:
            return fitted<Int>(value.toLong());
    }
}

// parseNumber also gives nothing for a number too large for a Double, so "1e999" raises a type
// mismatch here, not an Overflow.
double parsedOrMismatch(const std::u16string& text) {
    const std::optional<double> number = parseNumber(text);
    if (!number) raise(err::TypeMismatch);
    return *number;
}

}  // namespace

// Uses the same parser as the conversion to Double, so a text counts as numeric exactly when that
// conversion accepts it.
bool Variant::isNumeric() const {
    return type_ == VarType::String ? parseNumber(stringValue()).has_value() : isNumberType(type_);
}

// The switch reads the payload member that belongs to type_; Boolean shares the 16-bit one with
// Integer, and Date the double with Double. Null, Error and other unlisted types raise.
double Variant::convertToDouble() const {
    switch (type_) {
        case VarType::Empty:
            return 0;
        case VarType::Integer:
        case VarType::Boolean:
            return payload_.i16;
        case VarType::Long:
            return payload_.i32;
        case VarType::Single:
            return payload_.f32;
        case VarType::Double:
        case VarType::Date:
            return payload_.f64;
        case VarType::Currency:
            // The 64-bit amount becomes a double before the division, so very large amounts lose
            // their last digits.
            return static_cast<double>(payload_.i64) / Currency::Scale;
        case VarType::Byte:
            return payload_.u8;
        case VarType::String:
            return parsedOrMismatch(stringValue());
        default:
            raise(err::TypeMismatch);
    }
}

float Variant::convertToSingle() const {
    const double value = toDouble();
    // Infinity and NaN skip this check and pass through as they are; only a finite value that
    // would turn infinite is an Overflow.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        // Values that round down to the largest float still fit.
        if (!std::isfinite(static_cast<float>(value))) raise(err::Overflow);
    }
    return static_cast<float>(value);
}

std::int32_t Variant::convertToLong() const {
    switch (type_) {
        case VarType::Empty:
            return 0;
        case VarType::Integer:
        case VarType::Boolean:
            return payload_.i16;
        case VarType::Long:
            return payload_.i32;
        case VarType::Byte:
            return payload_.u8;
        case VarType::Currency:
            return fitted<std::int32_t>(wholeFrom(Currency{payload_.i64}));
        default:
            // Floats, dates and texts all come this way, so 2.5 gives 2 and 3.5 gives 4; types
            // without a number raise in the conversion to double.
            return wholeFrom<std::int32_t>(toDouble());
    }
}

std::int16_t Variant::toInteger() const {
    // These two types already hold the 16-bit value, so no range check is needed.
    if (type_ == VarType::Integer || type_ == VarType::Boolean) return payload_.i16;
    return narrowed<std::int16_t>(*this);
}

std::uint8_t Variant::toByte() const {
    return narrowed<std::uint8_t>(*this);
}

Currency Variant::toCurrency() const {
    switch (type_) {
        case VarType::Currency:
            return Currency{payload_.i64};
        case VarType::Empty:
        case VarType::Integer:
        case VarType::Boolean:
        case VarType::Long:
        case VarType::Byte:
            // The largest Long times the scale stays far below the 64-bit limit, so this product
            // needs no check.
            return Currency{static_cast<std::int64_t>(toLong()) * Currency::Scale};
        default: {
            // Rounding happens on the scaled value, half to even: 0.03125 scales to 312.5 and is
            // stored as 312, that is 0.0312. The negated comparison below also catches NaN.
            const double scaled = toDouble() * Currency::Scale;
            // 2^63 is exactly representable; anything at or beyond it does not fit.
            if (!(std::fabs(scaled) < 9223372036854775808.0)) raise(err::Overflow);
            // Rounding cannot lift the value past the limit just tested, because doubles of that
            // size are already whole.
            return Currency{static_cast<std::int64_t>(std::nearbyint(scaled))};
        }
    }
}

double Variant::toDate() const {
    return toDouble();
}

bool Variant::toBoolean() const {
    if (type_ == VarType::String) {
        // The two words are taken in any case and with spaces around them. Any other text must
        // read as a number: "0" is False, "2" is True and "yes" raises a type mismatch.
        const std::u16string_view text = trimSpaces(stringValue());
        if (equalsNoCase(text, u"true")) return true;
        if (equalsNoCase(text, u"false")) return false;
    }
    // Tests the stored amount itself, so 0.0001 is True without a division.
    if (type_ == VarType::Currency) return payload_.i64 != 0;
    // Nothing is rounded first, so 0.4 is True although it would be 0 as a Long.
    return toDouble() != 0;
}

std::u16string Variant::toText() const {
    switch (type_) {
        case VarType::Empty:
            return {};
        case VarType::String:
            return stringValue();
        case VarType::Integer:
            // The namespace is spelled out because the member toText hides the free function of
            // the same name.
            return yeb::toText(payload_.i16);
        case VarType::Long:
            return yeb::toText(payload_.i32);
        case VarType::Byte:
            return yeb::toText(payload_.u8);
        case VarType::Boolean:
            return payload_.i16 != 0 ? u"True" : u"False";
        case VarType::Single:
            return singleToText(payload_.f32);
        case VarType::Double:
            return doubleToText(payload_.f64);
        case VarType::Currency:
            return currencyToText(Currency{payload_.i64});
        case VarType::Date:
            return dateToText(payload_.f64);
        default:
            // Null ends here too, so a caller that accepts Null, such as concat, has to deal with
            // it beforehand.
            raise(err::TypeMismatch);
    }
}

Variant Variant::convertedTo(VarType target) const {
    // Comes first so that Null, Error and other types without a conversion can still be asked for
    // as their own type or as Variant.
    if (target == type_ || target == VarType::Variant) return *this;
    switch (target) {
        case VarType::Empty:
            // Empty and Null as targets drop the value whatever its type was, without a fault.
            return Variant();
        case VarType::Null:
            return makeNull();
        case VarType::Integer:
            return fromInteger(toInteger());
        case VarType::Long:
            return fromLong(toLong());
        case VarType::Single:
            return fromSingle(toSingle());
        case VarType::Double:
            return fromDouble(toDouble());
        case VarType::Currency:
            return fromCurrency(toCurrency());
        case VarType::Date:
            return fromDate(toDate());
        case VarType::String:
            return fromString(toText());
        case VarType::Boolean:
            return fromBoolean(toBoolean());
        case VarType::Byte:
            return fromByte(toByte());
        default:
            raise(err::TypeMismatch);  // Error values and arrays convert to nothing else
    }
}

}  // namespace yeb
