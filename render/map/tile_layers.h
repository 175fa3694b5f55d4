#pragma once
// Tile layers 1 and 2: each tile of the view window becomes, by its shape, one or two quads at their real
// height, each moved south by the pixels it is raised, so that at the default tilt every quad covers its own
// cell's square on screen while the depth buffer sees its height. Layer 1 before layer 2, slot by slot, column
// by column; the depth bias of each tile's shape decides what shows. Ends with depth bias 16 for the map items.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

void drawTileLayers(FrameContext& frame, std::int32_t map);

}  // namespace yeb
