#include "data/game/tileset_file.h"

#include <cstring>

#include "data/game/data_file.h"

namespace yeb {

namespace {

// From this version each tile entry carries its own picture; older files list the pictures at the end.
constexpr std::int32_t TilePicturesInEntries = 100356;

void readTileEntry(ByteBuffer& buffer, std::int32_t version, TileEntry& tile) {
    buffer.readString(tile.name);
    constexpr std::size_t FixedBytes = 3 + 4;
    if (buffer.remaining() >= FixedBytes) {
        // The fixed fields checked at once; a file that ends among them is read field by field below, so
        // that its error names the field it lacks.
        const std::span<const std::uint8_t> run = buffer.readRun(FixedBytes);
        tile.shape = run[0];
        tile.collision = run[1];
        tile.wallHeight = run[2];
        std::memcpy(&tile.sinkDivisor, run.data() + 3, sizeof(float));
    } else {
        tile.shape = buffer.readByte();
        tile.collision = buffer.readByte();
        tile.wallHeight = buffer.readByte();
        tile.sinkDivisor = buffer.readFloat32();
    }
    if (version >= TilePicturesInEntries) readBlobInto(buffer, tile.image);
}

TileAnimation readAnimation(ByteBuffer& buffer) {
    TileAnimation animation;
    animation.frameMs = buffer.readInt32();
    animation.frames.resize(static_cast<std::size_t>(buffer.readUpperBound(1) + 1));
    buffer.readBytes(animation.frames);
    return animation;
}

// Entries of {picture, tile number, 5 bytes not kept}; a later entry for a tile replaces an earlier one.
void readLegacyTilePictures(ByteBuffer& buffer, Tileset& tileset) {
    constexpr std::size_t EntryBytes = 4 + 1 + 4 + 1;
    const std::int32_t upper = buffer.readUpperBound(EntryBytes);
    for (std::int32_t i = 0; i <= upper; ++i) {
        ImageBytes picture = buffer.readBlob();
        const std::uint8_t tile = buffer.readByte();
        if (tile >= TilesPerTileset) failIndex(buffer, u"Tile number", tile);
        buffer.readInt32();
        buffer.readByte();
        if (!picture.empty()) tileset.tiles[tile].image = std::move(picture);
    }
}

}  // namespace

Tileset readTilesetFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readTilesetFile(buffer);
}

Tileset readTilesetFile(ByteBuffer& file) {
    Tileset tileset;
    readTilesetFile(file, tileset);
    return tileset;
}

void readTilesetFile(std::vector<std::uint8_t> file, std::u16string name, Tileset& tileset) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readTilesetFile(buffer, tileset);
}

void readTilesetFile(ByteBuffer& file, Tileset& tileset) {
    DataFile data = openDataFile(file);
    ByteBuffer& buffer = data.buffer;
    tileset.id = buffer.readIdentifier();
    readBlobInto(buffer, tileset.image);
    buffer.readString(tileset.name);
    tileset.flags = buffer.readByte();
    for (TileEntry& tile : tileset.tiles) readTileEntry(buffer, data.version, tile);
    tileset.animations = buffer.readArray<TileAnimation>(8, readAnimation);
    if (data.version < TilePicturesInEntries) readLegacyTilePictures(buffer, tileset);
}

}  // namespace yeb
