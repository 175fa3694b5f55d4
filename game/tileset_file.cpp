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

// What a tile's sink divisor is: a size that lowers its corners, any but a positive one meaning none.
constexpr StoredNumber SinkDivisor{Quantity::Size};

// A tile field by field, so that a file ending among its fields names the field it lacks.
void readTileEntryByFields(FieldReader& in, std::int32_t version, Tileset& tileset, std::size_t t) {
    ByteBuffer& buffer = in.buffer();
    TileEntry& tile = tileset.tiles[t];
    buffer.readString(tile.name);
    tile.shape = buffer.readByte();
    tile.collision = buffer.readByte();
    tile.wallHeight = buffer.readByte();
    in.field("sinkDivisor", tile.sinkDivisor, SinkDivisor);
    if (version >= TilePicturesInEntries) readTilePicture(buffer, tileset, t);
}

// A tile's sink divisor, taken from the bytes at, which lie at the given offset of the file.
void takeSinkDivisor(FieldReader& in, TileEntry& tile, const std::uint8_t* at, std::size_t offset) {
    std::memcpy(&tile.sinkDivisor, at, sizeof(float));
    in.taken("sinkDivisor", tile.sinkDivisor, SinkDivisor, offset);
}

// A tile set holds 64 tiles, mostly a short name, the fixed fields and no picture of their own: those are
// taken from the unread bytes in one walk, checked once. A tile that does not lie whole in them is read
// again field by field (its name comes out the same), and a picture is read through the buffer.
void readTileEntry(FieldReader& in, std::int32_t version, Tileset& tileset, std::size_t t) {
    ByteBuffer& buffer = in.buffer();
    TileEntry& tile = tileset.tiles[t];
    const std::span<const std::uint8_t> unread = buffer.unread();
    const std::uint8_t* const end = unread.data() + unread.size();
    const std::uint8_t* at = readStringAt(unread.data(), end, tile.name);
    if (at == nullptr || end - at < FixedBytes) {
        readTileEntryByFields(in, version, tileset, t);
        return;
    }
    tile.shape = at[0];
    tile.collision = at[1];
    tile.wallHeight = at[2];
    takeSinkDivisor(in, tile, at + 3, buffer.offset() + static_cast<std::size_t>(at + 3 - unread.data()));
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
std::size_t walkPlainTiles(FieldReader& in, std::int32_t version, Tileset& tileset, std::size_t first) {
    ByteBuffer& buffer = in.buffer();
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
        takeSinkDivisor(in, tile, fixed + 3, buffer.offset() + static_cast<std::size_t>(fixed + 3 - unread.data()));
        at = fixed + afterName;
    }
    buffer.readRun(static_cast<std::size_t>(at - unread.data()));
    return t;
}

// Tiles with a picture, and one that does not lie whole in the bytes left, are read one by one.
void readTileEntries(FieldReader& in, std::int32_t version, Tileset& tileset) {
    std::size_t t = 0;
    while (t < TilesPerTileset) {
        t = walkPlainTiles(in, version, tileset, t);
        if (t < TilesPerTileset) readTileEntry(in, version, tileset, t++);
    }
}

TileAnimation readAnimation(FieldReader& in) {
    ByteBuffer& buffer = in.buffer();
    TileAnimation animation;
    in.field("frameMs", animation.frameMs, Quantity::Time);
    animation.frames.resize(static_cast<std::size_t>(buffer.readUpperBound(1) + 1));
    buffer.readBytes(animation.frames);
    return animation;
}

// Entries of {picture, tile number, 5 bytes not kept}; a later entry for a tile replaces an earlier one.
void readLegacyTilePictures(FieldReader& in, Tileset& tileset) {
    ByteBuffer& buffer = in.buffer();
    constexpr std::size_t EntryBytes = 4 + 1 + 4 + 1;
    const std::int32_t upper = buffer.readUpperBound(EntryBytes);
    for (std::int32_t i = 0; i <= upper; ++i) {
        ImageBytes picture = buffer.readBlob();
        const std::uint8_t tile = buffer.readByte();
        if (tile >= TilesPerTileset) failIndex(buffer, u"Tile number", tile);
        in.number<std::int32_t>("unused", AnyValue);
        buffer.readByte();
        if (!picture.empty()) tileset.pictureFor(tile).image = std::move(picture);
    }
}

}  // namespace

Tileset readTilesetFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    Tileset tileset;
    readTilesetFile(buffer, tileset, nullptr);
    return tileset;
}

void readTilesetFile(std::vector<std::uint8_t> file, std::u16string name, Tileset& tileset) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readTilesetFile(buffer, tileset, nullptr);
}

void readTilesetFile(ByteBuffer& file, Tileset& tileset, HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    tileset.id = buffer.readIdentifier();
    readBlobInto(buffer, tileset.image);
    buffer.readString(tileset.name);
    tileset.flags = buffer.readByte();
    readTileEntries(data.in, data.version, tileset);
    tileset.animations = buffer.readArray<TileAnimation>(8, [&data](ByteBuffer&) { return readAnimation(data.in); });
    if (data.version < TilePicturesInEntries) readLegacyTilePictures(data.in, tileset);
}

}  // namespace yeb
