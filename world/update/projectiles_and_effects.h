#pragma once
// The shots stage of a simulated map. Placed charges wait until someone comes near, their owner sets them off
// or their fuse burns down; effects play their look's animation and end or hold its last picture; moving shots
// sweep this frame's path, strike what lies in it, stop at obstacles, move, fall and bounce, and use up their
// range. An entry that ends becomes its explosion in the same place of the list, or leaves the list.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// The kind of an entry that only plays its look (an explosion, a script's effect); kind 4 is a placed charge,
// every other kind a moving shot.
inline constexpr std::uint8_t EffectProjectileKind = 99;

// When an entry strikes (its triggerMode); for a placed charge the same byte says what sets it off.
inline constexpr std::uint8_t StrikesAlways = 0;
inline constexpr std::uint8_t StrikesInFlight = 1;
inline constexpr std::uint8_t StrikesAsEffect = 2;
inline constexpr std::uint8_t ProximityCharge = 0;
inline constexpr std::uint8_t RemoteCharge = 1;
inline constexpr std::uint8_t FuseCharge = 2;

// What a shot does on meeting something (its passMode); any other value stops like StopsAtFirstHit.
inline constexpr std::uint8_t StopsAtFirstHit = 0;
inline constexpr std::uint8_t TurnsBack = 1;
inline constexpr std::uint8_t FliesThroughCharacters = 2;
inline constexpr std::uint8_t PassesThroughAll = 3;

// How a charge went off (its hitState).
inline constexpr std::uint8_t SetOffNearby = 1;  // by proximity or its fuse
inline constexpr std::uint8_t SetOffByOwner = 2;

// Walks the map's projectiles downward from the last one there when the stage began: entries that the strikes'
// scripts append are first handled next frame, and a removal only moves entries already handled.
// Characters gone from the map by a move (nonExistent) set off no charge; a look that names no picture type
// gives a shot no size and an effect no animation, so such an effect is over at once.
void updateMapProjectiles(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

}  // namespace yeb
