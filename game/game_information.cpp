/*
 * Reads and writes the block that opens a saved game, and reads its sibling form that starts a new
 * one. One load function serves both: the stored version and the fromSave flag choose which fields
 * are taken, and the bytes are consumed strictly in order, so a step added, dropped or moved on
 * the reading side needs the same change on the writing side. The running game's fields go through
 * one shared template that reads, writes or describes them. The tables after them have separate
 * readers and writers, which must be kept in step by hand.
 */
#include "game/game_information.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer_sync.h"
#include "data/stored_variant.h"
#include "game/game_information_players.h"
#include "game/map_io.h"
#include "game/references.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

// Stored versions at which the layout changes. A name ending in From is the first version with the
// new form, one ending in After the last without it: a block of version 100408 ends its system
// scripts with slot 10, one of 100409 goes on with slots 5 to 7.
constexpr std::int32_t MusicIdFrom = 100405;
constexpr std::int32_t StoredVariablesFrom = 100406;
constexpr std::int32_t MoreSystemScriptsAfter = 100408;
constexpr std::int32_t FreeCameraAfter = 100415;
constexpr std::int32_t CameraViewFrom = 100418;
constexpr std::int32_t HudByteFrom = 100443;

// Slots in the order their scripts lie in the file, which is not slot order: 0, then these three,
// then 5 to 7. SavedSystemScripts must list the same sequence.
constexpr std::array<int, 3> LaterSystemScripts{8, 9, 10};
constexpr std::array<int, 3> NewerSystemScripts{5, 6, 7};
// The system scripts a saved game holds, in their stored order: those of the reader's slots above, for the
// writer and the digest.
constexpr std::array<StoredScript, 7> SavedSystemScripts{{{0}, {8}, {9}, {10}, {5}, {6}, {7}}};

// Flags and colours: any value is one.
void readDisplayOptions(ByteBuffer& buffer, DisplayOptions& display) {
    FieldReader in(buffer, {});
    in.field("showMarkers", display.showMarkers, AnyValue);
    in.field("showDials", display.showDials, AnyValue);
    in.field("showNumbers", display.showNumbers, AnyValue);
    in.field("showShadows", display.showShadows, AnyValue);
    in.field("interfaceColours", display.interfaceColours, AnyValue);
}

// The sound playing as music: by identifier, or by name in older saves (the last sound of that name wins).
void readMusic(ByteBuffer& buffer, std::int32_t version, const std::vector<SoundResource>& sounds, GameState& state) {
    // Starts as no music, so an old save whose stored name matches no sound ends with none
    // playing.
    std::int32_t music = NoRecord;
    if (version >= MusicIdFrom) {
        state.currentMusicId = buffer.readIdentifier();
        // A non-zero identifier counts as unresolved until the lookup finds its sound; a zero one
        // means that no music was playing.
        music = state.currentMusicId.isZero() ? NoRecord : UnresolvedRecord;
        resolveReference(music, state.currentMusicId, sounds);
    } else {
        const std::u16string name = buffer.readString();
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            if (!equalsNoCase(sounds[i].name, name)) continue;
            music = static_cast<std::int32_t>(i);
            state.currentMusicId = sounds[i].id;
        }
    }
    // An unresolved music stays unresolved with its identifier, so that a later save keeps it.
    state.currentMusic = music;
}

// A pan's target: a point, or both coordinates PanToFollowed for a pan back to the followed.
constexpr StoredNumber PanTarget{Quantity::Coordinate, PanToFollowed};

