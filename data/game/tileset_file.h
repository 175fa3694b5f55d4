#pragma once
// Tile sets: one 256 x 256 sheet of 8 x 8 tiles, a description of each tile and the tile animations. Each of
// the three tile layers (ground, middle, top) draws from the tile sets of its own kind.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/byte_buffer.h"
#include "data/game/type_common.h"
#include "data/record_id.h"

namespace yeb {

inline constexpr int TilesetKindCount = 3;
inline constexpr int TilesPerTileset = 64;

struct TileEntry {
    std::u16string name;
    std::uint8_t shape = 0;       // drawing form, 0 flat
    std::uint8_t collision = 0;   // a value v stops anything below height 16 * v
    std::uint8_t wallHeight = 0;  // height class
    float sinkDivisor = 0.0f;     // 0: the tile does not sink; else each level lowers corners by 48 / value
    TextureRef texture;
    ImageBytes image;  // this tile's own picture, empty when it has none
};

struct TileAnimation {
    std::vector<std::uint8_t> frames;  // tile numbers shown one after the other
    std::int32_t frameMs = 0;
};

struct Tileset {
    RecordId id;
    std::u16string name;
    TextureRef texture;  // magenta is transparent
    ImageBytes image;
    std::vector<TileAnimation> animations;
    std::array<TileEntry, TilesPerTileset> tiles;
    std::uint8_t flags = 0;  // bit 0: the animations play
};

// One tile-set file (entry "<index>.yt<kind>"); errors name the entry.
Tileset readTilesetFile(std::vector<std::uint8_t> file, std::u16string name);
Tileset readTilesetFile(ByteBuffer& file);
// The same into a fresh tile set, in place: a tile set holds 64 tiles, which a move into a table would move
// one by one. After an error the tile set holds part of the file.
void readTilesetFile(std::vector<std::uint8_t> file, std::u16string name, Tileset& tileset);
void readTilesetFile(ByteBuffer& file, Tileset& tileset);

}  // namespace yeb
