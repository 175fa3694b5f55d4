// The check value a zlib stream ends with, computed here rather than inside inflate: the library's own loop
// is byte by byte and costs more than the inflation it guards on the long, repetitive streams of a saved
// game. The value is exactly the library's, for every length and every start value.
#pragma once

#include <cstdint>
#include <span>

namespace yeb {

// The Adler-32 sum of bytes, continuing from start (1 for a fresh sum).
std::uint32_t adler32Of(std::span<const std::uint8_t> bytes, std::uint32_t start = 1);

}  // namespace yeb
