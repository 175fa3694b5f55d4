#pragma once
// The part of a map or interface file behind its version: the grid size, the three tile layers, the
// interface flags, the ambient colour, the music, the weather, the fog and the map's script.
#include <cstdint>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/map.h"

namespace yeb {

// Reads the header into the map from the buffer's offset on and moves the offset past it. An interface map
// (size -1 x -1) has no layers and keeps its grids and layers as they were. References are resolved at once;
// old plain indices outside their table are read as none and noted in the context; files before version
// 100340 get their old tiles moved to the tile sets that replaced them. The saved form reads the alarm byte
// that follows in a saved game. What the renderer prepares from the header (tile edge masks,
// corner heights, weather particles) is left to the map loader, which orders it after this call.
void readMapHeader(ByteBuffer& buffer, StoredForm form, Map& map, const MapContext& context);

// Moves the cells of a layer that show oldTile of the source tile set (first of pair) to newTile of the target
// (second), keeping their mirror bits, giving the target a slot when the layer has none for it. Nothing
// changes when either tile set is missing from the layer's kind, the layer has no slot for the source, or a
// slot for the target is needed and all 255 are taken.
void migrateLegacyTiles(Map& map, int layer, std::uint8_t oldTile, std::uint8_t newTile, const RecordId (&pair)[2],
                        const GameData& data);

}  // namespace yeb
