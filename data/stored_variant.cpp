#include "data/stored_variant.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/error.h"
#include "data/byte_buffer_sync.h"

namespace yeb {

namespace {

constexpr std::uint8_t TagString = 0;
constexpr std::uint8_t TagScalar = 1;
constexpr std::uint8_t TagLongArray = static_cast<std::uint8_t>(VarType::Long);
constexpr std::uint8_t TagStringArray = static_cast<std::uint8_t>(VarType::String);
constexpr std::uint8_t TagValueArray = static_cast<std::uint8_t>(VarType::Variant);
constexpr std::size_t ReservedBytes = 6;

[[noreturn]] void unsupportedToWrite() {
    raise(err::Custom, u"Unsupported variant to write.");
}
[[noreturn]] void unsupportedToRead() {
    raise(err::Custom, u"Unsupported variant to read.");
}

void appendStrings(ByteBuffer& buffer, std::span<const Variant> elements) {
    buffer.appendByte(TagStringArray);
    buffer.appendArray(elements, [](ByteBuffer& b, const Variant& e) { b.appendString(e.stringValue()); });
}

void appendLongs(ByteBuffer& buffer, std::span<const Variant> elements) {
    buffer.appendByte(TagLongArray);
    buffer.appendArray(elements, [](ByteBuffer& b, const Variant& e) { b.appendInt32(e.toLong()); });
}

bool allOfType(std::span<const Variant> elements, VarType type) {
    return std::all_of(elements.begin(), elements.end(), [type](const Variant& e) { return e.type() == type; });
}

// Whether value goes out whole, asked before a byte of it is appended, so that a refused value appends nothing.
// depth is the nesting value would have. An array of dynamic values nests others, as a script keeps a word's
// result that holds one: refused, it would refuse every save for as long as the script keeps it.
bool writable(const Variant& value, int depth) {
    if (!value.isArray()) return true;
    if (depth > MaxArrayDepth) return false;
    const VarType type = value.elementType();
    if (type == VarType::String || type == VarType::Long) return true;
    const std::span<const Variant> elements = value.elements();
    return type == VarType::Variant &&
           std::all_of(elements.begin(), elements.end(), [depth](const Variant& e) { return writable(e, depth + 1); });
}

void writeWritable(ByteBuffer& buffer, const Variant& value);

// An array writable() has let through.
void writeArray(ByteBuffer& buffer, const Variant& value) {
    const std::span<const Variant> elements = value.elements();
    const VarType type = value.elementType();
    if (type == VarType::String || (type == VarType::Variant && allOfType(elements, VarType::String))) {
        appendStrings(buffer, elements);
        return;
    }
    if (type == VarType::Long || (type == VarType::Variant && allOfType(elements, VarType::Long))) {
        appendLongs(buffer, elements);
        return;
    }
    // Any other array of dynamic values goes out element by element, each as a stored value of its own, so that
    // it reads back as it was: a script's value can mix texts with numbers (a wait kept in a variable: its word,
    // then its numbers), and a picture reference's empty elements are not zeros, nor its fractions whole.
    buffer.appendByte(TagValueArray);
    buffer.appendArray(elements, writeWritable);
}

void writeScalar(ByteBuffer& buffer, const Variant& value) {
    buffer.appendByte(TagScalar);
    buffer.appendInt16(static_cast<std::int16_t>(value.type()));
    const std::uint8_t reserved[ReservedBytes] = {};
    buffer.appendBytes(reserved);
    const std::uint64_t bits = value.scalarBits();
    buffer.appendBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&bits), sizeof(bits)));
}

Variant readScalar(ByteBuffer& buffer) {
    std::uint16_t code = 0;
    std::uint64_t bits = 0;
    constexpr std::size_t StoredBytes = sizeof(code) + ReservedBytes + sizeof(bits);
    if (buffer.remaining() >= StoredBytes) {
        // The type code, the reserved bytes and the value bytes in one read.
        const std::span<const std::uint8_t> stored = buffer.readRun(StoredBytes);
        std::memcpy(&code, stored.data(), sizeof(code));
        std::memcpy(&bits, stored.data() + sizeof(code) + ReservedBytes, sizeof(bits));
    } else {
        // Field by field, so that a cut value is told at the field it runs out in.
        std::uint8_t reserved[ReservedBytes];
        code = static_cast<std::uint16_t>(FieldReader(buffer, {}).number<std::int16_t>("code", AnyValue));
        buffer.readBytes(reserved);
        buffer.readBytes(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&bits), sizeof(bits)));
    }
    std::optional<Variant> value = Variant::fromScalarBits(code, bits);
    if (!value) unsupportedToRead();
    return std::move(*value);
}

