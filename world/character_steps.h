#pragma once
// A character's footing: the collision box around its position, the ground height under it, and whether one
// step in a PathDirection is free.
#include <bit>
#include <cstdint>

#include "base/geometry.h"
#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t PartySlot = -1;  // the Maps slot of the party's characters
inline constexpr std::int32_t BoxChanged = 1;  // bit of characterFlags: the collision box was recomputed
// The ground height where no sample lies on the map: just above the lowest float.
inline constexpr float NoFloor = std::bit_cast<float>(0xFF7FFFFDu);

// The 24 x 24 box of a character standing at (x, y): 12 left and right of it, 8 above and 16 below, from the
// position floored to whole pixels (error 6 when it has none).
Rect characterBox(float x, float y);

// True when the step of distance pixels in PathDirection direction (diagonals move the full distance on both
// axes; 8 and above or negative: no move) is blocked. rect gets the box at the end of the step and door the
// door in the way (-1 none). With useLeash, a box wholly outside the character's startArea is refused
// before the world is asked.
bool testCharacterStep(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t direction,
                       float distance, Rect& rect, std::int32_t& door, bool useLeash);

// Sets the character's floorHeight from the highest of four samples just inside its box, and its
// collisionBox and reservedBox (a step in progress is forgotten). Map -1 (the party slot) stands on 0 and
// keeps its flags; a map outside the maps is passed over. Only cells of the map are sampled.
void updateCharacterFloor(Maps& maps, std::int32_t map, std::int32_t character);
// The same for a character standing on map m, which has cells (the map loader's form).
void updateCharacterFloor(Character& c, const Map& m);

}  // namespace yeb
