/*
 * Holds the parts of Variant that manage heap memory, build and index arrays, and turn scalars
 * into their stored bits and back. The inline copy, move and release code in the header calls in
 * here when a string or an array is involved. A text is counted and freed by its last holder,
 * while an array belongs to one value and is copied whole. The array accessors reach the payload
 * through array(), which raises for any other type.
 */
#include "base/variant.h"

#include <algorithm>

#include <bit>
#include <cstring>
#include <utility>

#include "base/error.h"
#include "base/stored_flag.h"

namespace yeb {

// Each element has type elementType, unless that is Variant, when elements may differ and may be
// arrays themselves. The factories and setElement convert values to keep this so.
class VariantArray {
  public:
    VarType elementType;
    std::vector<Variant> elements;
};

bool isStoredScalarType(std::uint16_t code) {
    const auto type = static_cast<VarType>(code);
    return isNumberType(type) || type == VarType::Null || type == VarType::Error;
}

namespace {

// Empty, Null and Error can be stored as scalars but are no element types. Array codes are refused
// too, so arrays nest only inside an array of Variant.
bool isElementType(VarType type) {
    return type == VarType::Variant || type == VarType::String ||
           (isStoredScalarType(static_cast<std::uint16_t>(type)) && type != VarType::Null && type != VarType::Empty &&
            type != VarType::Error);
}

}  // namespace

Variant& Variant::assignOwned(const Variant& other) {
    if (this != &other) {
        // Copied before the release because other may be an element of this very array, which the
        // release would destroy.
        Variant copy(other);
        release();
        moveFrom(copy);
    }
    return *this;
}

// Leaves type_ and payload_ stale; the caller must overwrite both at once, as release() and the
// move assignment do.
void Variant::releaseOwned() noexcept {
    if (type_ == VarType::String) {
        if (--payload_.text->holders == 0) delete payload_.text;
    } else {
        delete payload_.array;
    }
}

void Variant::copyArray(const Variant& other) {
    // Copies every element: nested arrays are duplicated in turn, while strings only gain a
    // holder.
    payload_.array = new VariantArray(*other.payload_.array);
}

void Variant::ownText() {
    // Allocated before the count drops, so a failed allocation leaves this value still holding the
    // shared text.
    SharedText* const own = new SharedText{payload_.text->text};
    --payload_.text->holders;
    payload_.text = own;
}

Variant Variant::fromString(std::u16string text) {
    Variant v;
    // The type is set after the allocation: if that throws, v is still Empty and its destructor
    // frees nothing.
    v.payload_.text = new SharedText{std::move(text)};
    v.type_ = VarType::String;
    return v;
}

Variant Variant::makeArray(VarType elementType, std::int32_t upperBound) {
    if (!isElementType(elementType)) raise(err::TypeMismatch);
    if (upperBound < -1) raise(err::Subscript);
    Variant zero;
    if (elementType == VarType::String) {
        // The elements all share this one empty text until stringToChange separates them. With
        // upperBound 2 it has four holders, three elements and zero itself, until zero is
        // destroyed.
        zero = fromString({});
    } else if (elementType != VarType::Variant) {
        zero = fromLong(0).convertedTo(elementType);
    }
    Variant v;
    v.payload_.array =
        new VariantArray{elementType, std::vector<Variant>(static_cast<std::size_t>(upperBound + 1), zero)};
    v.type_ = arrayOf(elementType);
    return v;
}

Variant Variant::fromArray(VarType elementType, std::vector<Variant> elements) {
    if (!isElementType(elementType)) raise(err::TypeMismatch);
    if (elementType != VarType::Variant) {
        // Converted before the array is allocated, so a conversion that raises leaves no array to
        // free.
        for (Variant& e : elements) e = e.convertedTo(elementType);
    }
    Variant v;
    v.payload_.array = new VariantArray{elementType, std::move(elements)};
    v.type_ = arrayOf(elementType);
    return v;
}

std::optional<Variant> Variant::fromScalarBits(std::uint16_t code, std::uint64_t bits) {
    if (!isStoredScalarType(code)) return std::nullopt;
    Variant v(static_cast<VarType>(code));
    switch (v.type_) {
        case VarType::Empty:
        case VarType::Null:
            break;  // their value bytes mean nothing
        case VarType::Integer:
        case VarType::Boolean:
            // The low 16 bits are read as signed: 0xFFFF in a Boolean gives -1, the stored yes.
            v.payload_.i16 = static_cast<std::int16_t>(bits & 0xFFFF);
            break;
        case VarType::Long:
        case VarType::Error:
            v.payload_.i32 = static_cast<std::int32_t>(bits & 0xFFFFFFFF);
            break;
        case VarType::Single:
            v.payload_.f32 = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
            break;
        case VarType::Byte:
            v.payload_.u8 = static_cast<std::uint8_t>(bits & 0xFF);
            break;
        default:
            // Double and Date live in f64, which shares these eight bytes, so their bits pass
            // through unchanged.
            v.payload_.i64 = static_cast<std::int64_t>(bits);
            break;  // Double, Date, Currency
    }
    return v;
}

std::uint64_t Variant::scalarBits() const {
    switch (type_) {
        case VarType::Integer:
        case VarType::Boolean:
            // Going through the unsigned type of the same width stops sign extension: an Integer
            // -1 gives 0xFFFF, with the upper bytes zero.
            return static_cast<std::uint16_t>(payload_.i16);
        case VarType::Long:
        case VarType::Error:
            return static_cast<std::uint32_t>(payload_.i32);
        case VarType::Single:
            return std::bit_cast<std::uint32_t>(payload_.f32);
        case VarType::Byte:
            return payload_.u8;
        case VarType::Double:
        case VarType::Date:
        case VarType::Currency:
            return static_cast<std::uint64_t>(payload_.i64);
        default:
            return 0;
    }
}

const VariantArray& Variant::array() const {
    if (!isArray()) raise(err::TypeMismatch);
    return *payload_.array;
}

VarType Variant::elementType() const {
    return array().elementType;
}

std::int32_t Variant::upperBound() const {
    // An empty array gives -1, the same bound makeArray takes for one.
    return static_cast<std::int32_t>(array().elements.size()) - 1;
}

const Variant& Variant::element(std::int32_t index) const {
    const VariantArray& a = array();
    if (index < 0 || static_cast<std::size_t>(index) >= a.elements.size()) raise(err::Subscript);
    return a.elements[static_cast<std::size_t>(index)];
}

void Variant::setElement(std::int32_t index, const Variant& value) {
    const VariantArray& a = array();
    if (index < 0 || static_cast<std::size_t>(index) >= a.elements.size()) raise(err::Subscript);
    // The new value is complete before the old element goes, so a failed conversion changes
    // nothing and value may come from this same array.
    Variant stored = a.elementType == VarType::Variant ? value : value.convertedTo(a.elementType);
    payload_.array->elements[static_cast<std::size_t>(index)] = std::move(stored);
}

std::span<const Variant> Variant::elements() const {
    // The span points into this value's array and must not be used after the value is reassigned
    // or destroyed.
    return array().elements;
}

// An empty array counts 1; an array holding a number and an array of numbers counts 2. Each level
// of nesting costs one level of recursion.
int arrayDepth(const Variant& value) {
    if (!value.isArray()) return 0;
    int deepest = 0;
    for (const Variant& element : value.elements()) deepest = std::max(deepest, arrayDepth(element));
    return deepest + 1;
}

}  // namespace yeb
