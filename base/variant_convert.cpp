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
    const double rounded = std::nearbyint(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<Int>::max()))) {
        raise(err::Overflow);
    }
    return static_cast<Int>(rounded);
}

// A currency amount rounded half to even to a whole number.
std::int64_t wholeFrom(Currency value) {
    std::int64_t quotient = value.scaled / Currency::scale;
    const std::int64_t rest = value.scaled % Currency::scale;
    const std::int64_t half = Currency::scale / 2;
    if (rest > half || (rest == half && quotient % 2 != 0)) ++quotient;
    if (rest < -half || (rest == -half && quotient % 2 != 0)) --quotient;
    return quotient;
}

template <class Int>
Int fitted(std::int64_t value) {
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) raise(err::Overflow);
    return static_cast<Int>(value);
}

double parsedOrMismatch(const std::u16string& text) {
    const std::optional<double> number = parseNumber(text);
    if (!number) raise(err::TypeMismatch);
    return *number;
}

}  // namespace

bool Variant::isNumeric() const {
    return type_ == VarType::String ? parseNumber(str_).has_value() : isNumberType(type_);
}

double Variant::convertToDouble() const {
    switch (type_) {
        case VarType::Empty:
            return 0;
        case VarType::Integer:
        case VarType::Boolean:
            return i16_;
        case VarType::Long:
            return i32_;
        case VarType::Single:
            return f32_;
        case VarType::Double:
        case VarType::Date:
            return f64_;
        case VarType::Currency:
            return static_cast<double>(i64_) / Currency::scale;
        case VarType::Byte:
            return u8_;
        case VarType::String:
            return parsedOrMismatch(str_);
        default:
            raise(err::TypeMismatch);
    }
}

float Variant::toSingle() const {
    if (type_ == VarType::Single) return f32_;
    const double value = toDouble();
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
            return i16_;
        case VarType::Long:
            return i32_;
        case VarType::Byte:
            return u8_;
        case VarType::Currency:
            return fitted<std::int32_t>(wholeFrom(Currency{i64_}));
        default:
            return wholeFrom<std::int32_t>(toDouble());
    }
}

std::int16_t Variant::toInteger() const {
    switch (type_) {
        case VarType::Integer:
        case VarType::Boolean:
            return i16_;
        case VarType::Single:
        case VarType::Double:
        case VarType::Date:
        case VarType::String:
            return wholeFrom<std::int16_t>(toDouble());
        default:
            return fitted<std::int16_t>(toLong());
    }
}

std::uint8_t Variant::toByte() const {
    switch (type_) {
        case VarType::Single:
        case VarType::Double:
        case VarType::Date:
        case VarType::String:
            return wholeFrom<std::uint8_t>(toDouble());
        default:
            return fitted<std::uint8_t>(toLong());
    }
}

Currency Variant::toCurrency() const {
    switch (type_) {
        case VarType::Currency:
            return Currency{i64_};
        case VarType::Empty:
        case VarType::Integer:
        case VarType::Boolean:
        case VarType::Long:
        case VarType::Byte:
            return Currency{static_cast<std::int64_t>(toLong()) * Currency::scale};
        default: {
            const double scaled = toDouble() * Currency::scale;
            // 2^63 is exactly representable; anything at or beyond it does not fit.
            if (!(std::fabs(scaled) < 9223372036854775808.0)) raise(err::Overflow);
            return Currency{static_cast<std::int64_t>(std::nearbyint(scaled))};
        }
    }
}

double Variant::toDate() const {
    return toDouble();
}

bool Variant::toBoolean() const {
    if (type_ == VarType::String) {
        const std::u16string_view text = trimSpaces(str_);
        if (equalsNoCase(text, u"true")) return true;
        if (equalsNoCase(text, u"false")) return false;
    }
    if (type_ == VarType::Currency) return i64_ != 0;
    return toDouble() != 0;
}

std::u16string Variant::toText() const {
    switch (type_) {
        case VarType::Empty:
            return {};
        case VarType::String:
            return str_;
        case VarType::Integer:
            return yeb::toText(i16_);
        case VarType::Long:
            return yeb::toText(i32_);
        case VarType::Byte:
            return yeb::toText(u8_);
        case VarType::Boolean:
            return i16_ != 0 ? u"True" : u"False";
        case VarType::Single:
            return singleToText(f32_);
        case VarType::Double:
            return doubleToText(f64_);
        case VarType::Currency:
            return currencyToText(Currency{i64_});
        case VarType::Date:
            return dateToText(f64_);
        default:
            raise(err::TypeMismatch);
    }
}

Variant Variant::convertedTo(VarType target) const {
    if (target == type_ || target == VarType::Variant) return *this;
    switch (target) {
        case VarType::Empty:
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
