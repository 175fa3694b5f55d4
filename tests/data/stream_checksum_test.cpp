#include "data/stream_checksum.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace yeb {
namespace {

// The library's sum; it takes a null buffer (an empty vector's) as asking for the start value of a new sum.
std::uint32_t libraryAdler(const std::vector<std::uint8_t>& bytes, std::uint32_t start) {
    static const Bytef none = 0;
    const Bytef* data = bytes.empty() ? &none : bytes.data();
    return static_cast<std::uint32_t>(adler32(start, data, static_cast<uInt>(bytes.size())));
}

// Lengths around the 16-byte blocks and the 16 KiB chunks between reductions; all-0xFF bytes are the largest
// sums any lane can carry, so an overflow within a chunk shows there first.
TEST(StreamChecksum, MatchesTheLibraryForEveryLengthAndStart) {
    std::mt19937 random(7);
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 32, 5551, 5552, 5553, 16383, 16384, 16385, 16400, 100'000};
    const std::uint32_t starts[] = {1, 0, 0xFFF0FFF0u, 0x12345678u};
    for (const bool saturated : {false, true}) {
        for (const std::size_t length : lengths) {
            std::vector<std::uint8_t> bytes(length, 0xFF);
            if (!saturated) {
                for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
            }
            for (const std::uint32_t start : starts) {
                SCOPED_TRACE(testing::Message()
                             << "length " << length << ", start " << start << (saturated ? ", all 0xFF" : ", random"));
                EXPECT_EQ(adler32Of(bytes, start), libraryAdler(bytes, start));
            }
        }
    }
}

// A sum taken in pieces equals the sum taken at once, whatever the cut.
TEST(StreamChecksum, ContinuesFromAPartialSum) {
    std::vector<std::uint8_t> bytes(40'000);
    std::mt19937 random(11);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    const std::uint32_t whole = adler32Of(bytes);
    for (const std::size_t cut : {std::size_t{1}, std::size_t{17}, std::size_t{16384}, std::size_t{39'999}}) {
        const std::span<const std::uint8_t> all(bytes);
        EXPECT_EQ(adler32Of(all.subspan(cut), adler32Of(all.first(cut))), whole) << cut;
    }
}

}  // namespace
}  // namespace yeb
