#pragma once
// The planning grid of a map: its collision grid with the objects standing on the map right now painted
// over it, rebuilt before every path request. Any cell above 0 is blocked for the path finder.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// Values painted for each kind of obstacle; only "above 0" matters to the path finder.
inline constexpr std::int32_t PathCharacter = 4;
inline constexpr std::int32_t PathVehicle = 2;
inline constexpr std::int32_t PathFixture = 1;  // doors that never open, sceneries, turrets
inline constexpr std::int32_t PathMapItem = 2;
inline constexpr std::int32_t PathBlockingRect = 255;

// Rebuilds map's pathGrid for mover (-1 none). skipCharacter, skipVehicle and skipVehicle2 (-1 none) are left
// off the grid; with passAllies and a mover, characters of teams the mover's team is friendly to are too.
void buildPathGrid(const WorldContext& world, std::int32_t map, std::int32_t mover, std::int32_t skipCharacter,
                   std::int32_t skipVehicle, std::int32_t skipVehicle2, bool passAllies);

// Sets the path cells rect covers to value And 255; a rectangle that covers no whole cell, even an empty
// one, marks the cell nearest its top-left corner.
void paintPathGridRect(Map& map, const Rect& rect, std::int32_t value);

}  // namespace yeb
