#include "world/map_loader.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "base/error.h"
#include "base/geometry.h"
#include "base/regular_file.h"
#include "base/stored_flag.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/stored_list.h"
#include "game/map_character.h"
#include "game/map_header.h"
#include "game/map_lists.h"
#include "game/map_objects.h"
#include "game/map_records.h"
#include "game/name_index.h"
#include "game/references.h"
#include "world/collision_grid.h"
#include "world/lighting.h"
#include "world/spatial_index.h"
#include "world/world_numbers.h"

namespace yeb {

namespace {

constexpr std::int32_t FillerBeforeVersion = 100307;
constexpr std::int32_t WallHeightsVersion = 100404;

struct Load {
    Maps& maps;
    std::int32_t map;
    ByteBuffer& buffer;
    StoredForm form;
    const MapContext& context;
};

constexpr std::u16string_view PastEnd = u"Entry past the end of the map";

// cells x 32 pixels; error 6 naming the header's offset when that does not fit 32 bits.
std::int32_t pixels(const ByteBuffer& buffer, std::int64_t cells) {
    const std::int64_t value = cells * std::int64_t{CellSize};
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        buffer.failAt(err::Overflow, u"Map size too large for its border walls", 4);
    }
    return static_cast<std::int32_t>(value);
}

// The stored rectangles follow the four walls one cell outside the grid, which stop anything at any height.
template <class Read>
void readBlockingRects(const Load& load, std::u16string_view section, Read read) {
    Map& m = load.maps[load.map];
    // A count below -1 would leave no room for the walls: it holds no rectangles, like -1.
    const std::int32_t stored =
        std::max(FieldReader(load.buffer, load.form).number<std::int32_t>("upper", AnyValue), -1);
    const std::int64_t w = m.gridWidth;
    const std::int64_t h = m.gridHeight;
    const std::int32_t east = pixels(load.buffer, w + 1);
    const std::int32_t farX = pixels(load.buffer, w + 2);
    const std::int32_t south = pixels(load.buffer, h + 1);
    const std::int32_t farY = pixels(load.buffer, h + 2);
    m.blockingRects.assign(BorderWallCount, BlockingRect{Rect{}, BorderWallHeight});
    m.blockingRects[0].rect = Rect{-32, -32, 0, farY};
    m.blockingRects[1].rect = Rect{-32, -32, farX, 0};
    m.blockingRects[2].rect = Rect{east, -32, farX, farY};
    m.blockingRects[3].rect = Rect{-32, south, farX, farY};
    readStoredEntries(load.buffer, m.blockingRects,
                      {.section = section,
                       .first = BorderWallCount,
                       .upper = std::int64_t{stored} + BorderWallCount,
                       .pastEnd = PastEnd},
                      read);
}

// Each list the file's version holds, in stored order; the others are left empty.
void readSections(const Load& load) {
    Map& m = load.maps[load.map];
    forEachMapList([&](auto list) {
        using List = decltype(list);
        using Record = typename List::Record;
        std::vector<Record>& entries = List::of(m);
        entries.clear();
        if (load.form.version < list.mapFilesFrom) return;
        const auto read = [&load](Record& entry, std::int32_t index) {
            List::read(load.buffer, load.form, entry, index, load.context);
        };
        if constexpr (std::is_same_v<Record, BlockingRect>) {
            readBlockingRects(load, list.name, read);
        } else {
            // Older maps keep a word between the wall blocks and the turrets.
            if (std::is_same_v<Record, Turret> && load.form.version < FillerBeforeVersion) {
                FieldReader(load.buffer, load.form).number<std::int32_t>("unused", AnyValue);
            }
            readCountedList(load.buffer, entries, list.name, PastEnd, read);
        }
    });
}

// Each spawn copies the first character standing on it. That character waits out of play until the spawn
// brings copies of it out.
void linkSpawns(Map& m) {
    for (std::size_t s = 0; s < m.spawns.size(); ++s) {
        Spawn& spawn = m.spawns[s];
        spawn.linkedCharacter = -1;
        for (std::size_t c = 0; c < m.characters.size(); ++c) {
            Character& character = m.characters[c];
            if (!standsOnSpawn(character, spawn)) continue;
            spawn.linkedCharacter = static_cast<std::int32_t>(c);
            character.spawnIndex = static_cast<std::int32_t>(s);
            character.nonExistent = 1;
            break;
        }
    }
}

void show(MapLoadServices& services, std::u16string_view name, std::u16string_view text) {
    if (name != u"hud") services.loadingScreen().drawLoadingScreen(text);
}

std::u16string versionText(std::int32_t version) {
    return toText(static_cast<long long>(version));
}

// One line for all the old indices of a map that pointed outside their tables.
std::u16string unknownIndicesNotice(const ByteBuffer& buffer, const UnknownIndices& unknown) {
    std::u16string text = buffer.source() + u": " + unknown.first + u" is out of range, read as none";
    if (unknown.count > 1) text += u" (and " + toText(static_cast<long long>(unknown.count - 1)) + u" more)";
    return text + u".";
}

// Reads the sections into the new last slot and finishes the map.
void readAndFinish(const MapLoader& loader, ByteBuffer& buffer, std::int32_t version, std::u16string_view name) {
    MapLoadServices& services = loader.services;
    const WorldContext& world = loader.world;
    Maps& maps = world.state.maps;
    const std::int32_t map = maps.upper();
    UnknownIndices unknown;
    const MapContext context{world.data, loader.readers, unknown, &maps[map]};
    HeldNumbers held;
    const StoredForm form{.version = version, .saved = false, .held = &held};
    readHeaderOnFlatGround(buffer, form, maps, map, context);
    services.prepareTiles(maps, map);
    readSections(Load{maps, map, buffer, form, context});
    if (unknown.count > 0) services.postMessage(unknownIndicesNotice(buffer, unknown));
    if (held.count > 0) world.services.logError(heldNumbersNotice(held));

    Map& m = maps[map];
    linkSpawns(m);
    for (std::size_t c = 0; c < m.characters.size(); ++c) {
        resolveCharacterReferences(world.data, maps, map, static_cast<std::int32_t>(c), false);
    }
    if (version < WallHeightsVersion) computeWallHeights(m);
    buildCollisionGrid(world.data, m);
    reindexMap(m);
    reindexNames(m);
    const std::vector<Player>& players = world.state.players;
    if (const Player* local = entryOrNull(players, world.state.localPlayer);
        local != nullptr && local->mapIndex == map) {
        services.recalcView(false, true);
    }
    show(services, name, u"Generating lighting, please wait...");
    buildLightGrid(world, map, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
    show(services, name, u"Done!");
}

// Reads and finishes the map; source names the file in errors. A map that fails to load leaves the table as
// it was before.
void loadMapFile(const MapLoader& loader, std::vector<std::uint8_t> bytes, std::u16string_view name,
                 std::u16string source) {
    MapLoadServices& services = loader.services;
    const float draw = services.randomDraw();
    services.loadingScreen().setWaitScreen(static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(draw) * static_cast<double>(loader.waitScreenCount))));
    show(services, name, u"Loading map...");
    ByteBuffer buffer(std::move(bytes), std::move(source));
    const auto version = FieldReader(buffer, {}).number<std::int32_t>("version", AnyValue);
    // The notice of a file of another version, with its lines broken by breaker.
    const auto otherVersion = [version](std::u16string_view breaker) {
        const bool newer = version > CurrentMapVersion;
        return (newer ? u"Newer" : u"Older") + std::u16string(u" version of EngineYeb required to play this map.") +
               std::u16string(breaker) + u"  Current: " + versionText(CurrentMapVersion) + std::u16string(breaker) +
               u"  Required: " + versionText(newer ? version : OldestMapVersion - 1);
    };
    if (version == 0) raise(err::Custom, u"Currupt/empty map.");
    if (version > CurrentMapVersion || version < OldestMapVersion) {
        services.postMessage(otherVersion(u"\u00B6"));
        services.refused(otherVersion(u"\r\n"));
        return;
    }
    Maps& maps = loader.world.state.maps;
    checkMapTableMayGrow(loader.world.state);
    maps.append().name = std::u16string(name);
    try {
        readAndFinish(loader, buffer, version, name);
    } catch (...) {
        // Later lookups by name must not find a map without its grids.
        maps.removeLast();
        throw;
    }
}

