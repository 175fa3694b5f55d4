#pragma once
// What a character wears, one item per equipment area; area 0 holds the weapon it fires.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// Puts itemType (-1: empties the slot) into the character's equipment slot and returns what came off (-1
// none). The old item goes back to the character's own Player (put first with insertFirst), its modifiers come
// off and its unequipped event runs; then the new one is taken from that Player's inventory, its modifiers go on
// and its equipped event runs; then the hit points are settled (settleHitPoints). A character outside any party
// neither returns nor takes.
// A party member whose Player does not hold the new item raises error -1 before anything changes. One whose
// Player already carries the most a count holds of the old item keeps it worn: nothing changes, and the result
// is -1.
std::int32_t equipItem(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t slot,
                       std::int32_t itemType, bool insertFirst);

}  // namespace yeb
