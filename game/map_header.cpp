/*
 * Fills a Map from the head of its stored form: grid size, tile layers, flags, ambient colour,
 * music, weather, fog and the map's script. The fields carry no markers of their own, so the order
 * of the reads is the layout, and the stored version decides which of them are present; a field
 * read too many or too few shifts what follows. Groups that an older version lacks mostly receive
 * fixed defaults instead. The cell count worked out from the grid size also serves the weather,
 * which turns old particle counts into densities. Once all is read, the oldest maps have some of
 * their tiles renumbered in memory.
 */
#include "game/map_header.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "game/map_io.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

// Apart from the last, each constant is the lowest version that holds the field or form it names,
// so a version equal to it already has it.
constexpr std::int32_t InterfaceFlagsVersion = 100431;
constexpr std::int32_t MusicIdVersion = 100405;
constexpr std::int32_t MusicNameVersion = 100347;
constexpr std::int32_t CloudVersion = 100349;
constexpr std::int32_t CloudDetailVersion = 100350;
constexpr std::int32_t DensityVersion = 100429;  // older files store a particle count
constexpr std::int32_t RainVersion = 100379;
constexpr std::int32_t FogVersion = 100420;
constexpr std::int32_t MapScriptVersion = 100415;
// Exclusive: a map of version 100339 has its tiles moved, one of 100340 does not.
constexpr std::int32_t LegacyTilesUntil = 100340;

// In pixels per millisecond, so 0.002, or two pixels a second.
constexpr float OldRainSpeed = 1.0f / 500.0f;
constexpr float OldFogStart = 400.0f;
constexpr float OldFogEnd = 800.0f;
constexpr int LegacyTileLayer = 2;

struct TileMove {
    bool toSecond;  // to the tile set B, else within A
    std::uint8_t from;
    std::uint8_t to;
};
// Tiles of set A that later versions keep elsewhere, in the order they are moved.
constexpr std::array<TileMove, 8> LegacyTileMoves{{{true, 25, 0},
                                                   {true, 26, 1},
                                                   {true, 27, 2},
                                                   {true, 32, 3},
                                                   {true, 33, 8},
                                                   {true, 41, 16},
                                                   {false, 34, 40},
                                                   {false, 35, 41}}};

// Must be called straight after the two 32-bit sizes are read: stepping back 8 bytes makes the
// error point at the width.
[[noreturn]] void failSize(const ByteBuffer& buffer, std::int32_t w, std::int32_t h) {
    buffer.failAt(err::InputPastEnd,
                  u"Map size " + toText(w) + u" x " + toText(h) + u" does not fit the " +
                      toText(static_cast<long long>(buffer.remaining())) + u" bytes left",
                  buffer.offset() - 8);
}

// The grid is sized first because its cell array sets how many bytes are read. The sizes are the
// last column and row, so 9 and 4 stand for 10 by 5 cells.
void readGrid(ByteBuffer& buffer, ByteGrid& grid, std::int32_t lastColumn, std::int32_t lastRow) {
    grid.resize(lastColumn, lastRow);
    buffer.readBytes(grid.cells);
}

// Stored as a slot count, one tile set reference per slot, then the whole slot grid and the whole
// tile grid. A cell thus takes two bytes that lie apart: which slot, and which tile of that slot's
// set.
void readLayer(ByteBuffer& buffer, std::int32_t version, TileLayer& layer, std::int32_t w, std::int32_t h,
               const std::vector<Tileset>& tilesets, UnknownIndices& unknown) {
    layer.slotGrid.resize(w, h);
    layer.tileGrid.resize(w, h);
    layer.slotCount = buffer.readByte();
    // Indices and identifiers run parallel, one of each per slot; whatever adds a slot must extend
    // both lists and the count.
    layer.tilesetIndices.assign(layer.slotCount, NoRecord);
    layer.tilesetIds.assign(layer.slotCount, RecordId{});
    for (std::size_t slot = 0; slot < layer.slotCount; ++slot) {
        readReference(buffer, version, IdentifierReferencesVersion, layer.tilesetIndices[slot], layer.tilesetIds[slot],
                      tilesets, u"Tile set", unknown);
    }
    readGrid(buffer, layer.slotGrid, w, h);
    readGrid(buffer, layer.tileGrid, w, h);
}

