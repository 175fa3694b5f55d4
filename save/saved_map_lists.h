#pragma once
// The object lists of one map slot in a saved game, in the order of the map's lists (game/map_lists.h): each an
// int32 upper bound and its entries in the saved form of the current version.
#include <cstdint>

#include "data/byte_buffer.h"
#include "game/map.h"

namespace yeb {

// listContext is for the entries other than characters; characterContext for the characters (it names no
// map for the party's slot, whose characters stand on none).
struct SlotContexts {
    const MapContext& list;
    const MapContext& characters;
};

void writeMapLists(ByteBuffer& buffer, const Map& map, const SlotContexts& contexts);

// Reads the lists of a save of the given version into map, whose lists are empty. A list grows entry by
// entry, so a hostile upper bound costs no more memory than the entries the buffer really holds; every
// error names the list and the entry.
void readMapLists(ByteBuffer& buffer, std::int32_t version, Map& map, const SlotContexts& contexts);

// The least a map slot of a save of the given version takes: its name's length and an upper bound per list.
std::int64_t smallestSavedSlot(std::int32_t version);

}  // namespace yeb
