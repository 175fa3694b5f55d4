#pragma once
// One description of a stored record for reading, writing and describing. A record's sync routine is a
// template over the mode: it visits the record's fields in stored order, each under its name, asking
// stores(version) for the fields that came or went with a version, and runs over a FieldReader (fills the
// record from the buffer), a FieldWriter (appends the fields of a const record) or a FieldDescriber (tells a
// FieldSink each field's name and the value the const record keeps, as the game state's digest prints it).
// A field added to the routine is thus read, written and described in one change. What one routine cannot
// say stays hand-written beside it: the upgrade of an old version (a fix-up after the pass) and a field whose
// type changed between versions (a branch on stores()). A describer is told only values the record holds,
// never a value made for the stored form, so that whoever it tells may keep the field's address.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

    void field(const char*, std::uint8_t& value) { value = buffer_.readByte(); }
    void field(const char*, std::int16_t& value) { value = buffer_.readInt16(); }
    void field(const char*, std::int32_t& value) { value = buffer_.readInt32(); }
    void field(const char*, float& value) { value = buffer_.readFloat32(); }
    void field(const char*, Currency& value) { value = buffer_.readCurrency(); }
    void field(const char*, RecordId& value) { value = buffer_.readIdentifier(); }
    void field(const char*, std::u16string& value) { buffer_.readString(value); }
    void field(const char*, Variant& value) { readVariant(buffer_, value); }
    void field(const char*, Rect& rect) {
        rect.left = buffer_.readInt32();
        rect.top = buffer_.readInt32();
        rect.right = buffer_.readInt32();
        rect.bottom = buffer_.readInt32();
    }
    template <std::size_t N>
    void field(const char*, std::array<std::uint8_t, N>& bytes) {
        buffer_.readBytes(bytes);
    }
    template <class T, std::size_t N>
    void field(const char* name, std::array<T, N>& values) {
        for (T& value : values) field(name, value);
    }
    // A 32-bit integer that an older version stored where a float is kept now.
    void integerField(const char*, float& value) { value = static_cast<float>(buffer_.readInt32()); }
    // A field stored as Stored and kept in another type: toKept(stored) gives the value kept, toStored the
    // value written.
    template <class Stored, class T, class ToKept, class ToStored>
    void converted(const char*, T& value, ToKept toKept, ToStored) {
        Stored stored{};
        field("", stored);
        value = toKept(stored);
    }
    // Bytes a version stored for nothing.
    void unused(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) buffer_.readByte();
    }
    // Bytes stored for nothing that the writer fills with the given ones.
    void unused(std::span<const std::uint8_t> bytes) { buffer_.readRun(bytes.size()); }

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

    void field(const char*, std::uint8_t value) { buffer_.appendByte(value); }
    void field(const char*, std::int16_t value) { buffer_.appendInt16(value); }
    void field(const char*, std::int32_t value) { buffer_.appendInt32(value); }
    void field(const char*, float value) { buffer_.appendFloat32(value); }
    void field(const char*, Currency value) { buffer_.appendCurrency(value); }
    void field(const char*, const RecordId& value) { buffer_.appendIdentifier(value); }
    void field(const char*, const std::u16string& value) { buffer_.appendString(value); }
    void field(const char*, const Variant& value) { writeVariant(buffer_, value); }
    void field(const char*, const Rect& rect) {
        for (std::int32_t edge : {rect.left, rect.top, rect.right, rect.bottom}) buffer_.appendInt32(edge);
    }
    template <std::size_t N>
    void field(const char*, const std::array<std::uint8_t, N>& bytes) {
        buffer_.appendBytes(bytes);
    }
    template <class T, std::size_t N>
    void field(const char* name, const std::array<T, N>& values) {
        for (const T& value : values) field(name, value);
    }
    // Rounded to the nearest whole number, halves to even; error 6 when it does not fit 32 bits.
    void integerField(const char*, float value) {
        if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
            buffer_.failAt(err::Overflow, u"Overflow", buffer_.offset());
        }
        buffer_.appendInt32(static_cast<std::int32_t>(std::nearbyint(value)));
    }
    template <class Stored, class T, class ToKept, class ToStored>
    void converted(const char*, const T& value, ToKept, ToStored toStored) {
        field("", static_cast<Stored>(toStored(value)));
    }
    void unused(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) buffer_.appendByte(0);
    }
    void unused(std::span<const std::uint8_t> bytes) { buffer_.appendBytes(bytes); }

  private:
    ByteBuffer& buffer_;
    StoredForm form_;
};

