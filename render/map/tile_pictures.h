#pragma once
// What the ground and the tile layers share about a cell's picture: its animation frame on the frame's tick
// count, the texture rectangle of a tile byte (bits 6 and 7 mirror it), the light at a tile corner and the
// cells of the view window.
#include <cstdint>

#include "game/map.h"
#include "game/tileset_file.h"

namespace yeb {

inline constexpr std::uint8_t MirrorBits = 0xC0;

// The tile byte drawn: in an animated tile set, the frame of the tile's animation that the tick count (its
// top bit cleared) falls in, keeping the cell's mirror bits. Animations that cannot run (no frames, frames
// shorter than a millisecond, a cycle beyond 32 bits) leave the tile as stored.
std::uint8_t animatedTile(const Tileset& tileset, std::uint8_t tile, std::int32_t tickCount);

struct TileRect {
    float u1, v1, u2, v2;
};
// The tile's square in its 8 x 8 sheet; halfRow 0 or 1 takes its upper or lower half, -1 the whole.
TileRect tileRect(std::uint8_t tile, int halfRow = -1);

// The light grid's colour at corner (i, j); white where the grid does not reach.
std::uint32_t cornerLight(const Map& map, std::int32_t i, std::int32_t j);

// The tile set a slot of a layer names, or none (slot 0, a slot byte beyond the slots, a missing set).
const Tileset* slotTileset(const TileLayer& layer, std::uint8_t slot, const std::vector<Tileset>& tilesets);

bool onGrid(const Map& map, std::int32_t x, std::int32_t y);

}  // namespace yeb
