#pragma once
// One description of a stored record for reading, writing and describing. A record's sync routine is a
// template over the mode: it visits the record's fields in stored order, each under its name, asking
// stores(version) for the fields that came or went with a version, and runs over a FieldReader (fills the
// record from the buffer), a FieldWriter (appends the fields of a const record) or a FieldDescriber (tells a
// FieldSink each field's name and the value the const record keeps, as the game state's digest prints it).
// A field added to the routine is thus read, written and described in one change. What one routine cannot
// say stays hand-written beside it: the upgrade of an old version (a fix-up after the pass) and a field whose
// type changed between versions (a branch on stores()). A describer is told only values the record holds,
// never a value made for the stored form, so that whoever it tells may keep the field's address. Each number
// says what it is where the routine names it (data/quantities.h), and the reader checks it against that as it
// reads it: a saved game holding a number no frame could work with is refused where it is read, naming the
// field; a file an author made (a map file, the game information, a data file) has a finite number beyond its
// kind held at the kind's bound and noted, and only NaN and the infinities refused. A number added to a routine
// without saying what it is does not compile, and the byte buffer's reads of numbers are the field reader's
// alone: a reader that is no such routine (a data file's) reads its numbers through a field reader too.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/error.h"
#include "base/geometry.h"
#include "data/byte_buffer.h"
#include "data/numeric.h"
#include "data/quantities.h"
#include "data/stored_variant.h"

namespace yeb {

// The numbers of a file an author made that its reader held at their kind's bound: how many, and the first as
// "village.ymp: range 2147483647 is out of range, held at 1073741824, at offset 1234 in turrets[0].".
struct HeldNumbers {
    std::int32_t count = 0;
    std::u16string first;
};
// The one line of the error log that tells of the numbers held (none when count is 0).
std::u16string heldNumbersNotice(const HeldNumbers& held);

// The form a record is stored in: the version of its file, and whether it is the saved-game form (the
// run-time state follows the stored fields, scripts keep their running flag).
struct StoredForm {
    std::int32_t version = 0;
    bool saved = false;
    // Where the reader of a file an author made (a map file, the game information, a data file) notes each
    // finite number beyond its kind, which it holds at the kind's bound: an author's "no limit" plays. None: such
    // a number is refused, as in a saved game, which is ours.
    HeldNumbers* held = nullptr;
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
    void field(const char*, RecordId& value) { value = buffer_.readIdentifier(); }
    void field(const char*, std::u16string& value) { buffer_.readString(value); }
    void field(const char*, Variant& value) { readVariant(buffer_, value); }
    template <std::size_t N>
    void field(const char*, std::array<std::uint8_t, N>& bytes) {
        buffer_.readBytes(bytes);
    }
    // A number, with what it is (data/quantities.h), checked as it is read: error 6 naming the field where the
    // file holds it for a number out of its range, unless the form notes held numbers and the number is finite:
    // it is then held at its kind's bound. A heading wound past the angle's range becomes its remainder of a
    // turn.
    void field(const char* name, std::int16_t& value, StoredNumber is) {
        const std::size_t at = buffer_.offset();
        value = buffer_.readInt16();
        check(name, value, is, at);
    }
    void field(const char* name, std::int32_t& value, StoredNumber is) {
        const std::size_t at = buffer_.offset();
        value = buffer_.readInt32();
        check(name, value, is, at);
    }
    void field(const char* name, float& value, StoredNumber is) {
        const std::size_t at = buffer_.offset();
        value = buffer_.readFloat32();
        keep(name, value, is, at);
    }
    void field(const char* name, Currency& value, StoredNumber is) {
        const std::size_t at = buffer_.offset();
        value = buffer_.readCurrency();
        // Its whole units: sales and bounties fill a purse to its last cent, past the largest whole sum.
        const double whole = static_cast<double>(value.scaled / Currency::Scale);
        if (!is.holds(whole)) {
            value.scaled = static_cast<std::int64_t>(held(buffer_, form_, name, whole, is, at)) * Currency::Scale;
        }
    }
    void field(const char* name, Rect& rect, StoredNumber is) {
        for (std::int32_t* edge : {&rect.left, &rect.top, &rect.right, &rect.bottom}) field(name, *edge, is);
    }
    template <class T, std::size_t N>
    void field(const char* name, std::array<T, N>& values, StoredNumber is) {
        for (T& value : values) field(name, value, is);
    }
    // The same, returned: for a number a reader only looks at (a version, a count) before it keeps anything.
    template <class T>
    T number(const char* name, StoredNumber is) {
        T value{};
        field(name, value, is);
        return value;
    }
    // An array of numbers (upper bound, then the values), copied in one piece and then checked. Whole numbers are
    // first checked all together, with no branch per value; only an array holding one out of range is gone
    // through again, one by one, for the first to be named or held.
    template <class T>
    void values(const char* name, std::vector<T>& values, StoredNumber is) {
        const std::size_t at = buffer_.offset() + 4;
        buffer_.readValues(values);
        if constexpr (std::is_integral_v<T>) {
            bool within = true;
            for (const T value : values) within &= is.holds(value);
            if (within) return;
        }
        for (std::size_t k = 0; k < values.size(); ++k) taken(name, values[k], is, at + k * sizeof(T));
    }
    // A number a reader took itself from the bytes of a run (ByteBuffer::readRun or unread), stored at offset
    // at: checked as field checks the number it reads.
    void taken(const char* name, std::int16_t& value, StoredNumber is, std::size_t at) { check(name, value, is, at); }
    void taken(const char* name, std::int32_t& value, StoredNumber is, std::size_t at) { check(name, value, is, at); }
    void taken(const char* name, float& value, StoredNumber is, std::size_t at) { keep(name, value, is, at); }
    // A number that does not say what it is reads nothing: every stored number is checked.
    void field(const char*, std::int16_t&) = delete;
    void field(const char*, std::int32_t&) = delete;
    void field(const char*, float&) = delete;
    void field(const char*, Currency&) = delete;
    void field(const char*, Rect&) = delete;
    template <class T, std::size_t N>
    void field(const char*, std::array<T, N>&) = delete;
    // A 32-bit integer that an older version stored where a float is kept now.
    void integerField(const char* name, float& value, StoredNumber is) {
        const std::size_t at = buffer_.offset();
        value = static_cast<float>(buffer_.readInt32());
        keep(name, value, is, at);
    }
    // A field stored as Stored and kept in another type: toKept(stored) gives the value kept, toStored the
    // value written. What is kept is made of a stored byte or word: nothing to check.
    template <class Stored, class T, class ToKept, class ToStored>
    void converted(const char*, T& value, ToKept toKept, ToStored) {
        Stored stored{};
        if constexpr (std::is_same_v<Stored, std::uint8_t>) {
            stored = buffer_.readByte();
        } else {
            static_assert(std::is_same_v<Stored, std::int32_t>);
            stored = buffer_.readInt32();
        }
        value = toKept(stored);
    }
    // Bytes a version stored for nothing.
    void unused(std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i) buffer_.readByte();
    }
    // Bytes stored for nothing that the writer fills with the given ones.
    void unused(std::span<const std::uint8_t> bytes) { buffer_.readRun(bytes.size()); }

