#pragma once
// The byte buffer every file format is read from and written to: a byte array with a running offset on which
// fields are read or appended one after the other, in the order of the format. All values are little-endian.
//
// Shapes: byte, int16 (also the 16-bit Boolean), int32, float32, currency (int64 = amount x 10000),
// identifier (16 raw bytes), string (int32 byte length, then that many bytes of UTF-16LE; 0 = empty),
// blob (int32 length, then the bytes), array (int32 upper bound, -1 = empty, then upper + 1 elements).
//
// Buffers come from files and may be truncated or hostile: a read past the end, a negative length and an
// upper bound whose elements cannot fit in the bytes left raise error 62 naming the buffer's source and the
// offset, before anything is allocated. A reader of lists opens a BufferScope for each entry, so that the
// error also names the entry ("doors[3]"); a scope costs two pointer writes and is only spelt out when an
// error is raised.
//
// A number (int16, int32, float32, currency) is read only through a FieldReader (data/byte_buffer_sync.h),
// which says what the number is and checks it as it reads it: the buffer's reads of numbers are private to it,
// so that no file reader can take a number that no frame could work with.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/variant.h"
#include "data/record_id.h"

namespace yeb {

static_assert(std::endian::native == std::endian::little, "fields are copied as they lie in memory");

class BufferScope;

// Stored text of length bytes into text, reusing its storage; an odd last byte is no part of it. Names and
// words are mostly short: up to 16 bytes they are copied by two overlapping moves in place of a call. The
// string grows with a fill of spaces that the copy overwrites: a fill of zeros would be made into a call of
// the library's memset, which costs more than the copy of a short name.
inline void copyStoredText(std::u16string& text, const std::uint8_t* bytes, std::size_t length) {
    const std::size_t size = length & ~std::size_t{1};
    text.resize(size / 2, u' ');
    auto* to = reinterpret_cast<std::uint8_t*>(text.data());
    if (size > 16) {
        std::memcpy(to, bytes, size);
    } else if (size >= 8) {
        std::memcpy(to, bytes, 8);
        std::memcpy(to + size - 8, bytes + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, bytes, 4);
        std::memcpy(to + size - 4, bytes + size - 4, 4);
    } else if (size == 2) {
        std::memcpy(to, bytes, 2);
    }
}

// For readers that walk the unread bytes themselves (ByteBuffer::unread): the string at `at`, of bytes that
// end at end, into text; returns the byte after it. Returns nullptr when its length field or its bytes do not
// lie whole before end: the reader then reads it again through the buffer, which raises the error it names.
inline const std::uint8_t* readStringAt(const std::uint8_t* at, const std::uint8_t* end, std::u16string& text) {
    if (end - at < 4) return nullptr;
    std::int32_t length;
    std::memcpy(&length, at, sizeof(length));
    at += 4;
    if (length < 0 || length > end - at) return nullptr;
    copyStoredText(text, at, static_cast<std::size_t>(length));
    return at + length;
}

// Bytes made while they are read, such as a stream inflated only as far as its records are read: a buffer over
// them asks for more when a read finds too few.
class ByteSupply {
  public:
    // How many bytes the supply holds in all, made or not.
    virtual std::size_t size() const = 0;
    // The bytes made so far, the first bytes of them at least (bytes is at most size()); they keep their place
    // as more are made. Raises an error that says why when the supply cannot make them.
    virtual std::span<const std::uint8_t> made(std::size_t bytes) = 0;

  protected:
    ~ByteSupply() = default;
};

class ByteBuffer {
  public:
    ByteBuffer() = default;
    // A buffer over bytes, offset 0. source names the buffer in error messages (a file or entry name).
    explicit ByteBuffer(std::vector<std::uint8_t> bytes, std::u16string source = {});
    // A buffer's copy, and a buffer moved from one over bytes it does not own, hold their own copy of the
    // bytes: only the buffer readBorrowed makes ever reads bytes it does not own.
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer& operator=(ByteBuffer&& other);

    // Calls read(buffer) with a buffer over bytes it does not own, offset 0, and returns by value what read
    // returns: the bytes are copied only where read takes them. The buffer lives for the call alone, so it
    // never outlives the bytes.
    template <class Read>
    static auto readBorrowed(std::span<const std::uint8_t> bytes, std::u16string source, Read&& read) {
        ByteBuffer buffer(Borrowed{}, bytes, std::move(source));
        return read(buffer);
    }

    // Calls read(buffer) with a buffer over the bytes of supply, offset 0, that asks supply for more whenever a
    // read goes past the bytes made; an error of the supply is raised as the buffer's own, naming the offset and
    // the open scopes. Like readBorrowed's, the buffer lives for the call alone.
    template <class Read>
    static auto readSupplied(ByteSupply& supply, std::u16string source, Read&& read) {
        ByteBuffer buffer(Borrowed{}, supply.made(0), std::move(source));
        buffer.supply_ = &supply;
        return read(buffer);
    }

