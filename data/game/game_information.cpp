/*
 * Fills the game's data and running state from one byte buffer, which holds either the start data
 * of a new game or a saved game. The version number, read first, decides which fields are present
 * and how wide some of them are. Fields carry no tags, so the order of the reads is the format
 * itself, and a read added or left out shifts whatever comes after it. loadGameInformation calls
 * the small readers in that order and resolves the players' references at the end, when the tables
 * are in place.
 */
#include "data/game/game_information.h"

#include <array>

#include "base/error.h"
#include "base/text.h"
#include "data/game/game_information_players.h"
#include "data/game/references.h"
#include "data/stored_variant.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

// The ending of a name tells how the bound is compared: From includes the number itself, After
// excludes it, and Before means lower versions. So version 100408 has no scripts for slots 5 to 7,
// while 100409 has them.
constexpr std::int32_t MusicIdFrom = 100405;
constexpr std::int32_t StoredVariablesFrom = 100406;
constexpr std::int32_t MoreSystemScriptsAfter = 100408;
constexpr std::int32_t FreeCameraAfter = 100415;
constexpr std::int32_t CameraViewFrom = 100418;
constexpr std::int32_t UnusedTableBefore = 100423;
constexpr std::int32_t HudByteFrom = 100443;

// Slots of globalScripts in buffer order: 8, 9 and 10 precede 5, 6 and 7. Merging the two lists in
// numeric order would put scripts into the wrong slots.
constexpr std::array<int, 3> LaterSystemScripts{8, 9, 10};
constexpr std::array<int, 3> NewerSystemScripts{5, 6, 7};

void readDisplayOptions(ByteBuffer& buffer, DisplayOptions& display) {
    display.showMarkers = buffer.readInt16();
    display.showDials = buffer.readInt16();
    display.showNumbers = buffer.readInt16();
    display.showShadows = buffer.readInt16();
    // The number of colours read is the size of the array in DisplayOptions, so resizing that
    // array changes the file format.
    for (std::int32_t& colour : display.interfaceColours) colour = buffer.readInt32();
}

// The sound playing as music: by identifier, or by name in older saves (the last sound of that name wins).
void readMusic(ByteBuffer& buffer, std::int32_t version, const std::vector<SoundResource>& sounds, GameState& state,
               const PlayMusic& playMusic) {
    std::int32_t music = NoRecord;
    if (version >= MusicIdFrom) {
        state.currentMusicId = buffer.readIdentifier();
        // A zero identifier means that no music was playing; any other is marked unresolved before
        // resolveReference gets it together with the sound table.
        music = state.currentMusicId.isZero() ? NoRecord : UnresolvedRecord;
        resolveReference(music, state.currentMusicId, sounds);
    } else {
        const std::u16string name = buffer.readString();
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            // There is no break after a match, so with equal names at 2 and 5 the result is 5.
            // Without a match, music stays NoRecord.
            if (!equalsNoCase(sounds[i].name, name)) continue;
            music = static_cast<std::int32_t>(i);
            state.currentMusicId = sounds[i].id;
        }
    }
    // This runs in the middle of the load, before scripts, players and variables are read, so the
    // callback must not depend on them. It may also be empty.
    if (playMusic) playMusic(music);
}

// What a saved game keeps of the running game before its tables.
void readRunningGame(ByteBuffer& buffer, std::int32_t version, const std::vector<SoundResource>& sounds,
                     GameState& state, const PlayMusic& playMusic) {
    state.gameClockMs = buffer.readInt32();
    state.saveCount = buffer.readInt32();
    state.stepsWalked = buffer.readInt32();
    // Older saves hold four bytes here, of which the lowest is kept: 257 becomes 1. All four must
    // be consumed to keep the following reads aligned.
    state.hudWanted = version >= HudByteFrom ? buffer.readByte() : static_cast<std::uint8_t>(buffer.readInt32() & 0xFF);
    state.cameraPanActive = buffer.readByte();
    if (version > FreeCameraAfter) state.freeCamera = buffer.readByte();
    state.cameraPanStartX = buffer.readInt32();
    state.cameraPanStartY = buffer.readInt32();
    state.cameraPanTargetX = buffer.readInt32();
    state.cameraPanTargetY = buffer.readInt32();
    state.cameraPanElapsed = buffer.readInt32();
    state.cameraPanDuration = buffer.readInt32();
    state.cameraFollowKind = buffer.readInt32();
    state.cameraFollowMap = buffer.readInt32();
    state.cameraFollowIndex = buffer.readInt32();
    state.saveDisabled = buffer.readByte();
    state.fadeColour = buffer.readInt32();
    state.fadeMode = buffer.readByte();
    state.fadeKind = buffer.readInt32();
    state.fadeElapsed = buffer.readInt32();
    state.fadeDuration = buffer.readInt32();
    if (version >= CameraViewFrom) {
        state.cameraAngle = buffer.readFloat32();
        state.cameraDistance = buffer.readFloat32();
    } else {
        // Older saves hold no view, so both values are set here; otherwise the view of the game
        // that ran before would remain.
        state.cameraAngle = StartCameraAngle;
        state.cameraDistance = static_cast<float>(OldSaveCameraDistance);
    }
    readMusic(buffer, version, sounds, state, playMusic);
}

