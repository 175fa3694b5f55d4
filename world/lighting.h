#pragma once
// Per-corner lighting of the maps: the ambient colour plus every switched-on light that reaches a point
// within its radius and angle range, with no wall or door between them at the light's height.
#include <cstdint>

#include "base/geometry.h"
#include "game/map_records.h"

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t WholeGrid = -1;  // as each of the four bounds: the whole grid, made anew
inline constexpr std::int32_t EveryMap = -1;
inline constexpr std::int32_t WhiteColour = -1;

// Relights the corners (x1 .. x2, y1 .. y2) of map, clamped to its light grid, or with all four bounds
// WholeGrid makes the grid anew (corners 0 .. gridWidth + 1, 0 .. gridHeight + 1; a single corner for a map
// without a grid) and lights all of it. map EveryMap does so for maps 0 .. upper. Error 9 for a map that does
// not exist, and for an area of a map whose light grid was never made. Every corner gets exactly the colour
// computeLightColor gives there; a checked build (YEB_CHECKED_QUERIES) compares each one and stops the
// program at the first difference.
void buildLightGrid(const WorldContext& world, std::int32_t map, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2);

// The corners (left, top) .. (right, bottom) a light at its position and radius can reach: what to relight
// when it changes. Error 6 for a position with no 32-bit corner.
Rect relightArea(const Light& light);

// The colour (ARGB) of map pixel (x, y) of map: the light there modulating base, whose alpha is scaled by
// alpha / 255. For a map below 0 the base colour itself.
std::int32_t computeLightColor(const WorldContext& world, std::int32_t map, std::int32_t x, std::int32_t y,
                               std::int32_t base, std::int32_t alpha);

}  // namespace yeb
