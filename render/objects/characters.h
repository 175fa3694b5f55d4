#pragma once
// Characters, stacked from up to twelve pose pictures on one spot. The dead lie flat on the floor early in the
// frame, under everything drawn later; the living stand upright with what they wear, what they hold and, while
// they float down, a canopy. The depth buffer decides between characters; within one, the depth bias rises at
// each change of picture size and around the held item, so that pieces on one plane show in their order.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

void drawDeadCharacters(FrameContext& frame, std::int32_t map);
// Leaves the depth bias at the last character's value.
void drawCharacters(FrameContext& frame, std::int32_t map);

}  // namespace yeb
