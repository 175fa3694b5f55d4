#pragma once
// Writes the shared field shapes of the runtime's files byte by byte, for fixtures: little-endian numbers,
// UTF-16LE strings with their byte length, blobs, array upper bounds, 16-byte identifiers and tagged stored
// values. It shares no code with the runtime's own buffer, so a fixture checks the reader against the layout.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace yeb::test {

using Identifier = std::array<std::uint8_t, 16>;

// An identifier whose bytes are seed, seed + 1, ... (seed 0 gives 0, 1, 2 ..., never all zero).
Identifier makeIdentifier(std::uint8_t seed);

// Type codes of stored scalar values.
namespace code {
inline constexpr std::uint16_t Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5, Currency = 6,
                               Date = 7, String = 8, Error = 10, Boolean = 11, Byte = 17;
}

class BufferWriter {
  public:
    BufferWriter& byte(std::uint8_t value);
    BufferWriter& bytes(std::initializer_list<std::uint8_t> values);
    BufferWriter& bytes(std::span<const std::uint8_t> values);
    BufferWriter& int16(std::int16_t value);
    BufferWriter& int32(std::int32_t value);
    BufferWriter& int64(std::int64_t value);
    BufferWriter& float32(float value);
    BufferWriter& float64(double value);
    BufferWriter& currency(std::int64_t scaled) { return int64(scaled); }
    BufferWriter& identifier(const Identifier& id);
    // int32 byte length, then the UTF-16LE units (the empty string as the int32 0).
    BufferWriter& string(std::u16string_view text);
    BufferWriter& blob(std::span<const std::uint8_t> data);
    BufferWriter& upperBound(std::int32_t upper) { return int32(upper); }

    // Tagged stored values.
    BufferWriter& variantString(std::u16string_view text);
    // Tag 1: the type code, six reserved bytes (given as reservedFill), the 8 value bytes of bits.
    BufferWriter& variantScalar(std::uint16_t typeCode, std::uint64_t bits, std::uint8_t reservedFill = 0);
    BufferWriter& variantLong(std::int32_t value);
    BufferWriter& variantDouble(double value);
    BufferWriter& variantStringArray(std::initializer_list<std::u16string_view> texts);
    BufferWriter& variantLongArray(std::initializer_list<std::int32_t> values);

    const std::vector<std::uint8_t>& data() const { return data_; }
    std::size_t size() const { return data_.size(); }

  private:
    BufferWriter& little(std::uint64_t value, int byteCount);

    std::vector<std::uint8_t> data_;
};

}  // namespace yeb::test
