#pragma once
// Record identifiers: the 16 bytes with which data records refer to each other in files.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace yeb {

struct RecordId {
    std::array<std::uint8_t, 16> bytes{};

    // Two words rather than sixteen bytes: every reference of a loaded record asks this.
    bool isZero() const {
        std::uint64_t words[2];
        std::memcpy(words, bytes.data(), sizeof(words));
        return (words[0] | words[1]) == 0;
    }
    // Two words as well: the byte-wise default calls the library once per reference resolved.
    friend bool operator==(const RecordId& a, const RecordId& b) {
        std::uint64_t x[2];
        std::uint64_t y[2];
        std::memcpy(x, a.bytes.data(), sizeof(x));
        std::memcpy(y, b.bytes.data(), sizeof(y));
        return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
    }
};

// Reference indices beside a stored identifier.
inline constexpr std::int32_t NoRecord = -1;
inline constexpr std::int32_t UnresolvedRecord = -2;

// What resolving a reference makes of its index when no record of the table carries id: a non-zero id stays
// unresolved (-2); an all-zero id turns -2 into -1 (no target) and leaves an index of 0 or more alone.
std::int32_t unmatchedReferenceIndex(std::int32_t index, const RecordId& id);

// The index of the first record of table (records with an `id`) whose id is byte-equal to id; -1 when none.
template <class Table>
std::int32_t findById(const Table& table, const RecordId& id) {
    std::int32_t position = 0;
    for (const auto& record : table) {
        if (record.id == id) return position;
        ++position;
    }
    return NoRecord;
}

// Resolves the reference (index, id) against table, whose records start with their `id`: only an index of
// -2 or of 0 or more is examined; the first record with a byte-equal id gives the index.
template <class Table>
void resolveReference(std::int32_t& index, const RecordId& id, const Table& table) {
    if (index < 0 && index != UnresolvedRecord) return;
    const std::int32_t found = findById(table, id);
    index = found >= 0 ? found : unmatchedReferenceIndex(index, id);
}

}  // namespace yeb
