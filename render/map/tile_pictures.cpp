/*
 * Turns a cell's stored bytes into what is drawn. A tile byte goes through animatedTile first and
 * its result through tileRect, both reading the low bits as a tile number and the top two as
 * mirroring. The slot byte, light and grid lookups answer out-of-range input with a null, white or
 * false.
 */
#include "render/map/tile_pictures.h"

#include <limits>

namespace yeb {

std::uint8_t animatedTile(const Tileset& tileset, std::uint8_t tile, std::int32_t tickCount) {
    const std::size_t number = tile & TileNumberBits;
    if ((tileset.flags & 1) == 0 || number >= tileset.animations.size()) return tile;
    const TileAnimation& animation = tileset.animations[number];
    if (animation.frames.empty() || animation.frameMs < 1) return tile;
    const std::int64_t cycle = static_cast<std::int64_t>(animation.frames.size()) * animation.frameMs;
    if (cycle > std::numeric_limits<std::int32_t>::max()) return tile;
    const std::int64_t clock = static_cast<std::int64_t>(tickCount & 0x7FFFFFFF);
    // Four frames of 250 ms make a cycle of 1000; at tick 2600 the remainder 600 gives frame 2.
    const auto frame = static_cast<std::size_t>(clock % cycle / animation.frameMs);
    return static_cast<std::uint8_t>((tile & MirrorBits) | animation.frames[frame]);
}

TileRect tileRect(std::uint8_t tile, int halfRow) {
    const int number = tile & TileNumberBits;
    const auto c = static_cast<float>(number % 8), r = static_cast<float>(number / 8);
    const float mu = (tile & 0x40) != 0 ? 1.0f : 0.0f, mv = (tile & 0x80) != 0 ? 1.0f : 0.0f;
    // Mirroring swaps the two edges: column 1 with bit 6 set gives u1 = 2/8 and u2 = 1/8.
    TileRect rect{(c + mu) / 8.0f, (r + mv) / 8.0f, (c + 1.0f - mu) / 8.0f, (r + 1.0f - mv) / 8.0f};
    if (halfRow >= 0) {
        // Half rows count in sixteenths: the lower half of row 1 runs from 3/16 to 4/16.
        const float top = 2.0f * r + static_cast<float>(halfRow);
        rect.v1 = (top + mv) / 16.0f;
        rect.v2 = (top + 1.0f - mv) / 16.0f;
    }
    return rect;
}

std::uint32_t cornerLight(const Map& map, std::int32_t i, std::int32_t j) {
    const ColourGrid& light = map.lightGrid;
    if (i < 0 || j < 0 || i >= light.columns || j >= light.rows) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(light.at(i, j));
}

const Tileset* slotTileset(const TileLayer& layer, std::uint8_t slot, const std::vector<Tileset>& tilesets) {
    if (slot == 0 || slot > layer.tilesetIndices.size()) return nullptr;
    // Slots count from 1, so slot 1 reads entry 0.
    const std::int32_t index = layer.tilesetIndices[slot - 1u];
    if (index < 0 || static_cast<std::size_t>(index) >= tilesets.size()) return nullptr;
    return &tilesets[static_cast<std::size_t>(index)];
}

bool onGrid(const Map& map, std::int32_t x, std::int32_t y) {
    // The upper bounds are inclusive because the grids hold gridWidth + 1 by gridHeight + 1 cells.
    return x >= 0 && y >= 0 && x <= map.gridWidth && y <= map.gridHeight;
}

}  // namespace yeb
