#pragma once
// One description of a stored record for both directions. A record's sync routine is a template over the
// direction: it visits the record's fields in stored order, asking stores(version) for the fields that came
// or went with a version, and runs over a FieldReader (fills the record from the buffer) or a FieldWriter
// (appends the fields of a const record). What one routine cannot say stays hand-written beside it: the
// upgrade of an old version (a fix-up after the pass) and a field whose type changed between versions (a
// branch on stores()).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/geometry.h"
#include "data/byte_buffer.h"
#include "data/stored_variant.h"

namespace yeb {

// The form a record is stored in: the version of its file, and whether it is the saved-game form (the
// run-time state follows the stored fields, scripts keep their running flag).
struct StoredForm {
    std::int32_t version = 0;
    bool saved = false;
};

class FieldReader {
  public:
    static constexpr bool Reading = true;

    FieldReader(ByteBuffer& buffer, StoredForm form) : buffer_(buffer), form_(form) {}

    ByteBuffer& buffer() const { return buffer_; }
    StoredForm form() const { return form_; }
    bool saved() const { return form_.saved; }
    // Whether the form holds a field stored from version since on.
    bool stores(std::int32_t since) const { return form_.version >= since; }

    void field(std::uint8_t& value) { value = buffer_.readByte(); }
    void field(std::int16_t& value) { value = buffer_.readInt16(); }
    void field(std::int32_t& value) { value = buffer_.readInt32(); }
    void field(float& value) { value = buffer_.readFloat32(); }
    void field(Currency& value) { value = buffer_.readCurrency(); }
    void field(RecordId& value) { value = buffer_.readIdentifier(); }
    void field(std::u16string& value) { buffer_.readString(value); }
    void field(Variant& value) { readVariant(buffer_, value); }
    void field(Rect& rect) {
        field(rect.left);
        field(rect.top);
        field(rect.right);
        field(rect.bottom);
    }
    template <std::size_t N>
    void field(std::array<std::uint8_t, N>& bytes) {
        buffer_.readBytes(bytes);
    }
    // A 32-bit integer that an older version stored where a float is kept now.
    void integerField(float& value) { value = static_cast<float>(buffer_.readInt32()); }
    // A field stored as Stored and kept in another type: toKept(stored) gives the value kept, toStored the
    // value written.
    template <class Stored, class T, class ToKept, class ToStored>
    void converted(T& value, ToKept toKept, ToStored) {
        Stored stored{};
        field(stored);
        value = toKept(stored);
    }
    // Bytes a version stored for nothing.
    void unused(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) buffer_.readByte();
    }

  private:
    ByteBuffer& buffer_;
    StoredForm form_;
};

class FieldWriter {
  public:
    static constexpr bool Reading = false;

    FieldWriter(ByteBuffer& buffer, StoredForm form) : buffer_(buffer), form_(form) {}

    ByteBuffer& buffer() const { return buffer_; }
    StoredForm form() const { return form_; }
    bool saved() const { return form_.saved; }
    bool stores(std::int32_t since) const { return form_.version >= since; }

    void field(std::uint8_t value) { buffer_.appendByte(value); }
    void field(std::int16_t value) { buffer_.appendInt16(value); }
    void field(std::int32_t value) { buffer_.appendInt32(value); }
    void field(float value) { buffer_.appendFloat32(value); }
    void field(Currency value) { buffer_.appendCurrency(value); }
    void field(const RecordId& value) { buffer_.appendIdentifier(value); }
    void field(const std::u16string& value) { buffer_.appendString(value); }
    void field(const Variant& value) { writeVariant(buffer_, value); }
    void field(const Rect& rect) {
        for (std::int32_t edge : {rect.left, rect.top, rect.right, rect.bottom}) buffer_.appendInt32(edge);
    }
    template <std::size_t N>
    void field(const std::array<std::uint8_t, N>& bytes) {
        buffer_.appendBytes(bytes);
    }
    // Rounded to the nearest whole number, halves to even; error 6 when it does not fit 32 bits.
    void integerField(float value) {
        if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
            buffer_.failAt(err::Overflow, u"Overflow", buffer_.offset());
        }
        buffer_.appendInt32(static_cast<std::int32_t>(std::nearbyint(value)));
    }
    template <class Stored, class T, class ToKept, class ToStored>
    void converted(const T& value, ToKept, ToStored toStored) {
        field(static_cast<Stored>(toStored(value)));
    }
    void unused(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) buffer_.appendByte(0);
    }

  private:
    ByteBuffer& buffer_;
    StoredForm form_;
};

}  // namespace yeb