    // The bytes of a buffer that owns them (one readBorrowed made holds none here).
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> takeBytes();
    const std::u16string& source() const { return source_; }
    std::size_t size() const { return view_.size(); }
    std::size_t offset() const { return offset_; }
    // The bytes at hand behind the offset; over a supply, those it has made so far.
    std::size_t remaining() const { return view_.size() - offset_; }
    // The most bytes that may still be read: remaining(), and over a supply the bytes it has still to make.
    std::size_t remainingAtMost() const { return supply_ != nullptr ? supply_->size() - offset_ : remaining(); }
    // Whether bytes more bytes can be read; a supply makes them first when they are not at hand.
    bool holds(std::size_t bytes) { return remaining() >= bytes || fetch(bytes); }

    // Reads. A number is read only through a FieldReader (data/byte_buffer_sync.h), which says what it is and
    // checks it: the reads of numbers below are its alone.
    std::uint8_t readByte() { return readRaw<std::uint8_t>(); }
    RecordId readIdentifier() { return readRaw<RecordId>(); }
    // An odd byte length keeps its last byte unread as text but still consumed.
    std::u16string readString();
    std::vector<std::uint8_t> readBlob();
    // The same into text or blob, reusing the storage they hold: a reader that fills the same records again
    // allocates nothing for what fits.
    void readString(std::u16string& text) {
        const std::size_t length = readLength();
        copyStoredText(text, view_.data() + offset_, length);
        offset_ += length;
    }
    void readBlob(std::vector<std::uint8_t>& blob) {
        const std::size_t length = readLength();
        const std::uint8_t* begin = view_.data() + offset_;
        blob.assign(begin, begin + length);
        offset_ += length;
    }
    void readBytes(std::span<std::uint8_t> destination);
    // The next bytes bytes, checked once, for a run of fixed fields read from them; the view lasts until the
    // buffer changes.
    std::span<const std::uint8_t> readRun(std::size_t bytes) {
        if (!holds(bytes)) failPastEnd(bytes);
        const std::span<const std::uint8_t> run(view_.data() + offset_, bytes);
        offset_ += bytes;
        return run;
    }
    // Whether the next bytes are those of expected; they are read only when they are.
    bool readIfNext(std::span<const std::uint8_t> expected) {
        if (!holds(expected.size()) ||
            (!expected.empty() && std::memcmp(view_.data() + offset_, expected.data(), expected.size()) != 0)) {
            return false;
        }
        offset_ += expected.size();
        return true;
    }
    // The bytes not read yet, for a reader that walks a run of fields of varying size itself and then moves
    // the offset past what it took with readRun; the view lasts until the buffer changes. Over a supply it
    // holds only the bytes made: a field that does not lie whole in it is read through the buffer.
    std::span<const std::uint8_t> unread() const { return view_.subspan(offset_); }
    // An array's upper bound: -1 or more, and its upper + 1 elements of at least minElementBytes each must
    // fit in what is left.
    std::int32_t readUpperBound(std::size_t minElementBytes) {
        const std::int32_t upper = readInt32();
        // Every element takes at least one byte, so no bound can ask for more elements than bytes are left.
        const std::uint64_t elementBytes = minElementBytes == 0 ? 1 : minElementBytes;
        if (upper < -1 || !holds(static_cast<std::uint64_t>(static_cast<std::int64_t>(upper) + 1) * elementBytes)) {
            failBadCount(u"Upper bound", upper);
        }
        return upper;
    }
    // Raises error number with what, naming the buffer's source, the given offset and the open scopes.
    [[noreturn]] void failAt(int number, std::u16string what, std::size_t at) const;
    // The open scopes, outermost first ("characters[2].inventory[0]"); empty when none is open.
    std::u16string scopeText() const;
    // The text failAt raises: what, naming the buffer's source, the given offset and the open scopes.
    std::u16string located(std::size_t offset, std::u16string what) const;

    // An array read element by element: readElement(buffer) -> T.
    template <class T, class ReadElement>
    std::vector<T> readArray(std::size_t minElementBytes, ReadElement readElement) {
        const std::int32_t upper = readUpperBound(minElementBytes);
        std::vector<T> elements;
        elements.reserve(static_cast<std::size_t>(upper + 1));
        for (std::int32_t i = 0; i <= upper; ++i) elements.push_back(readElement(*this));
        return elements;
    }
    // The same into elements, each filled in place by readElement(buffer, element), so that the elements and
    // what they hold keep their storage; after an error they hold part of the array.
    template <class T, class ReadElement>
    void readArrayInto(std::vector<T>& elements, std::size_t minElementBytes, ReadElement readElement) {
        const std::int32_t upper = readUpperBound(minElementBytes);
        elements.resize(static_cast<std::size_t>(upper + 1));
        for (T& element : elements) readElement(*this, element);
    }

