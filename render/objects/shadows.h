#pragma once
// Shadows: flat pictures at height 0 in translucent shadow colours, under characters, doors, dynamic objects,
// map items, vehicles, sceneries, wall blocks and the tiles of layer 1. The stencil lets each floor pixel darken once a
// frame, so overlapping shadows keep the colour of the first one drawn; depth is tested, not written, and a
// depth bias of 2 lifts them over their floor. Does nothing on interface maps or with shadows switched off.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

void drawShadows(FrameContext& frame, std::int32_t map);

}  // namespace yeb
