#pragma once
// Tile sets: one 256 x 256 sheet of 8 x 8 tiles, a description of each tile and the tile animations. Each of
// the three tile layers (ground, middle, top) draws from the tile sets of its own kind.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/record_id.h"
#include "game/type_common.h"

namespace yeb {

inline constexpr int TilesetKindCount = 3;
inline constexpr int TilesPerTileset = 64;

struct TileEntry {
    std::u16string name;
    std::uint8_t shape = 0;       // drawing form, 0 flat
    std::uint8_t collision = 0;   // a value v stops anything below height 16 * v
    std::uint8_t wallHeight = 0;  // height class
    float sinkDivisor = 0.0f;     // 0: the tile does not sink; else each level lowers corners by 48 / value
};

// A tile's own picture, the edge pieces drawn over its neighbours. Few tiles have one, so they are kept
// apart from the 64 tiles, which a load fills and a release walks.
struct TilePicture {
    TextureRef texture;
    ImageBytes image;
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

    // Every member sets itself. Written out, so that a fresh tile set in a table is not first zero-filled
    // whole, then set member by member.
    Tileset() {}

    // The own picture of tile (0 to 63); null when it has none.
    const TilePicture* pictureOf(std::size_t tile) const {
        if (((pictured_ >> tile) & 1) == 0) return nullptr;
        return &pictures_[below(tile)];
    }
    // The same, made empty when the tile has none.
    TilePicture& pictureFor(std::size_t tile) {
        const std::size_t at = below(tile);
        if (((pictured_ >> tile) & 1) == 0) {
            pictured_ |= std::uint64_t{1} << tile;
            pictures_.emplace(pictures_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return pictures_[at];
    }
    // The own pictures, in order of tile number.
    std::span<TilePicture> ownPictures() { return pictures_; }

  private:
    std::size_t below(std::size_t tile) const {
        return static_cast<std::size_t>(std::popcount(pictured_ & ((std::uint64_t{1} << tile) - 1)));
    }
    std::vector<TilePicture> pictures_;
    std::uint64_t pictured_ = 0;  // bit t: tile t has an own picture
};

// One tile-set file (entry "<index>.yt<kind>"); errors name the entry. The file's numbers are read as
// game/data_file.h says.
Tileset readTilesetFile(std::vector<std::uint8_t> file, std::u16string name);
// The same into a fresh tile set, in place: a tile set holds 64 tiles, which a move into a table would move
// one by one. After an error the tile set holds part of the file.
void readTilesetFile(std::vector<std::uint8_t> file, std::u16string name, Tileset& tileset);
void readTilesetFile(ByteBuffer& file, Tileset& tileset, HeldNumbers* held);

}  // namespace yeb
