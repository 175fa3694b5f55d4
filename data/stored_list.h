#pragma once
// Room for the entries of a counted list read from a file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace yeb {

// A list reserves room for its entries once, so that no record is moved while the list grows. The room is
// bounded by the bytes left: a record takes no more memory than this many times its stored form (the scripts
// that characters and doors store keep that form large), so an honest count is reserved whole, while a
// hostile count reserves at most this many times the bytes that remain and the list grows entry by entry past
// that.
inline constexpr std::size_t StoredEntryGrowth = 8;

// Reserves room for count more entries of list, with bytesLeft bytes of the file still to read.
template <class Record>
void reserveStoredEntries(std::vector<Record>& list, std::int64_t count, std::size_t bytesLeft) {
    if (count <= 0) return;
    const std::size_t room = bytesLeft * StoredEntryGrowth / sizeof(Record);
    list.reserve(list.size() + std::min(static_cast<std::size_t>(count), room));
}

}  // namespace yeb