// Runs load; an error that ends it is told to the services' refused on its way to the caller.
template <class Load>
void toldIfRefused(MapLoadServices& services, Load load) {
    try {
        load();
    } catch (const Error& fault) {
        services.refused(fault.description());
        throw;
    }
}

}  // namespace

void readHeaderOnFlatGround(ByteBuffer& buffer, StoredForm form, Maps& maps, std::int32_t map,
                            const MapContext& context) {
    Map& m = maps[map];
    readMapHeader(buffer, form, m, context);
    // Flat ground until the renderer's preparation shapes it, so floors can be sampled from the start.
    if (m.gridWidth >= 0 && m.gridHeight >= 0) m.cornerHeights.resize(m.gridWidth + 1, m.gridHeight + 1);
}

void loadMapByName(const MapLoader& loader, std::u16string_view name, bool isInterface) {
    toldIfRefused(loader.services, [&] {
        const std::u16string entry = std::u16string(name) + (isInterface ? u".yui" : u".ymp");
        const int index = loader.resources.findResource(entry);
        if (index < 0) {
            raise(err::Custom,
                  (isInterface ? u"Interface" : u"Map") + std::u16string(u" file \"") + entry + u"\" cannot be found.");
        }
        Maps& maps = loader.world.state.maps;
        const std::int32_t upperBefore = maps.upper();
        loadMapFile(loader, loader.resources[index].data, name, entry);
        if (maps.upper() != upperBefore) maps[maps.upper()].isInterface = storedFlag(isInterface);
    });
}

void loadMap(const MapLoader& loader, const std::filesystem::path& path, std::u16string_view name) {
    toldIfRefused(loader.services,
                  [&] { loadMapFile(loader, readRegularFile(path), name, fromUtf8(path.filename().string())); });
}

}  // namespace yeb
