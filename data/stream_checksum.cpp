#include "data/stream_checksum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstddef>

namespace yeb {

namespace {

constexpr std::uint32_t Modulus = 65521;
// Bytes summed between reductions. The vector sums per lane stay far inside 32 bits for 1024 blocks of 16
// (the running sum of sums, the largest, below 1024 * 1024 / 2 * 2040); the scalar sums inside 64 bits.
constexpr std::size_t BlockBytes = 16;
constexpr std::size_t ChunkBlocks = 1024;

#if defined(__SSE2__)
std::uint32_t lanesTotal(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
}
#endif

}  // namespace

std::uint32_t adler32Of(std::span<const std::uint8_t> bytes, std::uint32_t start) {
    std::uint64_t a = start & 0xFFFF;
    std::uint64_t b = start >> 16;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
#if defined(__SSE2__)
    // Over a block of 16 bytes x0..x15, a grows by their sum and b by 16 times a before the block plus the
    // bytes weighted 16 down to 1; the a before each block is summed per lane and weighted once a chunk.
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (left >= BlockBytes) {
        const std::size_t blocks = std::min(left / BlockBytes, ChunkBlocks);
        __m128i sums = zero;        // the bytes
        __m128i sumsBefore = zero;  // the bytes before each block, summed over the blocks
        __m128i weighted = zero;    // each block's bytes weighted 16 down to 1
        for (std::size_t k = 0; k < blocks; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k * BlockBytes));
            sumsBefore = _mm_add_epi32(sumsBefore, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(x, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(x, zero), firstWeights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(x, zero), lastWeights));
        }
        b += BlockBytes * blocks * a + BlockBytes * std::uint64_t{lanesTotal(sumsBefore)} + lanesTotal(weighted);
        a += lanesTotal(sums);
        a %= Modulus;
        b %= Modulus;
        p += blocks * BlockBytes;
        left -= blocks * BlockBytes;
    }
#endif
    while (left > 0) {
        const std::size_t n = std::min(left, BlockBytes * ChunkBlocks);
        for (std::size_t i = 0; i < n; ++i) {
            a += p[i];
            b += a;
        }
        a %= Modulus;
        b %= Modulus;
        p += n;
        left -= n;
    }
    return static_cast<std::uint32_t>(b << 16 | a);
}

}  // namespace yeb