// Weather density: particles per cell, an amount as a script's is; older files store the number of particles
// less one, which any count makes a density of.
float readDensity(FieldReader& sync, const char* name, std::int64_t cells) {
    if (sync.stores(DensityVersion)) {
        float density = 0.0f;
        sync.field(name, density, Quantity::Amount);
        return density;
    }
    // Read before the cell count is looked at, so that the buffer moves past the field even when
    // the map has no cells.
    const auto last = sync.number<std::int32_t>(name, Quantity::Count);
    // A map without cells (an interface) has no weather to spread.
    if (cells <= 0) return 0.0f;
    // A stored 49 on a grid of 100 cells means 50 particles, a density of 0.5. Widening before the
    // addition keeps the largest 32-bit value from overflowing.
    return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(last) + 1) / static_cast<double>(cells));
}

void orderPair(std::uint8_t& low, std::uint8_t& high) {
    if (low > high) std::swap(low, high);
}

void readMusic(ByteBuffer& buffer, std::int32_t version, Map& m, const GameData& data) {
    // Cleared first, so a version without music, or a name that no sound bears, leaves the map
    // with none.
    m.musicIndex = NoRecord;
    m.musicId = RecordId{};
    if (version >= MusicIdVersion) {
        readResolvedReference(buffer, m.musicIndex, m.musicId, data.soundResources);
    } else if (version >= MusicNameVersion) {
        // Versions 100347 to 100404 name their music. Case is ignored, and the identifier is taken
        // from the sound found, so that index and identifier agree.
        const std::u16string name = buffer.readString();
        // The last sound of that name wins.
        for (std::size_t i = 0; i < data.soundResources.size(); ++i) {
            if (!equalsNoCase(data.soundResources[i].name, name)) continue;
            m.musicIndex = static_cast<std::int32_t>(i);
            m.musicId = data.soundResources[i].id;
        }
    }
}

// The weather's speeds are pixels per millisecond either way along the wind (a negative one drifts against
// it); the variations, which nothing draws by, are shares; the wind is a heading.
void readClouds(FieldReader& sync, Map& m, std::int64_t cells, const GameData& data, UnknownIndices& unknown) {
    ByteBuffer& buffer = sync.buffer();
    const std::int32_t version = sync.form().version;
    // All the looks are cleared because version 100349 stores just one; the others then stay
    // without a record.
    m.cloudLooks.fill(NoRecord);
    m.cloudLookIds.fill(RecordId{});
    if (version < CloudVersion) {
        m.cloudDirection = 0.0f;
        m.cloudDensity = 0.0f;
        m.cloudAlphaMin = m.cloudAlphaMax = 255;
        return;
    }
    const auto& looks = data.dynamicObjectTypes;
    sync.field("cloudDirection", m.cloudDirection, Heading);
    m.cloudDensity = readDensity(sync, "cloudDensity", cells);
    const std::size_t storedLooks = version >= CloudDetailVersion ? 3 : 1;
    for (std::size_t i = 0; i < storedLooks; ++i) {
        readReference(buffer, version, IdentifierReferencesVersion, m.cloudLooks[i], m.cloudLookIds[i], looks, u"Look",
                      unknown);
    }
    sync.field("cloudSpeedMin", m.cloudSpeedMin, Quantity::Speed);
    sync.field("cloudSpeedMax", m.cloudSpeedMax, Quantity::Speed);
    if (version < CloudDetailVersion) return;
    sync.field("cloudVariation", m.cloudVariation, Quantity::Amount);
    m.cloudAlphaMin = buffer.readByte();
    m.cloudAlphaMax = buffer.readByte();
    m.cloudRandomFlipV = buffer.readByte();
    m.cloudRandomFlipH = buffer.readByte();
    // Swapped only after both bytes are in, so a stored 200 and 100 become 100 and 200.
    orderPair(m.cloudAlphaMin, m.cloudAlphaMax);
}

