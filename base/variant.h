#pragma once
// The dynamic value of scripts and stored files: a tagged value with the stored type codes and the conversion
// and arithmetic rules that games rely on. The type of a value is observable (scripts read it back and saves
// store it), so every operation gives exactly the type its rule names.
//
// Scalars live inside the value; only strings and arrays own heap memory. A copy of a text shares its
// characters with the value it was copied from (scripts read variables of millions of characters on every line
// that names them), and a shared text never changes: stringToChange() first gives the value a text of its
// own. The count of a text's holders is plain, not atomic: a value and its copies stay on one thread.
#include <compare>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/stored_flag.h"

namespace yeb {

// Type codes as stored in files. An array's code is Array | its element type.
enum class VarType : std::uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,   // 16-bit
    Long = 3,      // 32-bit
    Single = 4,    // 32-bit float
    Double = 5,    // 64-bit float
    Currency = 6,  // 64-bit, amount x 10000
    Date = 7,      // 64-bit float, days since 30 December 1899
    String = 8,
    Error = 10,    // an error code as a value
    Boolean = 11,  // 16-bit, -1 true, 0 false
    Variant = 12,  // only as an array's element type: elements of any type
    Byte = 17,
    Array = 0x2000,
};

constexpr VarType arrayOf(VarType element) {
    return static_cast<VarType>(static_cast<std::uint16_t>(VarType::Array) | static_cast<std::uint16_t>(element));
}

// Numbers, Booleans, Dates and Empty: the types that count as numbers by their type alone. Inline: the script
// operators ask it of both operands of every operation.
inline bool isNumberType(VarType type) {
    switch (type) {
        case VarType::Empty:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Date:
        case VarType::Boolean:
        case VarType::Byte:
            return true;
        default:
            return false;
    }
}
// True for the codes a scalar may carry in a file: the number types, Null and Error.
bool isStoredScalarType(std::uint16_t code);

// Amounts with four decimal places, held as the amount x 10000.
struct Currency {
    static constexpr std::int64_t Scale = 10000;
    std::int64_t scaled = 0;
    friend constexpr auto operator<=>(Currency, Currency) = default;
};
// The amount held as scaled ten-thousandths, or the overflow fault when 64 bits cannot hold it.
Currency checkedCurrency(__int128 scaled);

// The deepest arrays a value may nest, counting the outermost. Only a word's result nests one (a RETURN of a
// picture reference, a RETURN of a RETURN), and every level costs a level of recursion wherever the value is
// copied, stored, read back or freed: a script that wraps a value again on every pass of a loop must meet a
// fault long before it meets the end of the stack, and a stored value must read back within the same bound.
inline constexpr int MaxArrayDepth = 16;

class VariantArray;

