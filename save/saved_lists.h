#pragma once
// The counted list of a saved game: the list's upper bound (-1 when empty), then its entries, read by the
// file readers' one list reader (data/stored_list.h). Every list of the save is read through here.
#include <string_view>
#include <vector>

#include "data/byte_buffer.h"
#include "data/stored_list.h"

namespace yeb {

// Appends each entry to list: read(record, index) fills the new record from buffer.
template <class Record, class Read>
void readSavedList(ByteBuffer& buffer, std::vector<Record>& list, std::u16string_view section, Read read) {
    readCountedList(buffer, list, section, u"Entry past the end of the save", read);
}

}  // namespace yeb