void readRain(FieldReader& sync, Map& m, std::int64_t cells, const GameData& data) {
    // Without stored rain the density is zero and no look is set; the alphas and speeds still get
    // definite values, each pair with equal ends.
    if (!sync.stores(RainVersion)) {
        m.rainLook = NoRecord;
        m.rainLookId = RecordId{};
        m.rainDensity = 0.0f;
        m.rainAlphaMin = m.rainAlphaMax = 255;
        m.rainSpeedMin = m.rainSpeedMax = OldRainSpeed;
        return;
    }
    ByteBuffer& buffer = sync.buffer();
    m.rainDensity = readDensity(sync, "rainDensity", cells);
    readResolvedReference(buffer, m.rainLook, m.rainLookId, data.dynamicObjectTypes);
    sync.field("rainSpeedMin", m.rainSpeedMin, Quantity::Speed);
    sync.field("rainSpeedMax", m.rainSpeedMax, Quantity::Speed);
    sync.field("rainVariation", m.rainVariation, Quantity::Amount);
    m.rainAlphaMin = buffer.readByte();
    m.rainAlphaMax = buffer.readByte();
    orderPair(m.rainAlphaMin, m.rainAlphaMax);
}

// The fog's distances are sizes, as a script's are.
void readFog(FieldReader& sync, Map& m) {
    if (!sync.stores(FogVersion)) {
        m.fogOn = 0;
        m.fogColour = -1;
        m.fogStart = OldFogStart;
        m.fogEnd = OldFogEnd;
        return;
    }
    sync.field("fogOn", m.fogOn);
    sync.field("fogColour", m.fogColour, AnyValue);
    sync.field("fogStart", m.fogStart, Quantity::Size);
    sync.field("fogEnd", m.fogEnd, Quantity::Size);
}

// Gives the slot number as the slot grid writes it, counted from 1, with 0 for a tile set the
// layer does not use. With indices 7 and 4, tile set 4 is in slot 2. If a set fills several slots,
// the first is given.
std::int32_t slotHolding(const TileLayer& layer, std::int32_t tileset) {
    const auto found = std::find(layer.tilesetIndices.begin(), layer.tilesetIndices.end(), tileset);
    return found == layer.tilesetIndices.end() ? 0
                                               : static_cast<std::int32_t>(found - layer.tilesetIndices.begin()) + 1;
}

}  // namespace

// Changes each cell of the layer that shows oldTile of the first tile set into newTile of the
// second. Naming the same set twice renumbers within it. The layer's tile set indices must already
// be resolved, since slots are found by them, and newTile must fit in TileNumberBits, as it is
// merged in unmasked.
void migrateLegacyTiles(Map& map, int layer, std::uint8_t oldTile, std::uint8_t newTile, const RecordId (&pair)[2],
                        const GameData& data) {
    const auto& tilesets = data.tilesets[static_cast<std::size_t>(layer)];
    const std::int32_t source = findById(tilesets, pair[0]);
    const std::int32_t target = findById(tilesets, pair[1]);
    // Game data that lacks either tile set leaves the map untouched.
    if (source < 0 || target < 0) return;
    TileLayer& tiles = map.layers[static_cast<std::size_t>(layer)];
    const std::int32_t sourceSlot = slotHolding(tiles, source);
    if (sourceSlot == 0) return;
    // May still be 0 here: the slot is added at the first cell that needs it, so a map without
    // such tiles gains no unused slot.
    std::int32_t targetSlot = slotHolding(tiles, target);
    for (std::int32_t column = 0; column < tiles.slotGrid.columns; ++column) {
        for (std::int32_t row = 0; row < tiles.slotGrid.rows; ++row) {
            std::uint8_t& slot = tiles.slotGrid.at(column, row);
            std::uint8_t& tile = tiles.tileGrid.at(column, row);
            if (slot != sourceSlot || (tile & TileNumberBits) != oldTile) continue;
            // Can hold only at the first matching cell, so giving up here leaves no map half
            // moved.
            if (targetSlot == 0) {
                // A slot number is a byte: with all 255 taken there is no room for the target.
                if (tiles.slotCount == 255) return;
                // Both lists grow before the count does, and the new count is the new slot's
                // number: a layer with two slots gains slot 3.
                tiles.tilesetIndices.push_back(target);
                tiles.tilesetIds.push_back(pair[1]);
                targetSlot = ++tiles.slotCount;
            }
            slot = static_cast<std::uint8_t>(targetSlot);
            // The bits outside TileNumberBits belong to the cell rather than to the tile's number,
            // and are carried over.
            tile = static_cast<std::uint8_t>((tile & ~TileNumberBits) | newTile);
        }
    }
}

