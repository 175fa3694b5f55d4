/*
 * Appends fixture fields to one growing byte vector and returns the writer from each call, so a
 * file layout reads as a chain. Numbers of more than one byte pass through little, which fixes the
 * byte order whatever the host's is; floating-point values go in by their bit pattern. Strings,
 * blobs and tagged values are built from those smaller writes. Nothing is padded or aligned, so
 * the order of calls is the layout.
 */
#include "support/buffer_writer.h"

#include <bit>

namespace yeb::test {

Identifier makeIdentifier(std::uint8_t seed) {
    Identifier id{};
    // Seed 0 counts from 1, giving 1 to 16, the same bytes as seed 1. High seeds wrap: 250 runs to
    // 255 and goes on at 0.
    for (std::size_t i = 0; i < id.size(); ++i) id[i] = static_cast<std::uint8_t>(seed + i + (seed == 0 ? 1 : 0));
    return id;
}

BufferWriter& BufferWriter::little(std::uint64_t value, int byteCount) {
    // Lowest byte first: 100445 (0x1885D) in four bytes gives 5D 88 01 00. byteCount must not pass
    // 8, the width of value.
    for (int i = 0; i < byteCount; ++i) data_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
}

BufferWriter& BufferWriter::byte(std::uint8_t value) {
    return little(value, 1);
}

BufferWriter& BufferWriter::bytes(std::initializer_list<std::uint8_t> values) {
    data_.insert(data_.end(), values.begin(), values.end());
    return *this;
}

BufferWriter& BufferWriter::bytes(std::span<const std::uint8_t> values) {
    data_.insert(data_.end(), values.begin(), values.end());
    return *this;
}

BufferWriter& BufferWriter::int16(std::int16_t value) {
    return little(static_cast<std::uint16_t>(value), 2);
}
BufferWriter& BufferWriter::int32(std::int32_t value) {
    return little(static_cast<std::uint32_t>(value), 4);
}
BufferWriter& BufferWriter::int64(std::int64_t value) {
    return little(static_cast<std::uint64_t>(value), 8);
}
BufferWriter& BufferWriter::float32(float value) {
    return little(std::bit_cast<std::uint32_t>(value), 4);
}
BufferWriter& BufferWriter::float64(double value) {
    return little(std::bit_cast<std::uint64_t>(value), 8);
}
BufferWriter& BufferWriter::identifier(const Identifier& id) {
    return bytes(id);
}

BufferWriter& BufferWriter::string(std::u16string_view text) {
    // The length counts bytes, not units: u"Gun" stores 6 and then 47 00 75 00 6E 00.
    int32(static_cast<std::int32_t>(text.size() * 2));
    for (char16_t unit : text) little(unit, 2);
    return *this;
}

BufferWriter& BufferWriter::blob(std::span<const std::uint8_t> data) {
    int32(static_cast<std::int32_t>(data.size()));
    return bytes(data);
}

BufferWriter& BufferWriter::variantString(std::u16string_view text) {
    return byte(0).string(text);
}

BufferWriter& BufferWriter::variantScalar(std::uint16_t typeCode, std::uint64_t bits, std::uint8_t reservedFill) {
    // Always 17 bytes: the tag, two for the type code, six reserved and eight for the value.
    byte(1).little(typeCode, 2);
    for (int i = 0; i < 6; ++i) byte(reservedFill);
    return little(bits, 8);
}

BufferWriter& BufferWriter::variantLong(std::int32_t value) {
    // The cast to unsigned stops sign extension, so -1 fills four value bytes with FF and leaves
    // the upper four zero.
    return variantScalar(code::Long, static_cast<std::uint32_t>(value));
}

BufferWriter& BufferWriter::variantDouble(double value) {
    return variantScalar(code::Double, std::bit_cast<std::uint64_t>(value));
}

BufferWriter& BufferWriter::variantStringArray(std::initializer_list<std::u16string_view> texts) {
    // Arrays store their last index, not their count: two texts give 1, an empty list gives -1.
    byte(8).upperBound(static_cast<std::int32_t>(texts.size()) - 1);
    for (std::u16string_view text : texts) string(text);
    return *this;
}

BufferWriter& BufferWriter::variantLongArray(std::initializer_list<std::int32_t> values) {
    byte(3).upperBound(static_cast<std::int32_t>(values.size()) - 1);
    for (std::int32_t value : values) int32(value);
    return *this;
}

}  // namespace yeb::test
