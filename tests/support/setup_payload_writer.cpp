/*
 * Builds setup files for tests: a payload of three marker bytes and length-prefixed entries,
 * appended to an image padded to whole blocks, with repeatable filler bytes for content.
 */
#include "support/setup_payload_writer.h"

namespace yeb::test {

namespace {

constexpr std::size_t BlockSize = 4096;

}  // namespace

SetupEntryBytes setupEntry(const Bytes& bytes) {
    return {static_cast<std::int32_t>(bytes.size()), bytes};
}

Bytes setupPayload(const std::vector<SetupEntryBytes>& entries) {
    Bytes out{'Y', 'e', 'b'};
    for (const SetupEntryBytes& entry : entries) {
        // The declared length goes out as given, low byte first, and isn't compared with the bytes
        // that follow, so an entry can state a wrong one.
        const auto length = static_cast<std::uint32_t>(entry.declaredLength);
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(length >> shift));
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return out;
}

Bytes stubFile(Bytes image, const Bytes& payload) {
    // Rounds up to whole blocks: 5000 bytes become 8192, while 4096 stay as they are.
    image.resize((image.size() + BlockSize - 1) / BlockSize * BlockSize, 0);
    image.insert(image.end(), payload.begin(), payload.end());
    return image;
}

Bytes patternBytes(std::size_t count, unsigned seed) {
    Bytes out(count);
    std::uint32_t state = seed * 2654435761u + 1;
    for (unsigned char& byte : out) {
        // The unsigned arithmetic wraps, so a seed gives the same bytes on each run.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return out;
}

}  // namespace yeb::test