// What a saved game keeps of the running game before its tables, in stored order, for every mode.
// savesMade stands apart from the state: the writer stores the count the save will make, not the one held.
template <class Sync, class State>
void syncRunningGame(Sync& sync, State& state, auto& savesMade) {
    // The order of these calls is the stored layout for the reader, the writer and the describer
    // at once. A new field needs a version test around it, as freeCamera has, or older saves would
    // be read out of step from there on.
    sync.field("gameClockMs", state.gameClockMs, Quantity::Time);
    sync.field("saveCount", savesMade, Quantity::Count);
    sync.field("stepsWalked", state.stepsWalked, Quantity::Count);
    if (sync.stores(HudByteFrom)) {
        sync.field("hudWanted", state.hudWanted);
    } else {
        // Saves before version 100443 hold this flag in four bytes, of which the lowest is kept: a
        // stored 257 becomes 1, and 256 becomes 0. The second function is the way back, for a sync
        // that writes.
        sync.template converted<std::int32_t>(
            "hudWanted", state.hudWanted, [](std::int32_t stored) { return static_cast<std::uint8_t>(stored & 0xFF); },
            [](std::uint8_t kept) { return std::int32_t{kept}; });
    }
    sync.field("cameraPanActive", state.cameraPanActive);
    if (sync.stores(FreeCameraAfter + 1)) sync.field("freeCamera", state.freeCamera);
    sync.field("cameraPanStartX", state.cameraPanStartX, Quantity::Coordinate);
    sync.field("cameraPanStartY", state.cameraPanStartY, Quantity::Coordinate);
    sync.field("cameraPanTargetX", state.cameraPanTargetX, PanTarget);
    sync.field("cameraPanTargetY", state.cameraPanTargetY, PanTarget);
    sync.field("cameraPanElapsed", state.cameraPanElapsed, Quantity::Time);
    sync.field("cameraPanDuration", state.cameraPanDuration, Quantity::Time);
    sync.field("cameraFollowKind", state.cameraFollowKind, AnyValue);
    sync.field("cameraFollowMap", state.cameraFollowMap, AnyValue);
    sync.field("cameraFollowIndex", state.cameraFollowIndex, AnyValue);
    sync.field("saveDisabled", state.saveDisabled);
    sync.field("fadeColour", state.fadeColour, AnyValue);
    sync.field("fadeMode", state.fadeMode);
    sync.field("fadeKind", state.fadeKind, AnyValue);
    sync.field("fadeElapsed", state.fadeElapsed, Quantity::Time);
    sync.field("fadeDuration", state.fadeDuration, Quantity::Time);
    if (sync.stores(CameraViewFrom)) {
        sync.field("cameraAngle", state.cameraAngle, Heading);
        sync.field("cameraDistance", state.cameraDistance, Quantity::Size);
    }
}

void readRunningGame(ByteBuffer& buffer, std::int32_t version, const std::vector<SoundResource>& sounds,
                     GameState& state) {
    FieldReader sync(buffer, StoredForm{version, true});
    syncRunningGame(sync, state, state.saveCount);
    // The older block ends before the two view fields, so the sync left them as they were. They
    // are set here, or the camera would keep the view of whatever the state held before the load.
    if (version < CameraViewFrom) {
        state.cameraAngle = StartCameraAngle;
        state.cameraDistance = static_cast<float>(OldSaveCameraDistance);
    }
    // The music lies directly after the synced fields; it stands outside the template because
    // finding it needs the sound table and, in older saves, a search by name.
    readMusic(buffer, version, sounds, state);
}

void readEquipmentAreas(ByteBuffer& buffer, std::vector<EquipmentArea>& areas) {
    areas = buffer.readArray<EquipmentArea>(24, [](ByteBuffer& b) {
        EquipmentArea area;
        area.id = b.readIdentifier();
        area.icon = b.readBlob();
        b.readString(area.name);
        return area;
    });
}

void readSystemScripts(ByteBuffer& buffer, std::span<const int> slots, GameData& data, bool fromSave) {
    // Reads over the slots in place, in the order of the list given.
    for (int slot : slots) readScript(buffer, data.globalScripts[static_cast<std::size_t>(slot)], fromSave, false);
}

// A new game starts every variable at 0, whatever the file stored.
void readVariables(ByteBuffer& buffer, std::int32_t version, bool fromSave, std::vector<ScriptVariable>& variables) {
    const bool storedVariants = version >= StoredVariablesFrom;
    variables = buffer.readArray<ScriptVariable>(storedVariants ? 5 : 8, [&](ByteBuffer& b) {
        ScriptVariable variable;
        b.readString(variable.name);
        // The stored value is read even when a new game drops it, since the next variable's name
        // begins after it. Before version 100406 the value was stored as text.
        variable.value = storedVariants ? readVariant(b) : valueFromText(b.readString());
        if (!fromSave) variable.value = Variant::fromLong(0);
        return variable;
    });
}

