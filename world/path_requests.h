#pragma once
// Path requests: a character sent to a cell along a planned path (filling its command queue) or given the
// first step toward a cell, a vehicle or another character. Each rebuilds the map's path grid first. A map
// without cells has no paths: single steps give 8 and whole paths the cannot-walk error. A goal sealed off in a
// small closed region gets the search's "no path" without a search (world/path_reach.h).
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t NoStep = 8;
inline constexpr std::int32_t NoFinalFacing = 8;

// Snaps the character to its cell centre, refreshes its floor and rebuilds the path grid. stepOnly: gives the
// first PathDirection toward (goalCol, goalRow), 8 none, and leaves the queue alone. Otherwise: 0 when the
// character already stands in the goal cell; else the whole path replaces the queue, first move on top,
// with finalFacing (0 .. 7, 8 none) underneath, and the result is 8. No path: error -1 naming the character
// and both ends. finalFacing outside 0 .. 8: error 5.
std::int32_t walkCharacterTo(const WorldContext& world, std::int32_t map, std::int32_t character, bool stepOnly,
                             std::int32_t goalCol, std::int32_t goalRow, std::int32_t finalFacing, bool passAllies);

// The first step toward the vehicle (left off the grid); 8 when the character is close enough to board it
// or there is no path.
std::int32_t stepTowardVehicle(const WorldContext& world, std::int32_t map, std::int32_t character,
                               std::int32_t vehicle);

// The first step toward the target character, whose box is cleared on the grid when it is two cells or more
// away; 8 when there is no path.
std::int32_t stepTowardCharacter(const WorldContext& world, std::int32_t map, std::int32_t character,
                                 std::int32_t target);

}  // namespace yeb
