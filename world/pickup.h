#pragma once
// A party character reaches a map item or searches a container: it gets the items, the money and the
// experience, the item starts its respawn countdown, and the player is told in words.
#include <cstdint>
#include <string>
#include <string_view>

#include "world/world_context.h"

namespace yeb {

// Hands out everything the map item carries to the character (items) and to its Player (money and
// experience; the local player for a character outside any party), then reports it: a container in the
// found-item or nothing-else window, a plain item as a line of the message log.
void pickUpMapItem(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t mapItem);

// "a " or "an " for an item name, read as an abbreviation when it starts with an upper-case letter that
// no lower-case letter follows.
std::u16string_view articleFor(std::u16string_view name);

}  // namespace yeb