void readSwitches(ByteBuffer& buffer, std::vector<Switch>& switches) {
    // Works on the same buffer as the array reader, so a switch's name and value are taken in turn
    // from one moving offset.
    FieldReader in(buffer, {});
    switches = buffer.readArray<Switch>(6, [&in](ByteBuffer& b) {
        Switch flag;
        b.readString(flag.name);
        in.field("value", flag.value, AnyValue);
        return flag;
    });
}

// Each team's relations to every team, its own included.
void readTeams(ByteBuffer& buffer, std::vector<Team>& teams) {
    // The stored number is the highest index, one less than the count. An upper bound of 2 means
    // three teams, with three relations read for each, nine in all; -1 means no teams, and both
    // loops are passed over.
    const std::int32_t upper = buffer.readUpperBound(4);
    FieldReader in(buffer, {});
    std::vector<Team> read;
    read.reserve(static_cast<std::size_t>(upper + 1));
    for (std::int32_t t = 0; t <= upper; ++t) {
        Team& team = read.emplace_back();
        buffer.readString(team.name);
        // Read one by one: the count is only as good as the bytes that follow.
        for (std::int32_t other = 0; other <= upper; ++other) {
            team.relations.push_back(in.number<std::int32_t>("relations", AnyValue));
        }
    }
    // Handed over once the whole table is read, so an error midway leaves the teams held before.
    teams = std::move(read);
}

void writeEquipmentAreas(ByteBuffer& buffer, const std::vector<EquipmentArea>& areas) {
    buffer.appendArray(std::span<const EquipmentArea>(areas), [](ByteBuffer& b, const EquipmentArea& area) {
        b.appendIdentifier(area.id);
        b.appendBlob(area.icon);
        b.appendString(area.name);
    });
}

void writeSwitches(ByteBuffer& buffer, const std::vector<Switch>& switches) {
    buffer.appendArray(std::span<const Switch>(switches), [](ByteBuffer& b, const Switch& flag) {
        b.appendString(flag.name);
        b.appendInt16(flag.value);
    });
}

// Each team with as many relations as there are teams: a short list is filled with neutral, a long one cut,
// so that the reader's count always matches.
void writeTeams(ByteBuffer& buffer, const std::vector<Team>& teams) {
    buffer.appendArray(std::span<const Team>(teams), [&teams](ByteBuffer& b, const Team& team) {
        b.appendString(team.name);
        for (std::size_t other = 0; other < teams.size(); ++other) {
            // With four teams, a team holding two relations is written with those two and then two
            // of Neutral; one holding six is written with its first four.
            b.appendInt32(other < team.relations.size() ? team.relations[other] : Neutral);
        }
    });
}

// Needs the data tables filled, as it looks up records in them; it therefore runs after
// loadDataFiles.
void resolveNewGameReferences(GameData& data, GameState& state) {
    for (Player& player : state.players) {
        resolvePlayerReferences(data, player);
        resolvePartyReferences(data, state, player);
    }
    for (std::int32_t t = 0; t <= upperBound(data.itemTypes); ++t) resolveItemTypeReferences(data, t);
}

}  // namespace

