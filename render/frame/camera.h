#pragma once
// The camera of each drawn map. Interface maps are drawn in screen pixels. World maps look at the map pixel
// at the screen centre from the south, tilted by cameraAngle: orthographic, with a vertical extent of the
// screen height over the square root of 2 whatever the tilt, or in perspective with the free camera. At the
// default tilt of a quarter turn over two a map pixel on the floor is one screen pixel.
#include <cstdint>

#include "game/view.h"
#include "platform/graphics_types.h"
#include "render/frame/frame_context.h"

namespace yeb {

Matrix orthographicProjection(const View& view);
// Field of view pi/4 vertically at the view's own aspect: vertical scale cot(pi/8), horizontal cot(pi/8) H/W.
Matrix perspectiveProjection(const View& view);

// Sets the vertex format, the transforms and the map's fog (when it has fog).
void setMapCamera(FrameContext& frame, std::int32_t map);

}  // namespace yeb