class Variant {
  public:
    Variant() noexcept : type_(VarType::Empty) {}
    Variant(const Variant& other) : type_(other.type_) {
        payload_.i64 = other.payload_.i64;
        if (type_ == VarType::String) {
            ++payload_.text->holders;
        } else if (isArray()) {
            copyArray(other);
        }
    }
    Variant(Variant&& other) noexcept : type_(VarType::Empty) { moveFrom(other); }
    // Inline for two scalars, which copy as their bits: scripts assign numbers to variables on most lines.
    Variant& operator=(const Variant& other) {
        if (ownsMemory() || other.ownsMemory()) return assignOwned(other);
        type_ = other.type_;
        payload_.i64 = other.payload_.i64;
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            // Not release(): its reset to Empty would be stored and then overwritten by the move.
            if (ownsMemory()) releaseOwned();
            moveFrom(other);
        }
        return *this;
    }
    ~Variant() { release(); }

    // The scalar factories are inline: a caller that sees the type made can skip the string and array cases
    // of the moves and destructions that follow.
    static Variant makeNull() noexcept { return Variant(VarType::Null); }
    static Variant fromInteger(std::int16_t value) noexcept { return scalar(VarType::Integer, value); }
    static Variant fromLong(std::int32_t value) noexcept { return scalar(VarType::Long, value); }
    static Variant fromSingle(float value) noexcept { return scalar(VarType::Single, value); }
    static Variant fromDouble(double value) noexcept { return scalar(VarType::Double, value); }
    static Variant fromCurrency(Currency value) noexcept { return scalar(VarType::Currency, value.scaled); }
    static Variant fromDate(double days) noexcept { return scalar(VarType::Date, days); }
    static Variant fromString(std::u16string text);
    static Variant fromBoolean(bool value) noexcept {  // -1 or 0
        return scalar(VarType::Boolean, storedFlag(value));
    }
    static Variant fromByte(std::uint8_t value) noexcept { return scalar(VarType::Byte, value); }
    static Variant fromError(std::int32_t code) noexcept { return scalar(VarType::Error, code); }
    // An array 0 to upperBound (-1 = empty) of elementType's zero value (0, "", Empty).
    static Variant makeArray(VarType elementType, std::int32_t upperBound);
    // An array of the given elements, each converted to elementType (unless it is Variant).
    static Variant fromArray(VarType elementType, std::vector<Variant> elements);

    // The value a stored 16-byte form gives: the type code and the 8 value bytes as a little-endian number.
    // Empty optional for a code that isStoredScalarType refuses.
    static std::optional<Variant> fromScalarBits(std::uint16_t code, std::uint64_t bits);
    // The same in place and without a call, for readers that fill many stored scalars: this becomes the value
    // fromScalarBits gives, bit for bit; false, leaving this as it was, for a code it refuses.
    bool assignScalarBits(std::uint16_t code, std::uint64_t bits) noexcept {
        std::uint64_t kept;  // the value bytes the type holds; fromScalarBits leaves the others zero
        switch (static_cast<VarType>(code)) {
            case VarType::Empty:
            case VarType::Null:
                kept = 0;
                break;
            case VarType::Integer:
            case VarType::Boolean:
                kept = 0xFFFF;
                break;
            case VarType::Long:
            case VarType::Error:
            case VarType::Single:
                kept = 0xFFFFFFFF;
                break;
            case VarType::Byte:
                kept = 0xFF;
                break;
            case VarType::Double:
            case VarType::Date:
            case VarType::Currency:
                kept = ~std::uint64_t{0};
                break;
            default:
                return false;
        }
        release();
        type_ = static_cast<VarType>(code);
        payload_.i64 = static_cast<std::int64_t>(bits & kept);
        return true;
    }
    // The 8 value bytes of a scalar (not String, not array) as a little-endian number; 16-bit values in the
    // low 2 bytes, 32-bit values in the low 4, the rest zero.
    std::uint64_t scalarBits() const;

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isString() const { return type_ == VarType::String; }
    bool isArray() const {
        return (static_cast<std::uint16_t>(type_) & static_cast<std::uint16_t>(VarType::Array)) != 0;
    }
    // The numeric test of expressions: a number, Boolean, Date, Empty, or a string that reads as a number as
    // a whole (surrounding blanks allowed).
    bool isNumeric() const;

    // The held string; only for isString().
    const std::u16string& stringValue() const { return payload_.text->text; }
    // The held string for changing; only for isString(). A text shared with other values is first copied, so
    // that only this value changes; a copy of this value made while the reference is kept shares the change.
    std::u16string& stringToChange() {
        if (payload_.text->holders > 1) ownText();
        return payload_.text->text;
    }

    // Conversions. Numbers to whole numbers round half to even; a value out of the target's range raises 6
    // (overflow); a value of a type that cannot convert (text that is no number, Null, Error, arrays)
    // raises 13 (type mismatch).
    std::int16_t toInteger() const;
    std::int32_t toLong() const {
        switch (type_) {
            case VarType::Long:
                return payload_.i32;
            case VarType::Integer:
            case VarType::Boolean:  // a condition's usual value
                return payload_.i16;
            default:
                return convertToLong();
        }
    }
    // A Single, or a Double that fits (a sum with a Double constant, most often), in line.
    float toSingle() const {
        if (type_ == VarType::Single) return payload_.f32;
        if (type_ == VarType::Double && payload_.f64 >= -std::numeric_limits<float>::max() &&
            payload_.f64 <= std::numeric_limits<float>::max()) {
            return static_cast<float>(payload_.f64);
        }
        return convertToSingle();
    }
    double toDouble() const {
        if (type_ == VarType::Double) return payload_.f64;
        return type_ == VarType::Single ? payload_.f32 : convertToDouble();
    }
    Currency toCurrency() const;
    double toDate() const;
    std::uint8_t toByte() const;
    bool toBoolean() const;  // non-zero is true; also the texts "True" and "False" in any case
    // Text: numbers in their standard decimal form, Booleans as "True"/"False", Empty as "".
    std::u16string toText() const;
    // The same value as the given type (Variant keeps it as it is).
    Variant convertedTo(VarType target) const;

    // Arrays (0 to upperBound). Other values raise 13; an index outside the bounds raises 9.
    VarType elementType() const;
    std::int32_t upperBound() const;
    const Variant& element(std::int32_t index) const;
    // Stores value converted to the element type.
    void setElement(std::int32_t index, const Variant& value);
    std::span<const Variant> elements() const;

  private:
    // A text and the number of values that hold it.
    struct SharedText {
        std::u16string text;
        std::size_t holders = 1;
    };
    union Payload {
        Payload() noexcept : i64(0) {}
        std::int16_t i16;  // Integer, Boolean
        std::int32_t i32;  // Long, Error
        float f32;
        double f64;        // Double, Date
        std::int64_t i64;  // Currency
        std::uint8_t u8;
        SharedText* text;     // shared with the copies
        VariantArray* array;  // owned
    };

    explicit Variant(VarType scalarType) noexcept : type_(scalarType) {}
    // The value's bytes over a zeroed payload, written as one 8-byte store: a narrower store over the
    // zeroing one would stall the whole-payload load of the value's next move until both had landed.
    template <class T>
    static Variant scalar(VarType type, T value) noexcept {
        static_assert(sizeof(T) <= sizeof(std::uint64_t));
        Variant v(type);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(T));
        v.payload_.i64 = static_cast<std::int64_t>(bits);
        return v;
    }
    // Strings and arrays own memory; every other value is its bits.
    bool ownsMemory() const { return type_ == VarType::String || isArray(); }
    void release() noexcept {
        if (ownsMemory()) releaseOwned();
        type_ = VarType::Empty;
        payload_.i64 = 0;
    }
    void moveFrom(Variant& other) noexcept {
        payload_.i64 = other.payload_.i64;  // a text's or an array's pointer moves with the bits
        type_ = other.type_;
        other.type_ = VarType::Empty;
        other.payload_.i64 = 0;
    }
    std::int32_t convertToLong() const;
    // Assignment where either side owns memory.
    Variant& assignOwned(const Variant& other);
    double convertToDouble() const;
    float convertToSingle() const;
    // Called with type_ already set from other, an array, before the payload is this value's own.
    void copyArray(const Variant& other);
    void releaseOwned() noexcept;
    // Gives this value a text of its own with the characters of the shared one.
    void ownText();
    const VariantArray& array() const;

    VarType type_;
    Payload payload_;
};

// How many arrays value nests, counting itself: 0 for a scalar or a text, 1 for an array of them.
int arrayDepth(const Variant& value);

}  // namespace yeb