Variant readArray(ByteBuffer& buffer, std::uint8_t tag, int depth);

// An element of an array of stored values: a string, a scalar, or an array nested one deeper.
Variant readElement(ByteBuffer& buffer, int depth) {
    const std::uint8_t tag = buffer.readByte();
    if (tag == TagScalar) return readScalar(buffer);
    if (tag == TagString) return Variant::fromString(buffer.readString());
    return readArray(buffer, tag, depth + 1);
}

// An array at the given nesting: one deeper than any value can hold is refused before its bound is read, so
// that hostile bytes cannot nest the reader deeper than a saved value.
Variant readArray(ByteBuffer& buffer, std::uint8_t tag, int depth) {
    if (depth > MaxArrayDepth) unsupportedToRead();
    FieldReader in(buffer, {});  // a long is any value a script may hold
    if (tag == TagValueArray) {
        // An element takes at least its tag and a string's length field, or an array's bound.
        const std::int32_t upper = buffer.readUpperBound(5);
        std::vector<Variant> elements;
        elements.reserve(static_cast<std::size_t>(upper + 1));
        for (std::int32_t i = 0; i <= upper; ++i) elements.push_back(readElement(buffer, depth));
        return Variant::fromArray(VarType::Variant, std::move(elements));
    }
    if (tag != TagStringArray && tag != TagLongArray) {
        // An unknown element type is refused for what it is, before its count is weighed against the bytes
        // left: nothing after it could be read anyway. Only an empty array of it is harmless.
        if (in.number<std::int32_t>("upper", AnyValue) != -1) unsupportedToRead();
        return Variant::fromArray(VarType::Variant, {});
    }
    // A string takes at least its length field, an int32 its four bytes.
    const std::int32_t upper = buffer.readUpperBound(4);
    std::vector<Variant> elements;
    elements.reserve(static_cast<std::size_t>(upper + 1));
    for (std::int32_t i = 0; i <= upper; ++i) {
        elements.push_back(tag == TagStringArray ? Variant::fromString(buffer.readString())
                                                 : Variant::fromLong(in.number<std::int32_t>("element", AnyValue)));
    }
    return Variant::fromArray(VarType::Variant, std::move(elements));
}

void writeWritable(ByteBuffer& buffer, const Variant& value) {
    if (value.isArray()) {
        writeArray(buffer, value);
    } else if (value.isString()) {
        buffer.appendByte(TagString);
        buffer.appendString(value.stringValue());
    } else {
        writeScalar(buffer, value);
    }
}

}  // namespace

void writeVariant(ByteBuffer& buffer, const Variant& value) {
    if (!writable(value, 1)) unsupportedToWrite();
    writeWritable(buffer, value);
}

Variant readVariant(ByteBuffer& buffer) {
    const std::uint8_t tag = buffer.readByte();
    if (tag == TagScalar) return readScalar(buffer);
    if (tag == TagString) return Variant::fromString(buffer.readString());
    return readArray(buffer, tag, 1);
}

void readVariant(ByteBuffer& buffer, Variant& value) {
    const std::uint8_t tag = buffer.readByte();
    if (tag == TagScalar) {
        value = readScalar(buffer);
    } else if (tag == TagString && value.isString()) {
        buffer.readString(value.stringToChange());
    } else if (tag == TagString) {
        value = Variant::fromString(buffer.readString());
    } else {
        value = readArray(buffer, tag, 1);
    }
}

const std::uint8_t* readVariantAt(const std::uint8_t* at, const std::uint8_t* end, Variant& value) {
    if (at == end) return nullptr;
    const std::uint8_t tag = *at++;
    if (tag == TagScalar) {
        constexpr std::size_t StoredBytes = sizeof(std::uint16_t) + ReservedBytes + sizeof(std::uint64_t);
        if (static_cast<std::size_t>(end - at) < StoredBytes) return nullptr;
        std::uint16_t code;
        std::uint64_t bits;
        std::memcpy(&code, at, sizeof(code));
        std::memcpy(&bits, at + sizeof(code) + ReservedBytes, sizeof(bits));
        return value.assignScalarBits(code, bits) ? at + StoredBytes : nullptr;
    }
    if (tag != TagString) return nullptr;
    if (!value.isString()) {
        // Checked first, so that a value left to readVariant is still the one it held.
        std::u16string text;
        at = readStringAt(at, end, text);
        if (at != nullptr) value = Variant::fromString(std::move(text));
        return at;
    }
    return readStringAt(at, end, value.stringToChange());
}

}  // namespace yeb
