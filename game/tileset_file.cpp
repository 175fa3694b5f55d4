#include "game/tileset_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "data/byte_buffer.h"
#include "game/data_file.h"

namespace yeb {

namespace {

// From this version each tile entry carries its own picture; older files list the pictures at the end.
constexpr std::int32_t TilePicturesInEntries = 100356;
constexpr std::ptrdiff_t FixedBytes = 3 + 4;  // shape, collision, wall height and the sink divisor after a name

// A tile's own picture; an empty one leaves the tile without.
void readTilePicture(ByteBuffer& buffer, Tileset& tileset, std::size_t tile) {
    ImageBytes picture = buffer.readBlob();
    if (!picture.empty()) tileset.pictureFor(tile).image = std::move(picture);
}

// A tile field by field, so that a file ending among its fields names the field it lacks.
void readTileEntryByFields(ByteBuffer& buffer, std::int32_t version, Tileset& tileset, std::size_t t) {
    TileEntry& tile = tileset.tiles[t];
    buffer.readString(tile.name);
    tile.shape = buffer.readByte();
    tile.collision = buffer.readByte();
    tile.wallHeight = buffer.readByte();
    tile.sinkDivisor = buffer.readFloat32();
    if (version >= TilePicturesInEntries) readTilePicture(buffer, tileset, t);
}

// A tile set holds 64 tiles, mostly a short name, the fixed fields and no picture of their own: those are
// taken from the unread bytes in one walk, checked once. A tile that does not lie whole in them is read
// again field by field (its name comes out the same), and a picture is read through the buffer.
void readTileEntry(ByteBuffer& buffer, std::int32_t version, Tileset& tileset, std::size_t t) {
    TileEntry& tile = tileset.tiles[t];
    const std::span<const std::uint8_t> unread = buffer.unread();
    const std::uint8_t* const end = unread.data() + unread.size();
    const std::uint8_t* at = readStringAt(unread.data(), end, tile.name);
    if (at == nullptr || end - at < FixedBytes) {
        readTileEntryByFields(buffer, version, tileset, t);
        return;
    }
    tile.shape = at[0];
    tile.collision = at[1];
    tile.wallHeight = at[2];
    std::memcpy(&tile.sinkDivisor, at + 3, sizeof(float));
    at += FixedBytes;
    // An empty picture leaves the tile without one, so its length alone is taken.
    bool pictureRead = version < TilePicturesInEntries;
    if (!pictureRead && end - at >= 4) {
        std::int32_t length;
        std::memcpy(&length, at, sizeof(length));
        if (length == 0) {
            at += 4;
            pictureRead = true;
        }
    }
    buffer.readRun(static_cast<std::size_t>(at - unread.data()));
    if (!pictureRead) readTilePicture(buffer, tileset, t);
}

// The tiles from first on that lie whole in the unread bytes with no picture of their own, in one walk that
// moves the offset once; returns the first tile it did not take (TilesPerTileset when it took them all).
std::size_t walkPlainTiles(ByteBuffer& buffer, std::int32_t version, Tileset& tileset, std::size_t first) {
    const bool picturesInEntries = version >= TilePicturesInEntries;
    const std::ptrdiff_t afterName = FixedBytes + (picturesInEntries ? 4 : 0);
    const std::span<const std::uint8_t> unread = buffer.unread();
    const std::uint8_t* const end = unread.data() + unread.size();
    const std::uint8_t* at = unread.data();
    std::size_t t = first;
    for (; t < TilesPerTileset; ++t) {
        if (end - at < 4) break;
        std::int32_t length;
        std::memcpy(&length, at, sizeof(length));
        if (length < 0 || length > end - at - 4 - afterName) break;
        const std::uint8_t* const fixed = at + 4 + length;
        if (picturesInEntries) {
            std::int32_t pictureLength;
            std::memcpy(&pictureLength, fixed + FixedBytes, sizeof(pictureLength));
            if (pictureLength != 0) break;
        }
        TileEntry& tile = tileset.tiles[t];
        copyStoredText(tile.name, at + 4, static_cast<std::size_t>(length));
        tile.shape = fixed[0];
        tile.collision = fixed[1];
        tile.wallHeight = fixed[2];
        std::memcpy(&tile.sinkDivisor, fixed + 3, sizeof(float));
        at = fixed + afterName;
    }
    buffer.readRun(static_cast<std::size_t>(at - unread.data()));
    return t;
}

// Tiles with a picture, and one that does not lie whole in the bytes left, are read one by one.
void readTileEntries(ByteBuffer& buffer, std::int32_t version, Tileset& tileset) {
    std::size_t t = 0;
    while (t < TilesPerTileset) {
        t = walkPlainTiles(buffer, version, tileset, t);
        if (t < TilesPerTileset) readTileEntry(buffer, version, tileset, t++);
    }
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
        if (!picture.empty()) tileset.pictureFor(tile).image = std::move(picture);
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
    readTileEntries(buffer, data.version, tileset);
    tileset.animations = buffer.readArray<TileAnimation>(8, readAnimation);
    if (data.version < TilePicturesInEntries) readLegacyTilePictures(buffer, tileset);
}

}  // namespace yeb
