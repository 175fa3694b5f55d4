#pragma once
// A character's footing: the collision box around its position, the ground height under it, and whether one
// step in a PathDirection is free.
#include <bit>
#include <cstdint>

#include "base/geometry.h"
#include "world/collision_queries.h"
#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t PartySlot = -1;  // the Maps slot of the party's characters
inline constexpr std::int32_t BoxChanged = 1;  // bit of characterFlags: the collision box was recomputed
// The ground height where no sample lies on the map: just above the lowest float.
inline constexpr float NoFloor = std::bit_cast<float>(0xFF7FFFFDu);

// The 24 x 24 box of a character standing at (x, y): 12 left and right of it, 8 above and 16 below, from the
// position floored to whole pixels (error 6 when it has none).
Rect characterBox(float x, float y);

// Probes of a walker look this far above the height they are made for, so that an obstacle lower than this does
// not stop a step; the player's step then lifts the character by as much onto it.
inline constexpr float StepUp = 4.0f;
// A walker stopped by something that ends within this many pixels of its side slides round that end; so does one
// standing over the end of a thing that goes on past its other side, such as a wall's post (cornerSlide).
inline constexpr std::int32_t CornerSlide = 8;

// What stops a walker (character, passed over) whose box moves from `from` to `to` at height z. A walker whose box
// already meets something is stopped only by what lies in the part of `to` that `from` does not cover: it may
// step out of what it stands in (a door closed on it, a place a script or the world put it), never deeper. A
// walker stands in a vehicle whose outline holds its box whole too, though no edge of the outline crosses the
// box. A walker at least half inside solids (its middle in one) may also step along its way out (wayOut), as far
// as the way goes.
QueryHit findStepCollision(const WorldContext& world, std::int32_t map, std::int32_t character, const Rect& from,
                           const Rect& to, float z);

// What stops the step of distance pixels in PathDirection direction (diagonals move the full distance on both
// axes; 8 and above or negative: no move), as findStepCollision at height 0; its door is the door in the way.
// rect gets the box at the end of the step. With useLeash, a box wholly outside the character's startArea is
// refused (a hit naming nothing) before the world is asked.
QueryHit testCharacterStep(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t direction,
                           float distance, Rect& rect, bool useLeash);

// Where a walker at its position, stopped in the straight PathDirection direction (0, 2, 4 or 6), slides round
// what stops it: the sideways shift in whole pixels (negative toward the left or the top) after which the step of
// distance at height z is free and which its own step can take. Up to CornerSlide toward the nearer side; 0 when
// both sides are as near (a narrow obstacle met in its middle). Farther, up to the box's width and CornerSlide,
// toward the one side that frees the walker there, when the other stays blocked for four cells more past that
// (a wall): off a wall's post the walker stands wholly over; 0 before a thing it could pass either way sooner.
// 0 when there is none.
std::int32_t cornerSlide(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t direction,
                         float distance, float z);

// A walker inside solids looks this many pixels along each axis for the nearest place that is free.
inline constexpr std::int32_t WayOutReach = 128;

// A shift in whole pixels along one axis; both 0 for none.
struct StepShift {
    std::int32_t x = 0;
    std::int32_t y = 0;
    explicit operator bool() const { return x != 0 || y != 0; }
};

// Where a walker (character) whose box meets solids at height z (a post, scenery, a wall, a vehicle's outline
// holding it whole; other characters move on and are none) steps out: the shortest shift along x or y, up to
// WayOutReach, after which its box meets nothing and stands on open ground (west, north, east, then south among
// shifts as long). A way into a small closed region (a shut room, a yard behind a shut gate: its cell joined to
// fewer than SealedGoalBudget others on the collision grid, doors' leaves shut) is taken only when no side leads
// onto more ground, and then the one onto the most. None when its box meets nothing or no such place lies within
// reach.
StepShift wayOut(const WorldContext& world, std::int32_t map, std::int32_t character, const Rect& box, float z);

// Puts the character on the centre of its cell (the box's floor and rectangles follow), unless its step could
// not go there: a character is never put into a solid.
void centreOnCell(const WorldContext& world, std::int32_t map, std::int32_t character);

// Sets the character's floorHeight from the highest of four samples just inside its box, and its
// collisionBox and reservedBox (a step in progress is forgotten). Map -1 (the party slot) stands on 0 and
// keeps its flags; a map outside the maps is passed over. Only cells of the map are sampled.
void updateCharacterFloor(Maps& maps, std::int32_t map, std::int32_t character);
// The same for a character standing on map m, which has cells (the map loader's form).
void updateCharacterFloor(Character& c, const Map& m);

}  // namespace yeb
