#pragma once
// Shots in flight and the effects they leave (explosions are projectiles of kind 99), each drawn through its
// look at its age, unlit, with depth bias 16 and both sides seen.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

void drawProjectiles(FrameContext& frame, std::int32_t map);

}  // namespace yeb