// The tile sets, sounds and looks of the context's game data must be loaded beforehand, because
// references are matched against them while reading.
void readMapHeader(ByteBuffer& buffer, StoredForm form, Map& m, const MapContext& context) {
    const GameData& data = context.data;
    const std::int32_t version = form.version;
    FieldReader sync(buffer, form);
    // The grid's last column and row, weighed against the bytes left below.
    const auto w = sync.number<std::int32_t>("gridWidth", AnyValue);
    const auto h = sync.number<std::int32_t>("gridHeight", AnyValue);
    m.gridWidth = w;
    m.gridHeight = h;
    // Widened before the arithmetic: 65535 by 65535 already makes 2^32 cells, more than 32 bits
    // hold. A size of -1 by -1 gives 0 cells.
    const std::int64_t cells = (static_cast<std::int64_t>(w) + 1) * (static_cast<std::int64_t>(h) + 1);
    // With a negative width or height no layer bytes are read, and reading goes on at the flags.
    if (w >= 0 && h >= 0) {
        // Each layer stores two bytes per cell: refuse a size the file cannot hold before allocating.
        if (static_cast<std::uint64_t>(cells) * 2 * TileLayerCount > buffer.remaining()) failSize(buffer, w, h);
        // These two grids only take the map's size here; nothing is read into them.
        m.pathGrid.resize(w, h);
        m.collisionGrid.resize(w, h);
        for (std::size_t k = 0; k < TileLayerCount; ++k) {
            // Each layer has its own list of tile sets, so a tile set index means something only
            // together with its layer.
            readLayer(buffer, version, m.layers[k], w, h, data.tilesets[k], context.unknownIndices);
        }
    }
    m.shown = 0;
    m.isInterface = 0;
    if (version >= InterfaceFlagsVersion) {
        m.shown = buffer.readByte();
        sync.field("isInterface", m.isInterface, AnyValue);
    }
    const std::uint32_t red = buffer.readByte();
    const std::uint32_t green = buffer.readByte();
    const std::uint32_t blue = buffer.readByte();
    // Packed as opaque alpha, red, green, blue from the top byte down: stored bytes 255, 128, 0
    // give 0xFFFF8000. The shifts are done unsigned, since the top bit is set.
    m.ambientColour = static_cast<std::int32_t>(0xFF000000u | red << 16 | green << 8 | blue);
    readMusic(buffer, version, m, data);
    readClouds(sync, m, cells, data, context.unknownIndices);
    readRain(sync, m, cells, data);
    readFog(sync, m);
    m.mapScript = Script{};
    if (version >= MapScriptVersion) readScript(buffer, m.mapScript, form.saved, false);
    // The alarm byte exists only in saved games.
    if (form.saved) m.alarm = buffer.readByte();
    // Runs after the layers are read, as it edits them in place and takes nothing from the buffer.
    if (version < LegacyTilesUntil) {
        const RecordId pair[2] = {identifierFromHex("7a30afbf9dc829ce33f4100fcb61761e"),
                                  identifierFromHex("58a525e0b31b6b51cbccadccde4d3d25")};
        // The same set at both ends, for the moves that stay within it.
        const RecordId within[2] = {pair[0], pair[0]};
        // The order matters: tile 41 leaves for the second set before tile 35 becomes 41. The
        // other way round, the former 35 would be carried off as well and end as tile 16 of the
        // second set.
        for (const TileMove& move : LegacyTileMoves) {
            migrateLegacyTiles(m, LegacyTileLayer, move.from, move.to, move.toSecond ? pair : within, data);
        }
    }
}

}  // namespace yeb
