#pragma once
// The character the player at this machine controls, as the map stages look for it, and the camera that follows
// a character wherever it goes.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// The index of the local player's controlled character when that player's party stands on map; -1 when the
// party is elsewhere, controls no one, or its member names no character of the map.
std::int32_t localCharacterOn(const WorldContext& world, std::int32_t map);

// For a character that has just moved, by a step or by a script that put it elsewhere: a camera that follows it
// (the character a script chose, or else the local player's controlled one) is placed on it again, so the next
// frame is drawn around where it is now. Anything else leaves the camera alone.
void updateCameraFor(const WorldContext& world, std::int32_t map, std::int32_t character);

}  // namespace yeb
