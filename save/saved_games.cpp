#include "save/saved_games.h"

#include <cmath>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "base/error.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "game/map_header.h"
#include "game/name_index.h"
#include "game/references.h"
#include "save/saved_game_checks.h"
#include "save/saved_game_frame.h"
#include "save/saved_lists.h"
#include "save/saved_map_lists.h"
#include "script/saved_script_state.h"
#include "world/collision_grid.h"
#include "world/lighting.h"
#include "world/map_loader.h"
#include "world/spatial_index.h"

namespace yeb {

namespace {

void showLoadingPicture(const SavedGames& games, std::u16string_view text) {
    SavedGameServices& services = games.services;
    const float draw = services.randomDraw();
    LoadingScreenCalls& screen = services.loadingScreen();
    screen.setWaitScreen(static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(draw) * static_cast<double>(games.waitScreenCount))));
    screen.drawLoadingScreen(text);
}

// The part of the game data that a game's information fills (display options, statistics, equipment areas,
// system scripts), set aside while a saved game is read over it and put back unless the load is kept. The
// type tables are never touched.
class InformationGuard {
  public:
    explicit InformationGuard(GameData& data)
        : data_(data),
          display_(data.display),
          statistics_(std::move(data.statDefinitions)),
          scripts_(data.globalScripts),
          areas_(std::move(data.equipmentAreas)) {
        data.statDefinitions.clear();
        data.equipmentAreas.clear();
    }
    ~InformationGuard() {
        if (kept_) return;
        data_.display = display_;
        data_.statDefinitions = std::move(statistics_);
        data_.globalScripts = std::move(scripts_);
        data_.equipmentAreas = std::move(areas_);
    }
    InformationGuard(const InformationGuard&) = delete;
    InformationGuard& operator=(const InformationGuard&) = delete;
    void keep() { kept_ = true; }

  private:
    GameData& data_;
    DisplayOptions display_;
    std::vector<StatDefinition> statistics_;
    std::array<Script, GlobalScriptCount> scripts_;
    std::vector<EquipmentArea> areas_;
    bool kept_ = false;
};

// The header of a map comes from its own file in the container, as for a newly loaded map.
void readHeader(const SavedGames& games, ByteBuffer& save, GameState& staged, std::int32_t k,
                const MapContext& context) {
    const std::u16string name = staged.maps[k].name;
    const Resources& resources = games.files.resources;
    int entry = resources.findResource(name + u".ymp");
    if (entry < 0) entry = resources.findResource(name + u".yui");
    if (entry < 0) {
        save.failAt(err::BadFileNameOrNumber, u"Map \"" + name + u"\" is neither a map nor an interface of the game",
                    save.offset());
    }
    // The header is read where the container keeps the file: a copy of the whole file is not needed.
    ByteBuffer::readBorrowed(resources[entry].data, resources[entry].name, [&](ByteBuffer& file) {
        const auto version = FieldReader(file, {}).number<std::int32_t>("version", AnyValue);
        if (version < OldestMapVersion || version > CurrentMapVersion) {
            file.failAt(err::Custom, u"Map version " + toText(version) + u" cannot be read", 0);
        }
        // The file is the author's, as when the map was first loaded: its numbers are held as they were then,
        // and that load told of them.
        HeldNumbers held;
        readHeaderOnFlatGround(file, StoredForm{.version = version, .saved = false, .held = &held}, staged.maps, k,
                               context);
        games.services.prepareTiles(staged.maps, k);
    });
}

