#pragma once
// Sceneries (upright pictures standing on the south edge of their footprint, lit at its centre) and wall
// blocks (a top in the map's ambient light and storeys of west, east and south faces lit from the grid
// corners they stand on). Sets no render state: both draw with culling on, every face wound outward.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

// Storeys of a wall block drawn (and shadowed) at most: far above any screen, and a bound on the work a block
// from a hostile file can ask.
inline constexpr std::int32_t MaxWallStoreys = 1024;

void drawSceneryAndWallBlocks(FrameContext& frame, std::int32_t map);

}  // namespace yeb
