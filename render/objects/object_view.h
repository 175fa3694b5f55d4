#pragma once
// What every object layer asks before and while it draws an object: whether a box of map pixels reaches the
// visible screen, and the colour the map's lights give a point.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

// The box (map pixels) overlaps the screen rectangle under the camera; every comparison strict.
bool boxOnScreen(const View& view, float left, float top, float right, float bottom);

// The light-grid corner (column, row) of map, clamped to the grid, into light; false when the map has no grid.
// Objects near or past the map's edge (or on an interface map's single corner) take the nearest corner.
bool gridCorner(const Map& map, std::int64_t column, std::int64_t row, std::uint32_t& light);

// colour lit by the lights of map at the nearest whole pixel to (x, y), its alpha kept.
std::uint32_t litColour(const FrameContext& frame, std::int32_t map, float x, float y, std::uint32_t colour);

}  // namespace yeb
