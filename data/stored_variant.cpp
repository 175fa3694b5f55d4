#include "data/stored_variant.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/error.h"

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

void writeArray(ByteBuffer& buffer, const Variant& value) {
    const std::span<const Variant> elements = value.elements();
    const VarType type = value.elementType();
    const auto all = [elements](VarType elementType) {
        return std::all_of(elements.begin(), elements.end(),
                           [elementType](const Variant& e) { return e.type() == elementType; });
    };
    if (type == VarType::String || (type == VarType::Variant && all(VarType::String))) {
        appendStrings(buffer, elements);
        return;
    }
    if (type == VarType::Long || (type == VarType::Variant && all(VarType::Long))) {
        appendLongs(buffer, elements);
        return;
    }
    // Any other array of dynamic values goes out element by element, each as a stored value of its own, so that
    // it reads back as it was: a script's value can mix texts with numbers (a wait kept in a variable: its word,
    // then its numbers), and a picture reference's empty elements are not zeros, nor its fractions whole. An
    // element that is an array is still refused, so that a reader never nests.
    if (type != VarType::Variant ||
        std::any_of(elements.begin(), elements.end(), [](const Variant& e) { return e.isArray(); })) {
        unsupportedToWrite();
    }
    ByteBuffer tagged;
    tagged.appendByte(TagValueArray);
    tagged.appendArray(elements, [](ByteBuffer& b, const Variant& e) { writeVariant(b, e); });
    buffer.appendBytes(tagged.bytes());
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
        code = static_cast<std::uint16_t>(buffer.readInt16());
        buffer.readBytes(reserved);
        buffer.readBytes(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&bits), sizeof(bits)));
    }
    std::optional<Variant> value = Variant::fromScalarBits(code, bits);
    if (!value) unsupportedToRead();
    return std::move(*value);
}

// An element of an array of stored values: a string or a scalar, never an array.
Variant readElement(ByteBuffer& buffer) {
    const std::uint8_t tag = buffer.readByte();
    if (tag == TagScalar) return readScalar(buffer);
    if (tag == TagString) return Variant::fromString(buffer.readString());
    unsupportedToRead();
}

Variant readArray(ByteBuffer& buffer, std::uint8_t tag) {
    if (tag == TagValueArray) {
        // An element takes at least its tag and a string's length field.
        const std::int32_t upper = buffer.readUpperBound(5);
        std::vector<Variant> elements;
        elements.reserve(static_cast<std::size_t>(upper + 1));
        for (std::int32_t i = 0; i <= upper; ++i) elements.push_back(readElement(buffer));
        return Variant::fromArray(VarType::Variant, std::move(elements));
    }
    if (tag != TagStringArray && tag != TagLongArray) {
        // An unknown element type is refused for what it is, before its count is weighed against the bytes
        // left: nothing after it could be read anyway. Only an empty array of it is harmless.
        if (buffer.readInt32() != -1) unsupportedToRead();
        return Variant::fromArray(VarType::Variant, {});
    }
    // A string takes at least its length field, an int32 its four bytes.
    const std::int32_t upper = buffer.readUpperBound(4);
    std::vector<Variant> elements;
    elements.reserve(static_cast<std::size_t>(upper + 1));
    for (std::int32_t i = 0; i <= upper; ++i) {
        elements.push_back(tag == TagStringArray ? Variant::fromString(buffer.readString())
                                                 : Variant::fromLong(buffer.readInt32()));
    }
    return Variant::fromArray(VarType::Variant, std::move(elements));
}

}  // namespace

void writeVariant(ByteBuffer& buffer, const Variant& value) {
    if (value.isArray()) {
        writeArray(buffer, value);
    } else if (value.isString()) {
        buffer.appendByte(TagString);
        buffer.appendString(value.stringValue());
    } else {
        writeScalar(buffer, value);
    }
}

Variant readVariant(ByteBuffer& buffer) {
    const std::uint8_t tag = buffer.readByte();
    if (tag == TagScalar) return readScalar(buffer);
    if (tag == TagString) return Variant::fromString(buffer.readString());
    return readArray(buffer, tag);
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
        value = readArray(buffer, tag);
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