    // Appends: each writes at the offset, growing the array as needed, and moves the offset behind it.
    void appendByte(std::uint8_t value) { appendRaw(value); }
    void appendInt16(std::int16_t value) { appendRaw(value); }
    void appendInt32(std::int32_t value) { appendRaw(value); }
    void appendFloat32(float value) { appendRaw(value); }
    void appendCurrency(Currency value) { appendRaw(value.scaled); }
    void appendIdentifier(const RecordId& id) { appendBytes(id.bytes); }
    void appendString(std::u16string_view text);  // an empty text as the int32 0
    void appendBlob(std::span<const std::uint8_t> bytes);
    void appendBytes(std::span<const std::uint8_t> bytes);
    // Room for bytes more bytes behind the offset without growing again.
    void reserve(std::size_t bytes);
    // An array's upper bound, then appendElement(buffer, element) for each element.
    template <class T, class AppendElement>
    void appendArray(std::span<const T> elements, AppendElement appendElement) {
        appendInt32(static_cast<std::int32_t>(elements.size()) - 1);
        for (const T& element : elements) appendElement(*this, element);
    }

  private:
    std::int16_t readInt16() { return readRaw<std::int16_t>(); }
    std::int32_t readInt32() { return readRaw<std::int32_t>(); }
    float readFloat32() { return readRaw<float>(); }
    Currency readCurrency() { return Currency{readRaw<std::int64_t>()}; }
    // An array of plain numbers (int16, int32, float32...) into values, which keeps its storage: the values
    // lie in the file as in memory, so the bound's check covers them all and they are copied in one piece.
    template <class T>
    void readValues(std::vector<T>& values) {
        static_assert(std::is_arithmetic_v<T>, "only numbers lie in the file as in memory");
        const auto count = static_cast<std::size_t>(readUpperBound(sizeof(T)) + 1);
        values.resize(count);
        if (count > 0) std::memcpy(values.data(), view_.data() + offset_, count * sizeof(T));
        offset_ += count * sizeof(T);
    }

    struct Borrowed {
        explicit Borrowed() = default;
    };
    ByteBuffer(Borrowed, std::span<const std::uint8_t> bytes, std::u16string source)
        : view_(bytes), source_(std::move(source)) {}
    bool borrowed() const { return view_.data() != bytes_.data(); }
    // Makes a buffer over borrowed bytes hold its own copy, before it writes.
    void own();

    template <class T>
    T readRaw() {
        if (!holds(sizeof(T))) failPastEnd(sizeof(T));
        T value;
        std::memcpy(&value, view_.data() + offset_, sizeof(T));
        offset_ += sizeof(T);
        return value;
    }
    template <class T>
    void appendRaw(const T& value) {
        appendBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)));
    }
    // A string's or blob's length: 0 or more, and no more than the bytes left.
    std::size_t readLength() {
        const std::int32_t length = readInt32();
        if (length < 0 || !holds(static_cast<std::size_t>(length))) failBadCount(u"Length", length);
        return static_cast<std::size_t>(length);
    }
    // Asks the supply to make bytes more bytes behind the offset: false without a supply, or when it holds
    // fewer; the supply's error when it cannot make them.
    bool fetch(std::size_t bytes);
    [[noreturn]] void failPastEnd(std::size_t wanted) const;
    // Names the offset of the count just read.
    [[noreturn]] void failBadCount(const char16_t* what, std::int64_t count) const;

    std::vector<std::uint8_t> bytes_;
    // The bytes read: bytes_ itself, or the bytes of the readBorrowed call that made this buffer.
    std::span<const std::uint8_t> view_;
    std::size_t offset_ = 0;
    std::u16string source_;
    // The supply of a buffer readSupplied made, which makes view_ longer; none for every other buffer.
    ByteSupply* supply_ = nullptr;
    // The innermost open scope. Scopes belong to the buffer object they were opened on: a copy starts with
    // none, and an assignment keeps the target's.
    struct ScopeLink {
        const BufferScope* top = nullptr;
        ScopeLink() = default;
        ScopeLink(const ScopeLink&) {}
        ScopeLink& operator=(const ScopeLink&) { return *this; }
    } scope_;

    friend class BufferScope;
    friend class FieldReader;
};

// Names the part of the buffer being read while it lives: a section, and the entry index within it (-1 for
// a section that is not a list). Scopes nest; each must end before the one it was opened in.
class BufferScope {
  public:
    BufferScope(ByteBuffer& buffer, std::u16string_view section, std::int64_t index = -1)
        : buffer_(buffer), outer_(buffer.scope_.top), section_(section), index_(index) {
        buffer.scope_.top = this;
    }
    ~BufferScope() { buffer_.scope_.top = outer_; }
    BufferScope(const BufferScope&) = delete;
    BufferScope& operator=(const BufferScope&) = delete;

  private:
    ByteBuffer& buffer_;
    const BufferScope* outer_;
    std::u16string_view section_;
    std::int64_t index_;

    friend class ByteBuffer;
};

}  // namespace yeb
