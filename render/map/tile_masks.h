#pragma once
// Preparing a loaded map's ground for drawing and wading: the edge masks its shore pieces are drawn from, the
// sinking levels of water-like cells in the collision grid (-1 on the rim of an area, one lower per ring
// inward) and the corner heights the floor under a character is sampled from.
#include <cstdint>
#include <vector>

#include "game/map.h"
#include "game/tileset_file.h"

namespace yeb {

inline constexpr std::int16_t DeepestLevel = -32768;
inline constexpr float DeepestCorner = -48.0f;

// Prepares map mapIndex, or every map from 0 up for -1; a map without a grid is left untouched. Called on
// the fresh collision grid of a load (every cell 0), before the collision classes are written over it. A
// slot byte beyond the layer's slots counts as a slot without a tile set.
void buildTileMasks(Maps& maps, std::int32_t mapIndex, const std::vector<Tileset>& groundTilesets);

}  // namespace yeb
