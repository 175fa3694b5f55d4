#include "base/variant.h"

#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "base/error.h"

namespace yeb {

class VariantArray {
public:
    VarType elementType;
    std::vector<Variant> elements;
};

bool isStoredScalarType(std::uint16_t code) {
    switch (static_cast<VarType>(code)) {
        case VarType::Empty:
        case VarType::Null:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Date:
        case VarType::Error:
        case VarType::Boolean:
        case VarType::Byte: return true;
        default: return false;
    }
}

namespace {

bool isElementType(VarType type) {
    return type == VarType::Variant || type == VarType::String ||
           (isStoredScalarType(static_cast<std::uint16_t>(type)) && type != VarType::Null &&
            type != VarType::Empty);
}

}  // namespace

Variant::Variant(const Variant& other) : type_(VarType::Empty), i64_(0) { copyFrom(other); }

Variant::Variant(Variant&& other) noexcept : type_(VarType::Empty), i64_(0) { moveFrom(other); }

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        release();
        moveFrom(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        release();
        moveFrom(other);
    }
    return *this;
}

void Variant::release() noexcept {
    if (type_ == VarType::String) {
        str_.~basic_string();
    } else if (isArray()) {
        delete array_;
    }
    type_ = VarType::Empty;
    i64_ = 0;
}

void Variant::copyFrom(const Variant& other) {
    if (other.type_ == VarType::String) {
        new (&str_) std::u16string(other.str_);
    } else if (other.isArray()) {
        array_ = new VariantArray(*other.array_);
    } else {
        i64_ = other.i64_;
    }
    type_ = other.type_;
}

void Variant::moveFrom(Variant& other) noexcept {
    if (other.type_ == VarType::String) {
        new (&str_) std::u16string(std::move(other.str_));
        other.str_.~basic_string();
    } else {
        i64_ = other.i64_;  // an array's pointer moves with the bits
    }
    type_ = other.type_;
    other.type_ = VarType::Empty;
    other.i64_ = 0;
}

Variant Variant::makeNull() {
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

Variant Variant::fromInteger(std::int16_t value) {
    Variant v;
    v.type_ = VarType::Integer;
    v.i16_ = value;
    return v;
}

Variant Variant::fromLong(std::int32_t value) {
    Variant v;
    v.type_ = VarType::Long;
    v.i32_ = value;
    return v;
}

Variant Variant::fromSingle(float value) {
    Variant v;
    v.type_ = VarType::Single;
    v.f32_ = value;
    return v;
}

Variant Variant::fromDouble(double value) {
    Variant v;
    v.type_ = VarType::Double;
    v.f64_ = value;
    return v;
}

Variant Variant::fromCurrency(Currency value) {
    Variant v;
    v.type_ = VarType::Currency;
    v.i64_ = value.scaled;
    return v;
}

Variant Variant::fromDate(double days) {
    Variant v;
    v.type_ = VarType::Date;
    v.f64_ = days;
    return v;
}

Variant Variant::fromString(std::u16string text) {
    Variant v;
    new (&v.str_) std::u16string(std::move(text));
    v.type_ = VarType::String;
    return v;
}

Variant Variant::fromBoolean(bool value) {
    Variant v;
    v.type_ = VarType::Boolean;
    v.i16_ = value ? -1 : 0;
    return v;
}

Variant Variant::fromByte(std::uint8_t value) {
    Variant v;
    v.type_ = VarType::Byte;
    v.u8_ = value;
    return v;
}

Variant Variant::fromError(std::int32_t code) {
    Variant v;
    v.type_ = VarType::Error;
    v.i32_ = code;
    return v;
}

Variant Variant::makeArray(VarType elementType, std::int32_t upperBound) {
    if (!isElementType(elementType)) raise(err::TypeMismatch);
    if (upperBound < -1) raise(err::Subscript);
    Variant zero;
    if (elementType == VarType::String) {
        zero = fromString({});
    } else if (elementType != VarType::Variant) {
        zero = fromLong(0).convertedTo(elementType);
    }
    Variant v;
    v.array_ = new VariantArray{elementType, std::vector<Variant>(static_cast<std::size_t>(upperBound + 1), zero)};
    v.type_ = arrayOf(elementType);
    return v;
}

Variant Variant::fromArray(VarType elementType, std::vector<Variant> elements) {
    if (!isElementType(elementType)) raise(err::TypeMismatch);
    if (elementType != VarType::Variant) {
        for (Variant& e : elements) e = e.convertedTo(elementType);
    }
    Variant v;
    v.array_ = new VariantArray{elementType, std::move(elements)};
    v.type_ = arrayOf(elementType);
    return v;
}

std::optional<Variant> Variant::fromScalarBits(std::uint16_t code, std::uint64_t bits) {
    if (!isStoredScalarType(code)) return std::nullopt;
    Variant v;
    v.type_ = static_cast<VarType>(code);
    switch (v.type_) {
        case VarType::Empty:
        case VarType::Null: break;  // their value bytes mean nothing
        case VarType::Integer:
        case VarType::Boolean: v.i16_ = static_cast<std::int16_t>(bits & 0xFFFF); break;
        case VarType::Long:
        case VarType::Error: v.i32_ = static_cast<std::int32_t>(bits & 0xFFFFFFFF); break;
        case VarType::Single: v.f32_ = std::bit_cast<float>(static_cast<std::uint32_t>(bits)); break;
        case VarType::Byte: v.u8_ = static_cast<std::uint8_t>(bits & 0xFF); break;
        default: v.i64_ = static_cast<std::int64_t>(bits); break;  // Double, Date, Currency
    }
    return v;
}

std::uint64_t Variant::scalarBits() const {
    switch (type_) {
        case VarType::Integer:
        case VarType::Boolean: return static_cast<std::uint16_t>(i16_);
        case VarType::Long:
        case VarType::Error: return static_cast<std::uint32_t>(i32_);
        case VarType::Single: return std::bit_cast<std::uint32_t>(f32_);
        case VarType::Byte: return u8_;
        case VarType::Double:
        case VarType::Date:
        case VarType::Currency: return static_cast<std::uint64_t>(i64_);
        default: return 0;
    }
}

const VariantArray& Variant::array() const {
    if (!isArray()) raise(err::TypeMismatch);
    return *array_;
}

VarType Variant::elementType() const { return array().elementType; }

std::int32_t Variant::upperBound() const { return static_cast<std::int32_t>(array().elements.size()) - 1; }

const Variant& Variant::element(std::int32_t index) const {
    const VariantArray& a = array();
    if (index < 0 || static_cast<std::size_t>(index) >= a.elements.size()) raise(err::Subscript);
    return a.elements[static_cast<std::size_t>(index)];
}

void Variant::setElement(std::int32_t index, const Variant& value) {
    const VariantArray& a = array();
    if (index < 0 || static_cast<std::size_t>(index) >= a.elements.size()) raise(err::Subscript);
    Variant stored = a.elementType == VarType::Variant ? value : value.convertedTo(a.elementType);
    array_->elements[static_cast<std::size_t>(index)] = std::move(stored);
}

std::span<const Variant> Variant::elements() const { return array().elements; }

}  // namespace yeb
