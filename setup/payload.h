#pragma once
// The payload appended to the stub: the mark "Yeb" at the start of a 4096-byte block, then three entries of a
// signed 32-bit little-endian length and that many bytes (installer, resource container, settings text).
#include <array>
#include <cstddef>
#include <cstdint>

#include "setup/own_file.h"

namespace yeb::setup {

inline constexpr std::size_t BlockSize = 4096;
inline constexpr std::size_t PayloadEntryCount = 3;

// Where one entry's bytes lie in the stub's file.
struct PayloadEntry {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

enum class PayloadStatus {
    Found,
    NoMark,     // no complete block begins with the mark
    Truncated,  // an entry's length runs past the end of the file, or the file could not be read
};

struct SetupPayload {
    PayloadStatus status = PayloadStatus::NoMark;
    std::array<PayloadEntry, PayloadEntryCount> entries{};
};

// Finds the first complete block that begins with the mark and checks that all three entries lie inside
// the file, so that nothing is written from a payload that cannot be copied whole.
SetupPayload findPayload(const OwnFile& file);

}  // namespace yeb::setup
