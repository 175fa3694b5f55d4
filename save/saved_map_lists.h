#pragma once
// The fourteen object lists of one map slot in a saved game, in their stored order: each an int32 upper
// bound and its entries in the saved form of the current version.
#include <cstdint>

#include "data/byte_buffer.h"
#include "game/map.h"

namespace yeb {

// Saves from this version on hold each map's fields.
inline constexpr std::int32_t SavedFieldsFrom = 100433;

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

}  // namespace yeb
