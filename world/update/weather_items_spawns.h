#pragma once
// The stage of a simulated map after its shots: clouds and rain drift with the wind and wrap around the map,
// taken items count down to their return while their looks play once, and spawns keep their schedules,
// raising their events and making copies of their template character.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t SpawnFirstEvent = 0;
inline constexpr std::int32_t SpawnEachEvent = 1;
inline constexpr std::int32_t SpawnLastEvent = 2;

// Rain falls this many times its speed, in pixels per ms.
inline constexpr float RainFallFactor = 50.0f;

void updateMapWeather(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);
void updateMapItems(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

// A spawn makes at most this many copies in one frame and the rest on the frames after. Play brings fewer due in
// the longest frame the loop counts (250 ms) at the shortest interval: only a catch-up that a line or a save made
// (a `Time` pushed far on, a `Born` set back) is spread so, which would otherwise make up to two billion copies in
// one frame.
inline constexpr std::int32_t MostCopiesAFrame = 256;

// An interval below 1 ms counts as 1 ms, and then a spawn without a count makes at most one character a
// frame. Copies start with none of their scripts marked running, whatever the template was doing.
void updateMapSpawns(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

}  // namespace yeb
