#pragma once
// Using an item: its used event runs, its sound plays, and a usable item applied to a character changes
// that character's statistics once. Inventories are the caller's business.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// character, vehicle, turret and relatedItem are -1 when there is none; with character -1 only the event
// and the sound happen.
void useItem(const WorldContext& world, std::int32_t itemType, std::int32_t map, std::int32_t character,
             std::int32_t vehicle, std::int32_t turret, std::int32_t relatedItem);

}  // namespace yeb