void readEquipmentAreas(ByteBuffer& buffer, std::vector<EquipmentArea>& areas) {
    // The 24 is the least space one area takes: a 16-byte identifier plus the lengths of the blob
    // and the name.
    areas = buffer.readArray<EquipmentArea>(24, [](ByteBuffer& b) {
        EquipmentArea area;
        area.id = b.readIdentifier();
        area.icon = b.readBlob();
        area.name = b.readString();
        return area;
    });
}

void readSystemScripts(ByteBuffer& buffer, std::span<const int> slots, GameData& data, bool fromSave) {
    for (int slot : slots) readScript(buffer, data.globalScripts[static_cast<std::size_t>(slot)], fromSave, false);
}

// A new game starts every variable at 0, whatever the file stored.
void readVariables(ByteBuffer& buffer, std::int32_t version, bool fromSave, std::vector<ScriptVariable>& variables) {
    const bool storedVariants = version >= StoredVariablesFrom;
    variables = buffer.readArray<ScriptVariable>(storedVariants ? 5 : 8, [&](ByteBuffer& b) {
        ScriptVariable variable;
        variable.name = b.readString();
        variable.value = storedVariants ? readVariant(b) : valueFromText(b.readString());
        // The stored value is read even for a new game, because the buffer has to move past it.
        if (!fromSave) variable.value = Variant::fromLong(0);
        return variable;
    });
}

void readSwitches(ByteBuffer& buffer, std::vector<Switch>& switches) {
    switches = buffer.readArray<Switch>(6, [](ByteBuffer& b) {
        Switch flag;
        flag.name = b.readString();
        flag.value = b.readInt16();
        return flag;
    });
}

// Each team's relations to every team, its own included.
void readTeams(ByteBuffer& buffer, std::vector<Team>& teams) {
    // The stored number is the last index, not the count: 2 means three teams with three relations
    // each, and -1 means none.
    const std::int32_t upper = buffer.readUpperBound(4);
    // Teams are collected apart and moved over at the end, so a read that raises leaves the
    // previous list whole.
    std::vector<Team> read;
    read.reserve(static_cast<std::size_t>(upper + 1));
    for (std::int32_t t = 0; t <= upper; ++t) {
        Team& team = read.emplace_back();
        team.name = buffer.readString();
        // Read one by one: the count is only as good as the bytes that follow.
        for (std::int32_t other = 0; other <= upper; ++other) team.relations.push_back(buffer.readInt32());
    }
    teams = std::move(read);
}

// Needs the tables that loadDataFiles fills, so it must run after it.
void resolveNewGameReferences(GameData& data, GameState& state) {
    for (Player& player : state.players) {
        resolvePlayerReferences(data, player);
        resolvePartyReferences(data, state, player);
    }
    for (std::int32_t t = 0; t <= upperBound(data.itemTypes); ++t) resolveItemTypeReferences(data, t);
}

}  // namespace

void loadGameInformation(ByteBuffer& buffer, bool fromSave, bool keepLoadedData, GameData& data, GameState& state,
                         const GameInformationLoading& loading) {
    // For a save the old lists stay until their readers replace them; for a new game they are
    // already empty if the load fails before that.
    if (!fromSave) {
        state.variables.clear();
        state.switches.clear();
    }
    const std::int32_t version = buffer.readInt32();
    if (fromSave) {
        readRunningGame(buffer, version, data.soundResources, state, loading.playMusic);
    } else {
        readDisplayOptions(buffer, data.display);
    }
    loadStatistics(data, loading.files, version);
    readEquipmentAreas(buffer, data.equipmentAreas);
    readSystemScripts(buffer, std::array{0}, data, fromSave);
    if (version < OldestGameInformation) {
        raise(err::Custom, u"Data file is too new for this version of EngineYeb. Re-build with MapYeb.");
    }
    readSystemScripts(buffer, LaterSystemScripts, data, fromSave);
    if (version > MoreSystemScriptsAfter) readSystemScripts(buffer, NewerSystemScripts, data, fromSave);
    readPlayers(buffer, version, fromSave, data, state);
    // The value has no use any more, but skipping the read would shift the variables that follow.
    if (fromSave && version < UnusedTableBefore) buffer.readInt32();
    readVariables(buffer, version, fromSave, state.variables);
    readSwitches(buffer, state.switches);
    readTeams(buffer, state.teams);
    // loadDataFiles receives the buffer where readTeams left it, so no read may be added between
    // them. keepLoadedData matters for a new game only.
    if (!fromSave && !keepLoadedData) {
        loadDataFiles(data, loading.files, buffer, version);
        resolveNewGameReferences(data, state);
    }
    // Runs on each path; for a save or kept data it is the only place in this function that
    // resolves the players.
    for (Player& player : state.players) resolvePlayerReferences(data, player);
}

}  // namespace yeb