  private:
    // The number read from offset at. The bounds of the kinds a whole number may be out of lie within its type.
    template <class Whole>
    void check(const char* name, Whole& value, StoredNumber is, std::size_t at) const {
        if (!is.holds(value)) value = static_cast<Whole>(held(buffer_, form_, name, value, is, at));
    }
    void keep(const char* name, float& value, StoredNumber is, std::size_t at) const {
        if (is.check == StoredNumber::Check::Heading && std::isfinite(value)) {
            value = keptHeading(value);
            return;
        }
        if (is.holdsFloat(value)) return;
        value = static_cast<float>(held(buffer_, form_, name, value, is, at));
    }
    // The bound of its kind, on the side of value, for a finite value the form notes as held; error 6 otherwise.
    // Static, and handed the buffer and the form: a reader whose address reached the call could have its fields
    // changed by it, and every number read after a check would load the buffer anew.
    static double held(const ByteBuffer& buffer, StoredForm form, const char* name, double value, StoredNumber is,
                       std::size_t at);
    // Error 6 naming the field where the file holds it. A saved game's: "Saved game: maps[0].turrets[1].
    // rotationSpeed is out of range"; a map file's as its other faults are named: "woods.ymp: rotationSpeed is
    // out of range at offset 1234 in turrets[1].".
    [[noreturn]] static void refuse(const ByteBuffer& buffer, StoredForm form, const char* name, std::size_t at);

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
    // A writer stores what the record keeps, whatever the number is.
    template <class T>
    void field(const char* name, const T& value, StoredNumber) {
        field(name, value);
    }
    void integerField(const char* name, float value, StoredNumber) { integerField(name, value); }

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
    // What a number is says nothing to a describer: it tells the value the record keeps.
    template <class T>
    void field(std::string_view name, const T& value, StoredNumber) {
        field(name, value);
    }
    void integerField(std::string_view name, const float& value, StoredNumber) { field(name, value); }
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
