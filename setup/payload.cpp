#include "setup/payload.h"

#include <cstring>

namespace yeb::setup {

namespace {

constexpr unsigned char Mark[] = {'Y', 'e', 'b'};
constexpr std::size_t LengthSize = 4;

// The offset right after the mark, or 0 when no complete block begins with it. A block that ends exactly at
// the end of the file counts as complete; the short block at the end does not.
std::uint64_t afterMark(const OwnFile& file) {
    unsigned char start[sizeof Mark];
    for (std::uint64_t block = 0; file.size() - block >= BlockSize; block += BlockSize) {
        if (!file.readAt(block, start, sizeof start)) return 0;
        if (std::memcmp(start, Mark, sizeof Mark) == 0) return block + sizeof Mark;
    }
    return 0;
}

}  // namespace

SetupPayload findPayload(const OwnFile& file) {
    SetupPayload payload;
    std::uint64_t position = afterMark(file);
    if (position == 0) return payload;
    payload.status = PayloadStatus::Truncated;
    for (PayloadEntry& entry : payload.entries) {
        unsigned char bytes[LengthSize];
        if (file.size() - position < LengthSize || !file.readAt(position, bytes, LengthSize)) return payload;
        position += LengthSize;
        const std::int32_t length = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
        // A length of zero or less stands for an empty file.
        entry = {position, length > 0 ? static_cast<std::uint64_t>(length) : 0};
        if (file.size() - position < entry.length) return payload;
        position += entry.length;
    }
    payload.status = PayloadStatus::Found;
    return payload;
}

}  // namespace yeb::setup