HeldNumbers loadGameInformation(ByteBuffer& buffer, bool fromSave, bool keepLoadedData, GameData& data,
                                GameState& state, const DataFileLoading& files) {
    // Emptied before the first read, so that a new game whose load fails before reaching these
    // tables is not left with the variables and switches of the game before it.
    if (!fromSave) {
        state.variables.clear();
        state.switches.clear();
    }
    const auto version = FieldReader(buffer, {}).number<std::int32_t>("version", AnyValue);
    if (fromSave) {
        readRunningGame(buffer, version, data.soundResources, state);
    } else {
        readDisplayOptions(buffer, data.display);
    }
    // Takes the data files rather than the buffer, so it runs for a saved game too: the writer
    // puts no statistics into the block.
    loadStatistics(data, files, version);
    readEquipmentAreas(buffer, data.equipmentAreas);
    readSystemScripts(buffer, std::array{0}, data, fromSave);
    if (version < OldestGameInformation) {
        raise(err::Custom, u"Data file is too new for this version of EngineYeb. Re-build with MapYeb.");
    }
    readSystemScripts(buffer, LaterSystemScripts, data, fromSave);
    if (version > MoreSystemScriptsAfter) readSystemScripts(buffer, NewerSystemScripts, data, fromSave);
    // The game information a new game starts from is the author's; a saved game's block is ours.
    HeldNumbers held;
    readPlayers(buffer, StoredForm{.version = version, .saved = fromSave, .held = fromSave ? nullptr : &held}, data,
                state);
    // Read to step over its bytes and then dropped; without it the variables would be read from
    // the wrong offset in those older saves.
    if (fromSave && version < UnusedTableBefore) FieldReader(buffer, {}).number<std::int32_t>("unused", AnyValue);
    readVariables(buffer, version, fromSave, state.variables);
    readSwitches(buffer, state.switches);
    readTeams(buffer, state.teams);
    // A saved game, or a new one told to keep the loaded data, goes on with the tables already in
    // data.
    if (!fromSave && !keepLoadedData) {
        loadDataFiles(data, files, buffer, version, held);
        resolveNewGameReferences(data, state);
        forgetBudgetStops(data);
    }
    // For a saved game and for a new one that kept its data this is the one place that resolves
    // the players, against tables loaded earlier.
    for (Player& player : state.players) resolvePlayerReferences(data, player);
    // Empty for a saved game: its players were read without a list to hold numbers in, and no data
    // files were loaded.
    return held;
}

void forgetBudgetStops(GameData& data) {
    for (Script& script : data.globalScripts) script.stoppedByBudget = false;
    for (ItemType& type : data.itemTypes) {
        for (Script& script : type.scripts) script.stoppedByBudget = false;
    }
}

void writeGameInformation(ByteBuffer& buffer, const GameData& data, const GameState& state) {
    buffer.appendInt32(SavedGameInformationVersion);
    // Built with the same version number that was just appended, so the version tests in the
    // shared template answer for the writer as they will for the reader of this block.
    FieldWriter sync(buffer, StoredForm{SavedGameInformationVersion, true});
    // With a held count of 4 the block stores 5, and a load of that save then holds 5.
    const std::int32_t savesMade = nextSaveCount(state);
    syncRunningGame(sync, state, savesMade);
    writeReference(buffer, state.currentMusic, state.currentMusicId, data.soundResources);
    writeEquipmentAreas(buffer, data.equipmentAreas);
    // One call covers what the reader takes in three steps; between those steps the reader
    // consumes no other bytes.
    syncScripts(sync, data.globalScripts, SavedSystemScripts);
    writePlayers(sync, data, state.players);
    writeScriptVariables(buffer, state.variables);
    writeSwitches(buffer, state.switches);
    writeTeams(buffer, state.teams);
}

// Passes the held count where the writer passes the next one, so describing a state does not make
// it look already saved.
void describeRunningGame(FieldDescriber& sync, const GameState& state) {
    syncRunningGame(sync, state, state.saveCount);
}

void describeSystemScripts(FieldDescriber& sync, const GameData& data) {
    syncScripts(sync, data.globalScripts, SavedSystemScripts);
}

// Derives the slots from SavedSystemScripts instead of listing them, so a slot added there leaves
// this set by itself and no script is described by both functions. As the list stands, these are
// slots 1 to 4 and whatever lies above 10.
void describeUnsavedSystemScripts(FieldDescriber& sync, const GameData& data) {
    std::vector<StoredScript> unsaved;
    for (int slot = 0; slot < GlobalScriptCount; ++slot) {
        const bool saved = std::ranges::any_of(SavedSystemScripts, [slot](StoredScript s) { return s.event == slot; });
        if (!saved) unsaved.push_back({slot});
    }
    syncScripts(sync, data.globalScripts, unsaved);
}

}  // namespace yeb