// The saved game's maps over the staged state: each slot's name, header and alarm, then its lists and the
// references of its characters.
void readMaps(const SavedGames& games, ByteBuffer& buffer, std::int32_t version, GameState& staged) {
    const MapServices& readers = games.readers;
    UnknownIndices unknown;
    std::int32_t upper = 0;
    {
        const BufferScope scope(buffer, u"maps");
        upper = FieldReader(buffer, {}).number<std::int32_t>("upper", AnyValue);
        if (upper < -1 ||
            !buffer.holds(static_cast<std::uint64_t>((std::int64_t{upper} + 1) * smallestSavedSlot(version)))) {
            buffer.failAt(err::InputPastEnd, u"Map count " + toText(upper) + u" does not fit the save",
                          buffer.offset() - 4);
        }
    }
    staged.maps.clear();
    for (std::int32_t k = -1; k <= upper; ++k) {
        const BufferScope scope(buffer, u"maps", k);
        Map& map = k >= 0 ? staged.maps.append() : staged.maps[-1];
        const MapContext context{games.data, readers, unknown, &map};
        if (k >= 0) {
            map.name = buffer.readString();
            readHeader(games, buffer, staged, k, context);
            map.alarm = buffer.readByte();
        }
        const MapContext characters{games.data, readers, unknown, k >= 0 ? &map : nullptr};
        readMapLists(buffer, version, map, {context, characters});
        for (std::size_t j = 0; j < map.characters.size(); ++j) {
            resolveCharacterReferences(games.data, staged.maps, k, static_cast<std::int32_t>(j), true);
        }
    }
}

void readSavedGame(const SavedGames& games, ByteBuffer& buffer, GameState& staged) {
    const auto version = FieldReader(buffer, {}).number<std::int32_t>("version", AnyValue);
    {
        const BufferScope scope(buffer, u"globalBlock");
        loadGameInformation(buffer, true, false, games.data, staged, games.files);
    }
    readMaps(games, buffer, version, staged);
    ScriptRuntime& scripts = staged.scripts;
    readSavedList(buffer, scripts.waitRecords, u"waitRecords",
                  [&buffer, version](WaitRecord& record, std::int32_t) { record = readWaitRecord(buffer, version); });
    if (version >= SavedLerpsFrom) {
        readSavedList(buffer, scripts.lerpRecords, u"lerpRecords",
                      [&buffer](LerpRecord& record, std::int32_t) { record = readLerpRecord(buffer); });
    }
}

// What the player holds on the controls goes on across the load: the saved players have none of it.
void carryControls(const std::vector<Player>& running, std::vector<Player>& loaded) {
    for (std::size_t p = 0; p < std::min(running.size(), loaded.size()); ++p) {
        const Player& from = running[p];
        Player& to = loaded[p];
        visitControls([&from, &to](const char*, auto control) { to.*control = from.*control; });
    }
}

