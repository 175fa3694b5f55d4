#pragma once
// The character stage of a simulated map: every character that stands on the map, in index order, goes
// through its step in progress, its AI and command step when the step is done, then its physics, timers and
// zones, before the next one starts.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// Runs the stage over the characters the map holds when it starts; characters appended meanwhile wait for
// the next frame. While one character's update runs up to its landing, the map's characters are held: a
// script then raised cannot append to them or load a map.
void updateMapCharacters(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs,
                         std::int32_t frameTicks);

// Moves the character along the step in progress at its walk speed, ending exactly at the step's end; a
// blocked step waits where it is. Returns whether the character moved.
bool advanceCharacterStep(const WorldContext& world, std::int32_t map, std::int32_t character,
                          std::int32_t frameElapsedMs, std::int32_t frameTicks);

}  // namespace yeb
