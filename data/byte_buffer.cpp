/*
 * Builds the buffer's error texts, copies and moves buffers, asks a supply for more bytes and
 * writes fields. Reads go through view_ and writes through bytes_, so whatever changes bytes_ must
 * set view_ from it again: after a reallocation a stale view_ would point at freed memory and make
 * borrowed() true. Writing to borrowed bytes first copies them through own().
 */
#include "data/byte_buffer.h"

#include <utility>

#include "base/error.h"
#include "base/text.h"

namespace yeb {

std::u16string ByteBuffer::scopeText() const {
    // Scopes link from the innermost outwards, so they are gathered first and then spelt in
    // reverse: "doors" with index 3 around "lock" with index -1 gives "doors[3].lock".
    std::vector<const BufferScope*> open;
    for (const BufferScope* scope = scope_.top; scope != nullptr; scope = scope->outer_) open.push_back(scope);
    std::u16string text;
    for (auto scope = open.rbegin(); scope != open.rend(); ++scope) {
        if (!text.empty()) text += u'.';
        text += (*scope)->section_;
        if ((*scope)->index_ >= 0) text += u'[' + toText(static_cast<long long>((*scope)->index_)) + u']';
    }
    return text;
}

std::u16string ByteBuffer::located(std::size_t offset, std::u16string what) const {
    std::u16string text = source_.empty() ? std::u16string() : source_ + u": ";
    text += what + u" at offset " + toText(static_cast<long long>(offset));
    if (scope_.top != nullptr) text += u" in " + scopeText();
    return text + u".";
}

ByteBuffer::ByteBuffer(std::vector<std::uint8_t> bytes, std::u16string source)
    : bytes_(std::move(bytes)), view_(bytes_), source_(std::move(source)) {}

// Copies from other.view_, as a borrowing buffer's own bytes_ are empty. The supply is not taken
// over, so the copy ends at the bytes made so far.
ByteBuffer::ByteBuffer(const ByteBuffer& other)
    : bytes_(other.view_.begin(), other.view_.end()), view_(bytes_), offset_(other.offset_), source_(other.source_) {}

ByteBuffer::ByteBuffer(ByteBuffer&& other)
    : bytes_(other.borrowed() ? std::vector<std::uint8_t>(other.view_.begin(), other.view_.end())
                              : std::move(other.bytes_)),
      view_(bytes_),
      offset_(other.offset_),
      source_(std::move(other.source_)) {
    // The storage may now belong to this buffer, so other's view must let go of it.
    other.bytes_.clear();
    other.view_ = other.bytes_;
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    // Assigning a vector from a range of itself is not allowed, so self-assignment has to be
    // skipped.
    if (this != &other) {
        bytes_.assign(other.view_.begin(), other.view_.end());
        view_ = bytes_;
        offset_ = other.offset_;
        source_ = other.source_;
        // A supply left in place would let fetch() swap the assigned bytes for its own.
        supply_ = nullptr;
    }
    return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) {
    if (this != &other) {
        if (other.borrowed()) {
            bytes_.assign(other.view_.begin(), other.view_.end());
        } else {
            bytes_ = std::move(other.bytes_);
        }
        view_ = bytes_;
        offset_ = other.offset_;
        source_ = std::move(other.source_);
        supply_ = nullptr;
        other.bytes_.clear();
        other.view_ = other.bytes_;
    }
    return *this;
}

void ByteBuffer::own() {
    if (borrowed()) {
        bytes_.assign(view_.begin(), view_.end());
        view_ = bytes_;
    }
}

// Hands out the whole array, including what lies before the offset, and leaves the buffer empty at
// offset 0.
std::vector<std::uint8_t> ByteBuffer::takeBytes() {
    own();
    offset_ = 0;
    std::vector<std::uint8_t> taken = std::exchange(bytes_, {});
    view_ = bytes_;
    return taken;
}

void ByteBuffer::reserve(std::size_t bytes) {
    own();
    // Capacity counts from the start of the array: 50 bytes at offset 100 need 150.
    bytes_.reserve(offset_ + bytes);
    view_ = bytes_;
}

bool ByteBuffer::fetch(std::size_t bytes) {
    // With a supply of 100 bytes and the offset at 90, 11 bytes are refused and 10 ask for
    // made(100). The check also keeps the sum below from overflowing.
    if (supply_ == nullptr || bytes > remainingAtMost()) return false;
    try {
        view_ = supply_->made(offset_ + bytes);
    } catch (const Error& e) {
        // Keeps the supply's error number and adds the source, offset and open scopes to its text.
        failAt(e.number(), e.description(), offset_);
    }
    return true;
}

void ByteBuffer::failAt(int number, std::u16string what, std::size_t at) const {
    raise(number, located(at, std::move(what)));
}

void ByteBuffer::failPastEnd(std::size_t wanted) const {
    raise(err::InputPastEnd,
          located(offset_, u"Input past end of file: " + toText(static_cast<long long>(wanted)) + u" bytes wanted, " +
                               toText(static_cast<long long>(remainingAtMost())) + u" left,"));
}

void ByteBuffer::failBadCount(const char16_t* what, std::int64_t count) const {
    // The count has just been read, so it began four bytes back: offset 20 now means 16 is
    // reported.
    const std::size_t countOffset = offset_ - sizeof(std::int32_t);
    raise(err::InputPastEnd,
          located(countOffset, std::u16string(what) + u" " + toText(count) + u" does not fit the " +
                                   toText(static_cast<long long>(remainingAtMost())) + u" bytes left,"));
}

std::u16string ByteBuffer::readString() {
    std::u16string text;
    readString(text);
    return text;
}

std::vector<std::uint8_t> ByteBuffer::readBlob() {
    std::vector<std::uint8_t> blob;
    readBlob(blob);
    return blob;
}

void ByteBuffer::readBytes(std::span<std::uint8_t> destination) {
    if (destination.empty()) return;
    if (!holds(destination.size())) failPastEnd(destination.size());
    // view_ is looked up only after holds(), which may have replaced it.
    std::memcpy(destination.data(), view_.data() + offset_, destination.size());
    offset_ += destination.size();
}

void ByteBuffer::appendString(std::u16string_view text) {
    // The length counts bytes, not characters: "abc" is stored as 6.
    appendInt32(static_cast<std::int32_t>(text.size() * 2));
    appendBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * 2));
}

void ByteBuffer::appendBlob(std::span<const std::uint8_t> bytes) {
    appendInt32(static_cast<std::int32_t>(bytes.size()));
    appendBytes(bytes);
}

void ByteBuffer::appendBytes(std::span<const std::uint8_t> bytes) {
    // Checked here, not through own(): a save appends millions of fields, none of them to borrowed bytes.
    if (borrowed()) [[unlikely]]
        own();
    if (offset_ == bytes_.size()) {
        // At the end, the common case: the array grows geometrically and is not filled before the copy.
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        offset_ = bytes_.size();
        view_ = bytes_;
        return;
    }
    if (bytes.empty()) return;
    // Writing before the end overwrites and grows only by what is lacking: 4 bytes at offset 8 of
    // 10 make the size 12.
    if (bytes_.size() - offset_ < bytes.size()) bytes_.resize(offset_ + bytes.size());
    std::memcpy(bytes_.data() + offset_, bytes.data(), bytes.size());
    offset_ += bytes.size();
    view_ = bytes_;
}

}  // namespace yeb