// Builds the saved game in staged, from the game information of a new game to the grids and lighting of
// every map; raises on anything the save or the container cannot give.
void buildStagedGame(const SavedGames& games, InflatedStream& raw, const std::u16string& source, GameState& staged) {
    resetGameState(staged, games.state.lastTickCount);
    staged.localPlayer = games.state.localPlayer;
    {
        ByteBuffer intro = copyEntry(games.files.readEntry, u"INTRO.yst");
        loadGameInformation(intro, false, true, games.data, staged, games.files);
    }
    // The records are read as far as they go and the stream is inflated no further: what a file holds behind
    // them is no part of the game.
    ByteBuffer::readSupplied(raw, source, [&](ByteBuffer& buffer) {
        readSavedGame(games, buffer, staged);
        raw.finishRead(buffer.offset());
    });
    checkSavedReferences(games.data, staged);
    // The lighting and the index only read the staged maps: nothing reaches a service or the view.
    const View unusedView;
    const WorldContext world{games.data, staged, games.math, readOnlyWorld(), unusedView, noWindows()};
    for (std::int32_t m = 0; m <= staged.maps.upper(); ++m) buildCollisionGrid(games.data, staged.maps[m]);
    for (std::int32_t m = 0; m <= staged.maps.upper(); ++m) {
        buildLightGrid(world, m, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
        reindexMap(world, m);
    }
    for (std::int32_t m = -1; m <= staged.maps.upper(); ++m) reindexNames(staged.maps[m]);
}

// The restored music plays; one the game no longer has stops the music and stays unresolved with its
// identifier, so the next save keeps it.
void restoreMusic(const SavedGames& games, std::int32_t restored) {
    GameState& state = games.state;
    try {
        games.services.playMusic(restored);
    } catch (const Error&) {
        // The game is loaded; a sound that cannot play as music only leaves it silent.
        return;
    }
    if (restored == UnresolvedRecord) state.currentMusic = UnresolvedRecord;
}

// Takes a replaced game's records apart last to first, fetching those a few places ahead into the caches:
// by the time a game is replaced its records are cold, and taken apart in order each waits for its own
// memory in turn.
template <class Record>
void releaseFetchingAhead(std::vector<Record>& records) {
    constexpr std::size_t Ahead = 8;
    constexpr std::size_t Line = 64;
    while (!records.empty()) {
        const std::size_t last = records.size() - 1;
        if (last >= Ahead) {
            const auto* next = reinterpret_cast<const char*>(&records[last - Ahead]);
            for (std::size_t at = 0; at < sizeof(Record); at += Line) __builtin_prefetch(next + at);
        }
        records.pop_back();
    }
}

void releaseGame(GameState& replaced) {
    for (std::int32_t m = -1; m <= replaced.maps.upper(); ++m) {
        Map& map = replaced.maps[m];
        releaseFetchingAhead(map.characters);
        releaseFetchingAhead(map.doors);
        releaseFetchingAhead(map.vehicles);
        releaseFetchingAhead(map.turrets);
    }
}

}  // namespace

namespace {

// A part of the stream is handed on once it holds this many bytes: small enough to stay in the caches while
// it is compressed, large enough that the compressor is called seldom.
constexpr std::size_t StreamPartBytes = std::size_t{128} << 10;

// Writes the raw stream into out, calling handOn(out) between maps and at the end; handOn may take what out
// holds and leave it empty.
template <class HandOn>
void writeSavedGame(const GameData& data, const GameState& state, const MapServices& readers, ByteBuffer& out,
                    HandOn&& handOn) {
    out.appendInt32(SavedGameVersion);
    writeGameInformation(out, data, state);
    out.appendInt32(state.maps.upper());
    UnknownIndices unknown;
    for (std::int32_t k = -1; k <= state.maps.upper(); ++k) {
        const Map& map = state.maps[k];
        if (k >= 0) {
            out.appendString(map.name);
            out.appendByte(map.alarm);
        }
        const MapContext list{data, readers, unknown, &map};
        const MapContext characters{data, readers, unknown, k >= 0 ? &map : nullptr};
        writeMapLists(out, map, {list, characters});
        handOn(out);
    }
    const ScriptRuntime& scripts = state.scripts;
    out.appendArray(std::span<const WaitRecord>(scripts.waitRecords), writeWaitRecord);
    out.appendArray(std::span<const LerpRecord>(scripts.lerpRecords), writeLerpRecord);
    handOn(out);
}

}  // namespace

std::vector<std::uint8_t> writeSavedGameStream(const GameData& data, const GameState& state,
                                               const MapServices& readers) {
    ByteBuffer out;
    writeSavedGame(data, state, readers, out, [](ByteBuffer&) {});
    return out.takeBytes();
}

std::vector<std::uint8_t> writeFramedSavedGame(const GameData& data, const GameState& state, const MapServices& readers,
                                               std::uint64_t rawLimit) {
    SavedGameFramer framer(rawLimit);
    ByteBuffer out;
    out.reserve(2 * StreamPartBytes);
    writeSavedGame(data, state, readers, out, [&framer](ByteBuffer& part) {
        if (part.size() < StreamPartBytes) return;
        std::vector<std::uint8_t> bytes = part.takeBytes();
        framer.add(bytes);
        bytes.clear();
        part = ByteBuffer(std::move(bytes));  // empty, keeping its room
    });
    framer.add(out.bytes());
    return framer.finish();
}