// What a FieldDescriber tells, field by field: the field's name ("x", or "inventory[2].count" inside a list
// the record holds) and the value the record keeps, by reference into the record. Implemented by the game
// state's digest, which prints the values, and by tests, which change them.
class FieldSink {
  public:
    virtual void field(std::string_view name, const std::uint8_t& value) = 0;
    virtual void field(std::string_view name, const std::int16_t& value) = 0;
    virtual void field(std::string_view name, const std::int32_t& value) = 0;
    virtual void field(std::string_view name, const float& value) = 0;
    virtual void field(std::string_view name, const Currency& value) = 0;
    virtual void field(std::string_view name, const std::u16string& value) = 0;
    virtual void field(std::string_view name, const Variant& value) = 0;
    virtual void field(std::string_view name, const Rect& value) = 0;
    virtual void field(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
    // A reference to a record of a table: its index, and the identifier it keeps for an unresolved one
    // (index -2), which is what the writer stores then.
    virtual void reference(std::string_view name, const std::int32_t& index, const RecordId& id) = 0;
    // The stored form of a part of the record that no run changes but a load may bring (a script's lines),
    // told as its bytes for a check value of them: the bytes live only for the call, and none is the record's.
    virtual void form(std::string_view name, std::span<const std::uint8_t> bytes) = 0;

  protected:
    ~FieldSink() = default;
};

// Describes the fields of a const record in the form given: the fields that form stores, with the values the
// record keeps (a field kept in another type than stored, or rounded when written, is told as kept).
class FieldDescriber {
  public:
    static constexpr bool Reading = false;

    FieldDescriber(FieldSink& sink, StoredForm form) : sink_(sink), form_(form) {}

    StoredForm form() const { return form_; }
    bool saved() const { return form_.saved; }
    bool stores(std::int32_t since) const { return form_.version >= since; }

    template <class T>
    void field(std::string_view name, const T& value) {
        sink_.field(named(name), value);
    }
    template <std::size_t N>
    void field(std::string_view name, const std::array<std::uint8_t, N>& bytes) {
        sink_.field(named(name), std::span<const std::uint8_t>(bytes));
    }
    // Each element as "name[k]".
    template <class T, std::size_t N>
    void field(std::string_view name, const std::array<T, N>& values) {
        for (std::size_t k = 0; k < N; ++k) field(element(name, k), values[k]);
    }
    void reference(std::string_view name, const std::int32_t& index, const RecordId& id) {
        sink_.reference(named(name), index, id);
    }
    void form(std::string_view name, std::span<const std::uint8_t> bytes) { sink_.form(named(name), bytes); }
    void integerField(std::string_view name, const float& value) { field(name, value); }
    template <class Stored, class T, class ToKept, class ToStored>
    void converted(std::string_view name, const T& value, ToKept, ToStored) {
        field(name, value);
    }
    void unused(std::size_t) {}
    void unused(std::span<const std::uint8_t>) {}

    // "list[index]", the name of an entry of a list the record holds.
    static std::string element(std::string_view list, std::size_t index) {
        return std::string(list) + '[' + std::to_string(index) + ']';
    }

    // While it lives, the fields described are named as those of entry index of the record's list:
    // "list[index].name".
    class Entry {
      public:
        Entry(FieldDescriber& describer, std::string_view list, std::size_t index)
            : describer_(describer), outer_(describer.prefix_.size()) {
            describer_.prefix_ += element(list, index) + '.';
        }
        ~Entry() { describer_.prefix_.resize(outer_); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

      private:
        FieldDescriber& describer_;
        std::size_t outer_;
    };

  private:
    std::string_view named(std::string_view name) {
        if (prefix_.empty()) return name;
        named_ = prefix_;
        named_ += name;
        return named_;
    }

    FieldSink& sink_;
    StoredForm form_;
    std::string prefix_;  // the entries the fields described now belong to
    std::string named_;
};

}  // namespace yeb
