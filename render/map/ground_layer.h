#pragma once
// The ground: tile layer 0 drawn flat at height 0, one quad per cell lit from the light grid's corners, tile
// set by tile set; then the edge pieces that tiles with an edge sheet spill over the corners of neighbours of
// another slot, animated on a 1600 ms cycle and drawn with depth bias 1 so they win over the tiles below.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

void drawGround(FrameContext& frame, std::int32_t map);
void drawGroundEdges(FrameContext& frame, std::int32_t map);

}  // namespace yeb
