#pragma once
// The counted list of a saved game: the list's upper bound (-1 when empty), then its entries. Every list of
// the save is read through here, so that one hostile count is met by one guard: no entry is read once the
// save has no byte left, whatever the count claims, and each entry is read in a scope that names the
// section and the entry's index for the error.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "data/byte_buffer.h"
#include "data/stored_list.h"

namespace yeb {

// Appends each entry to list: read(record, index) fills the new record from buffer.
template <class Record, class Read>
void readSavedList(ByteBuffer& buffer, std::vector<Record>& list, std::u16string_view section, Read read) {
    std::int32_t upper = 0;
    {
        const BufferScope scope(buffer, section);
        upper = buffer.readInt32();
    }
    reserveStoredEntries(list, std::int64_t{upper} + 1, buffer.remainingAtMost());
    for (std::int32_t index = 0; index <= upper; ++index) {
        const BufferScope scope(buffer, section, index);
        if (!buffer.holds(1)) buffer.failAt(err::InputPastEnd, u"Entry past the end of the save", buffer.offset());
        // The records are built in room reserved for them and cold (new, or last held by an earlier game):
        // the room of the record a few places ahead is fetched for writing while this one is read.
        constexpr std::size_t Ahead = 4;
        if (list.size() + Ahead < list.capacity()) {
            const auto* next = reinterpret_cast<const char*>(list.data() + list.size() + Ahead);
            for (std::size_t at = 0; at < sizeof(Record); at += 64) __builtin_prefetch(next + at, 1);
        }
        list.emplace_back();
        read(list.back(), index);
    }
}

}  // namespace yeb
