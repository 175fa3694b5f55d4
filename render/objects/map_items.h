#pragma once
// Items lying on a map: a container with a look is drawn as that animated look; any other as a flat square
// of 48 pixels 4 above the floor showing its item's large picture, then an orb when it gives experience and a
// coin when it holds money, the 128-pixel pictures shrunk smoothly. Runs with the depth bias 16 the tile
// layers hand over and returns it to 0. The pictures share the device's gathered runs of draws, and a run of
// items drawing the same picture in the same place is drawn only as far as it changes the screen.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

void drawMapItems(FrameContext& frame, std::int32_t map);

}  // namespace yeb
