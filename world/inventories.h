#pragma once
// The two kinds of inventory: one per Player, shared by its party, and a character's own, which counts while
// it belongs to no party and is what it drops when it dies.
#include <cstdint>
#include <vector>

#include "world/world_context.h"

namespace yeb {

// A gain or loss (delta, signed) of an item for a character: its Player's inventory when it has one, else its
// own, where a missing entry is added with drop chance 100 and nothing is ever removed.
void giveItem(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t itemType,
              std::int32_t delta);

// The inventory that counts for a character: its Player's when it has one, else its own.
const std::vector<InventoryEntry>& inventoryOf(const WorldContext& world, std::int32_t map, std::int32_t character);

// Changes the count of an item in a Player's inventory. A new item (delta above 0) is appended, or put
// first with insertFirst; an entry left at 0 or below is removed. A count is held within the largest a count
// holds, either way (data/held_sums.h). Returns 0 when nothing was taken or added, the change made to the
// count when the entry stays (less than delta when the count met its bound, 0 when it stood there already),
// delta plus the new count when it went.
std::int32_t changeInventoryCount(const WorldContext& world, std::int32_t player, std::int32_t itemType,
                                  std::int32_t delta, bool insertFirst);

}  // namespace yeb
