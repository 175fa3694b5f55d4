#pragma once
// Vehicles (seen from above: a tinted body, an untinted overlay and an extension that steers or spins at a
// pivot, lifted 10 pixels and fading as they sink) and turrets (one flat turning picture, or an upright base
// with a turning flat top). Sets no render state. The spin of spinning extensions is the one thing the
// drawing keeps: it advances in each frame that draws the vehicle and is stored back into the vehicle.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

void drawVehicles(FrameContext& frame, std::int32_t map);
void drawTurrets(FrameContext& frame, std::int32_t map);

}  // namespace yeb
