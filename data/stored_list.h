#pragma once
// The counted lists of the map and saved-game files: room for their entries, and the one reader of their
// entries. One hostile count is met by one guard: no entry is read once the file has no byte left, whatever
// the count claims, and each entry is read in a scope that names the section and the entry's index for the
// error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"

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

// The entries first .. upper of a list as its file names them: the section in errors, and the error's text
// when the file ends before an entry. The index runs in 64 bits, so that no count a file holds can wrap it.
struct StoredEntries {
    std::u16string_view section;
    std::int64_t first = 0;
    std::int64_t upper = -1;
    std::u16string_view pastEnd;
};

// Appends the entries to list: read(record, index) fills the record just appended from buffer.
template <class Record, class Read>
void readStoredEntries(ByteBuffer& buffer, std::vector<Record>& list, const StoredEntries& entries, Read read) {
    reserveStoredEntries(list, entries.upper - entries.first + 1, buffer.remainingAtMost());
    for (std::int64_t index = entries.first; index <= entries.upper; ++index) {
        const BufferScope scope(buffer, entries.section, index);
        if (!buffer.holds(1)) buffer.failAt(err::InputPastEnd, std::u16string(entries.pastEnd), buffer.offset());
        // The records are built in room reserved for them and cold (new, or last held by an earlier game):
        // the room of the record a few places ahead is fetched for writing while this one is read.
        constexpr std::size_t Ahead = 4;
        if (list.size() + Ahead < list.capacity()) {
            const auto* next = reinterpret_cast<const char*>(list.data() + list.size() + Ahead);
            for (std::size_t at = 0; at < sizeof(Record); at += 64) __builtin_prefetch(next + at, 1);
        }
        list.emplace_back();
        read(list.back(), static_cast<std::int32_t>(index));
    }
}

// A list stored as its upper bound (-1 when empty; any bound below holds none), then its entries from 0.
template <class Record, class Read>
void readCountedList(ByteBuffer& buffer, std::vector<Record>& list, std::u16string_view section,
                     std::u16string_view pastEnd, Read read) {
    std::int32_t upper = 0;
    {
        const BufferScope scope(buffer, section);
        upper = FieldReader(buffer, {}).number<std::int32_t>("upper", AnyValue);
    }
    readStoredEntries(buffer, list, {.section = section, .upper = upper, .pastEnd = pastEnd}, read);
}

}  // namespace yeb
