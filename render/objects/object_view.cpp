/*
 * Answers by plain arithmetic whether a box in map pixels reaches the screen, reads a corner of a
 * map's light grid, and hands a point to the world's light calculation. None of them keeps state
 * between calls.
 */
#include "render/objects/object_view.h"

#include <algorithm>
#include <cmath>

#include "render/objects/nearest.h"
#include "world/lighting.h"

namespace yeb {

bool boxOnScreen(const View& view, float left, float top, float right, float bottom) {
    const auto ox = static_cast<float>(view.cameraOffsetX), oy = static_cast<float>(view.cameraOffsetY);
    const Rect& screen = view.screenRect;
    // The camera offset takes map pixels to screen pixels. A box that only touches an edge counts
    // as outside.
    return left - ox < static_cast<float>(screen.right) && top - oy < static_cast<float>(screen.bottom) &&
           right - ox > static_cast<float>(screen.left) && bottom - oy > static_cast<float>(screen.top);
}

bool gridCorner(const Map& map, std::int64_t column, std::int64_t row, std::uint32_t& light) {
    const ColourGrid& grid = map.lightGrid;
    if (grid.columns <= 0 || grid.rows <= 0) return false;
    // Clamped while still 64 bits wide, so the narrowing cannot wrap: in a grid of 10 columns,
    // column 12 becomes 9 and -3 becomes 0.
    const auto i = static_cast<std::int32_t>(std::clamp<std::int64_t>(column, 0, grid.columns - 1));
    const auto j = static_cast<std::int32_t>(std::clamp<std::int64_t>(row, 0, grid.rows - 1));
    light = static_cast<std::uint32_t>(grid.at(i, j));
    return true;
}

std::uint32_t litColour(const FrameContext& frame, std::int32_t map, float x, float y, std::uint32_t colour) {
    const WorldContext world{frame.data, frame.state, frame.math, readOnlyWorld(), frame.view, noWindows()};
    const std::int32_t px = nearestInt(x), py = nearestInt(y);
    return static_cast<std::uint32_t>(computeLightColor(world, map, px, py, static_cast<std::int32_t>(colour), 255));
}

}  // namespace yeb