namespace {

std::u16string sourceOf(const std::filesystem::path& path) {
    return fromUtf8(path.filename().string());
}

// Runs the steps of a load of source, turning what stops them into the load's result.
template <class Steps>
LoadResult asLoad(const std::u16string& source, Steps&& steps) {
    try {
        steps();
    } catch (const Error& e) {
        // Every failure names the file, whichever part of the load found it.
        const bool named = e.description().find(source) != std::u16string::npos;
        return {e.number(), named ? e.description() : source + u": " + e.description()};
    } catch (const std::bad_alloc&) {
        return {err::OutOfMemory, standardErrorText(err::OutOfMemory) + u" (" + source + u")"};
    }
    return {};
}

// What the load that checks a save asks of the services: nothing. It shows no loading picture, prepares no
// tiles for the renderer and spreads no weather, so that the running game neither sees it nor draws from its
// random sequence for it; none of these can refuse a file.
class CheckingServices final : public SavedGameServices, public LoadingScreenCalls {
  public:
    float randomDraw() override { return 0.0f; }
    LoadingScreenCalls& loadingScreen() override { return *this; }
    void playMusic(std::int32_t) override {}
    void prepareTiles(Maps&, std::int32_t) override {}
    void makeIconTextures(GameData&) override {}
    void setWaitScreen(std::int32_t) override {}
    void drawLoadingScreen(std::u16string_view) override {}
};

}  // namespace

LoadResult checkSaveLoadsBack(const SavedGames& games, std::vector<std::uint8_t> file,
                              const std::filesystem::path& path) {
    CheckingServices quiet;
    const SavedGames checking{games.data,      games.state,           games.math,    games.files, games.readers, quiet,
                              games.fileCalls, games.waitScreenCount, games.rawBound};
    const std::u16string source = sourceOf(path);
    return asLoad(source, [&] {
        InflatedStream raw = savedGameStream(std::move(file), source, savedGameRawLimit(games.rawBound));
        // Never kept: the running game's information comes back whatever the check found.
        const InformationGuard guard(games.data);
        const auto staged = std::make_unique<GameState>();
        buildStagedGame(checking, raw, source, *staged);
    });
}

std::optional<std::u16string> saveGame(const SavedGames& games, const std::filesystem::path& path) {
    showLoadingPicture(games, u"Saving game, please wait...");
    std::vector<std::uint8_t> file =
        writeFramedSavedGame(games.data, games.state, games.readers, savedGameRawLimit(games.rawBound));
    if (const LoadResult check = checkSaveLoadsBack(games, file, path); check.number != 0) {
        raise(check.number, u"Cannot save " + fromPath(path) + u" (read back): " + check.description);
    }
    std::optional<std::u16string> notice = replaceSaveFile(path, file, games.fileCalls);
    games.state.saveCount = nextSaveCount(games.state);
    return notice;
}

LoadResult loadGame(const SavedGames& games, const std::filesystem::path& path) {
    const std::u16string source = sourceOf(path);
    std::int32_t restoredMusic = NoRecord;
    const LoadResult result = asLoad(source, [&] {
        showLoadingPicture(games, u"Loading game, please wait...");
        InflatedStream raw =
            savedGameStream(readRegularFile(path, games.fileCalls), source, savedGameRawLimit(games.rawBound));
        InformationGuard guard(games.data);
        auto staged = std::make_unique<GameState>();
        buildStagedGame(games, raw, source, *staged);
        // The music channel still plays the running game's music until the restored one is asked for.
        restoredMusic = staged->currentMusic;
        staged->currentMusic = games.state.currentMusic;
        carryControls(games.state.players, staged->players);
        std::swap(games.state, *staged);
        guard.keep();
        forgetBudgetStops(games.data);
        releaseGame(*staged);
    });
    if (result.number != 0) return result;
    restoreMusic(games, restoredMusic);
    games.services.makeIconTextures(games.data);
    return {};
}

}  // namespace yeb
