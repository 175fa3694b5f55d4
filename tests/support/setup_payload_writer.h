#pragma once
// Builds setup stub files: a program image padded to a whole number of 4096-byte blocks, then the payload.
#include <cstdint>
#include <vector>

namespace yeb::test {

using Bytes = std::vector<unsigned char>;

// One payload entry; `declaredLength` is what the length field says, which a hostile file may set apart
// from the bytes that follow.
struct SetupEntryBytes {
    std::int32_t declaredLength;
    Bytes bytes;
};

SetupEntryBytes setupEntry(const Bytes& bytes);

// The mark followed by the entries, each as its length and its bytes.
Bytes setupPayload(const std::vector<SetupEntryBytes>& entries);

// `image` padded with zeros to a multiple of 4096 bytes, then `payload`.
Bytes stubFile(Bytes image, const Bytes& payload);

// `count` bytes of a pattern that shows a shifted or dropped byte.
Bytes patternBytes(std::size_t count, unsigned seed);

}  // namespace yeb::test
