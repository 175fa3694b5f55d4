#pragma once
// The planning grid of a map: its collision grid with the objects standing on the map right now painted
// over it, brought up to date before every path request. Any cell above 0 is blocked for the path finder.
//
// A map keeps its grid between requests: per cell it counts the objects of each kind that cover it, so that
// an object that moved is taken off its old cells and put on its new ones, and each cell it touched takes
// the value of the latest kind still covering it. Characters are many and are repainted when a writer tells
// the spatial index about them (notePlaced, which reaches the kept grid too); vehicles and the fixed objects
// are few and are compared with what was painted for them at every request. What a request leaves out (the
// mover, the skipped objects, allies) and what it clears is put back at the next one. A checked build
// (YEB_CHECKED_QUERIES) repaints the whole grid beside every request and stops the program at any difference.
#include <cstdint>

#include "game/map.h"
#include "world/spatial_index.h"
#include "world/world_context.h"

namespace yeb {

// Values painted for each kind of obstacle; only "above 0" matters to the path finder.
inline constexpr std::int32_t PathCharacter = 4;
inline constexpr std::int32_t PathVehicle = 2;
inline constexpr std::int32_t PathFixture = 1;  // doors that never open, sceneries, turrets
inline constexpr std::int32_t PathMapItem = 2;
inline constexpr std::int32_t PathBlockingRect = 255;

// Brings map's pathGrid up to date for mover (-1 none). skipCharacter, skipVehicle and skipVehicle2 (-1 none)
// are left off the grid; with passAllies and a mover, characters of teams the mover's team is friendly to are
// too.
void buildPathGrid(const WorldContext& world, std::int32_t map, std::int32_t mover, std::int32_t skipCharacter,
                   std::int32_t skipVehicle, std::int32_t skipVehicle2, bool passAllies);

// The same grid painted from nothing: the collision grid copied and every object painted over it in turn.
TileGrid paintedPathGrid(const WorldContext& world, std::int32_t map, std::int32_t mover, std::int32_t skipCharacter,
                         std::int32_t skipVehicle, std::int32_t skipVehicle2, bool passAllies);

// Sets the path cells rect covers to value And 255; a rectangle that covers no whole cell, even an empty
// one, marks the cell nearest its top-left corner. The next request puts the cells back.
void paintPathGridRect(Map& map, const Rect& rect, std::int32_t value);

// Object `index` of `kind` was placed, moved, resized, appended or retired (called by notePlaced).
void notePathGridPlaced(PathGridKeep& keep, IndexedKind kind, std::int32_t index);

}  // namespace yeb
