/*
 * Builds a small game in memory and brings it into a state worth saving, for the tests of saving
 * and loading. The constructor fills the container with an intro, a town and an interface map,
 * startGame loads these into a Game, playGame sets values by index in what was loaded, and games
 * binds the Game to the services a save or load calls. The order matters: playGame counts on the
 * lists that the town file declares. The free functions at the end read files back and compare raw
 * streams apart from their save count.
 */
#include "saved_game_testing.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/text.h"
#include "data/byte_buffer.h"
#include "game/game_information.h"
#include "support/data_file_writer.h"
#include "support/game_information_writer.h"
#include "support/map_file_writer.h"
#include "support/saved_game_writer.h"
#include "world/map_loader.h"

namespace yeb::test {

namespace {

// Offset of the save count in a raw stream: the save version, the block version, the play time.
constexpr std::size_t SaveCountOffset = 12;

// A complete character entry as bytes, which introFile embeds in its party member. Its stat has
// the same identifier as the member's own stats there.
Bytes partyCharacter() {
    CharacterSpec plan;
    plan.name = u"Member";
    plan.stats = {{statsNamed(3).stats[0].id, 30, 40}};
    BufferWriter out;
    writeCharacterEntry(out, plan, MapFormat{100445, false});
    return out.data();
}

// The order of the variables counts, as playGame sets Gold and Name by the indexes 0 and 1. Only
// the first area has a picture, so an icon with bytes and one without are both stored.
Bytes introFile() {
    GameInformationSpec plan;
    plan.areas = {{makeIdentifier(60), pictureBytes(3), u"Weapon"}, {makeIdentifier(61), {}, u"Armour"}};
    plan.systemScripts[0] = scriptCalling(u"Start");
    MemberSpec member;
    member.minimumLevel = 1;
    member.maximumLevel = 2;
    member.stats = {{statsNamed(3).stats[0].id, {10, 20}}};
    member.valueList = {4};
    member.characterRecord = partyCharacter();
    PlayerSpec player;
    player.money = 12345;
    player.inventory = {{makeIdentifier(10), 2}};
    player.party = {member};
    plan.players = {player};
    plan.variables = {{u"Gold", 0}, {u"Name", 0}};
    plan.switches = {{u"Lever", -1}};
    plan.teams = {{u"Us", {1, -1}}, {u"Them", {-1, 1}}};
    return writeGameInformation(plan);
}

CharacterSpec characterAt(float x, float y) {
    CharacterSpec plan;
    plan.x = x;
    plan.y = y;
    return plan;
}

// The sizes of these lists are what playGame and the damage tests index into: four characters (0
// to 3), two fields, and a single door, vehicle, turret and zone, each at index 0. Removing an
// entry here makes those indexes invalid.
Bytes townFile() {
    MapFileSpec plan;
    plan.header.width = 7;
    plan.header.height = 7;
    plan.dynamicObjects.resize(1);
    plan.doors.resize(1);
    ZoneSpec zone;
    zone.rect = {0, 0, 64, 64};
    plan.zones = {zone};
    plan.blockingRects = {{96, 96, 128, 128}};
    plan.characters = {characterAt(40, 40), characterAt(100, 40), characterAt(40, 160), characterAt(200, 200)};
    plan.vehicles.resize(1);
    plan.sceneries.resize(1);
    plan.mapItems.resize(1);
    plan.lights.resize(1);
    plan.wallBlocks.resize(1);
    plan.turrets.resize(1);
    SpawnSpec spawn;
    spawn.x = 200;
    spawn.y = 200;
    plan.spawns = {spawn};
    plan.fields.resize(2);
    return writeMapFile(plan);
}

// Marks itself as an interface with -1, a value the round trip test expects back unchanged, and
// has -1 for width and height where the town has 7.
Bytes hallFile() {
    MapFileSpec plan;
    plan.header.width = -1;
    plan.header.height = -1;
    plan.header.isInterface = -1;
    plan.fields.resize(1);
    return writeMapFile(plan);
}

// Arrays as a loaded game holds them: stored arrays read back as arrays of dynamic values.
Variant stringArray() {
    return Variant::fromArray(VarType::Variant, {Variant::fromString(u"a"), Variant::fromString(u"")});
}

Variant longArray() {
    return Variant::fromArray(VarType::Variant, {Variant::fromLong(7), Variant::fromLong(-8)});
}

// A variable of every stored tag.
std::vector<ScriptVariable> everyTag(const std::u16string& prefix) {
    // Tests pick values by position, such as the double at index 2 and the array of texts at index
    // 3, so new values belong at the end. The last name stays empty whatever the prefix is.
    return {{prefix + u"Text", Variant::fromString(u"hello")},
            {prefix + u"Long", Variant::fromLong(-5)},
            {prefix + u"Double", Variant::fromDouble(0.1)},
            {prefix + u"Texts", stringArray()},
            {prefix + u"Longs", longArray()},
            {prefix + u"Empty", Variant()},
            {u"", Variant::fromBoolean(true)}};
}

// The index comes first and the owner second: (character, 1, 0) is character 1 of map 0.
ScriptValue objectValue(ScriptValueKind kind, std::int32_t index, std::int32_t owner) {
    return {kind, Variant::fromLong(index), Variant::fromLong(owner)};
}

}  // namespace

// The reader in files is made while resources is still empty. That works because the entries are
// assigned at the end of this constructor, before startGame reads the first of them.
SavedGameFixture::SavedGameFixture()
    : saveFolder(folder.path() / "game"),
      files{resources, entriesFromMemory(resources, u"GAME.YRC"), saveFolder, colourLerpOf(math), notices} {
    std::filesystem::create_directories(saveFolder);
    ContainerSpec container = minimalGame();
    container.entries.emplace_back("INTRO.yst", introFile());
    container.entries.emplace_back("Town.ymp", townFile());
    container.entries.emplace_back("Hall.yui", hallFile());
    std::vector<ResourceEntry> table;
    for (const ContainerEntrySpec& entry : container.entries) table.push_back({fromUtf8(entry.name), entry.data});
    resources.assign(std::move(table));
}

// Replaces the entry of exactly this name or adds a new one, which then stands last in the table.
// Maps already loaded into a Game keep their contents; the next startGame or loadGame meets the
// new bytes.
void SavedGameFixture::store(const std::u16string& name, Bytes bytes) {
    std::vector<ResourceEntry> entries = resources.entries();
    std::erase_if(entries, [&](const ResourceEntry& entry) { return entry.name == name; });
    entries.push_back({name, std::move(bytes)});
    resources.assign(std::move(entries));
}

// The game information has to come first, because the maps are loaded into the data and state it
// fills. Town before Hall makes them maps[0] and maps[1], the indexes used throughout the tests.
void SavedGameFixture::startGame(Game& game) {
    ByteBuffer intro = copyEntry(files.readEntry, u"INTRO.yst");
    loadGameInformation(intro, false, false, game.data, game.state, files);
    MapLoader loader{resources, WorldContext{game.data, game.state, math, worldServices, worldView, noWindows()},
                     readers, loads, -1};
    loadMapByName(loader, u"Town", false);
    loadMapByName(loader, u"Hall", true);
}

// Needs a game fresh from startGame, since it writes to elements that must already exist. Links
// that run both ways are set on both sides, such as character 0 with vehicle 0 and character 2
// with turret 0, so that the state passes the index checks of a load.
void SavedGameFixture::playGame(Game& game) {
    GameState& state = game.state;
    const GameData& data = game.data;
    state.gameClockMs = 98765;
    // The first save raises the count before writing it, so its stream holds 5.
    state.saveCount = 4;
    state.stepsWalked = 321;
    state.cameraAngle = 0.25f;
    state.cameraFollowKind = FollowCharacter;
    state.cameraFollowMap = 0;
    state.cameraFollowIndex = 1;
    state.fadeColour = 0x12345678;
    // A record the game does not have: the index is unresolved while the identifier is kept, so
    // that a save can write the identifier back. The second inventory entry and the first piece of
    // character 1 are set up in the same way.
    state.currentMusic = UnresolvedRecord;
    state.currentMusicId = RecordId{makeIdentifier(77)};
    state.variables[0].value = Variant::fromLong(500);
    state.variables[1].value = Variant::fromString(u"Ann");

    Map& town = state.maps[0];
    town.alarm = 1;
    town.doors[0].openAmount = 0.5f;
    town.doors[0].openFuture = 1.0f;
    town.doors[0].doorType = 0;
    Character& driver = town.characters[0];
    driver.vehicleIndex = 0;
    driver.followTarget = 1;
    driver.attackTarget = 2;
    driver.zoneInside = 0;
    driver.team = 1;
    town.vehicles[0].driver = 0;
    town.vehicles[0].vehicleZone = 0;
    town.vehicles[0].steer = 1;
    town.vehicles[0].throttle = -1;
    Character& packer = town.characters[1];
    packer.commandQueue = {3, 4};
    packer.commandQueueTop = 1;
    packer.inventory = {{0, data.itemTypes[0].id, 0, 2}, {UnresolvedRecord, RecordId{makeIdentifier(201)}, 0, 1}};
    packer.pieces[0] = UnresolvedRecord;
    packer.pieceIds[0] = RecordId{makeIdentifier(222)};
    town.turrets[0].mannedBy = 2;
    town.turrets[0].turretTarget = 0;
    town.characters[2].turretIndex = 0;
    town.fields[0].value = Variant::fromString(u"Score");
    town.fields[1].value = Variant::fromLong(42);
    // Two shots that differ only in their kind; the round trip expects the 99 to come back
    // unchanged.
    for (std::uint8_t kind : {std::uint8_t{4}, std::uint8_t{99}}) {
        Projectile shot;
        shot.kind = kind;
        shot.shooter = 0;
        shot.turret = 0;
        shot.lastZone = 0;
        shot.weapon = 0;
        shot.look = UnresolvedRecord;
        shot.x = 12.5f;
        shot.angle = 1.25f;
        town.projectiles.push_back(shot);
    }

    ScriptRuntime& scripts = state.scripts;
    WaitRecord wait;
    wait.ownerKind = ScriptOwnerKind::character;
    wait.ownerIndex = 1;
    wait.event = 2;
    wait.resumeLine = 7;
    wait.mode = WaitMode::all;
    wait.waitMs = 250;
    wait.inputBits = WaitInputAction;
    wait.waitCharacter = 3;
    wait.frame.map = 0;
    // Holds a marker in place of a character's index, so a check of this field must let the marker
    // through.
    wait.frame.relateCharacter = RelatedIsItem;
    wait.frame.relateItem = 1;
    wait.frame.localVariables = everyTag(u"L");
    wait.frame.staticVariables = everyTag(u"S");
    // The second record keeps its default values, so that a wait with nothing filled in is stored
    // as well.
    scripts.waitRecords = {wait, WaitRecord{}};

    LerpRecord plain;
    plain.property = u"X";
    plain.object = objectValue(ScriptValueKind::character, 1, 0);
    plain.startValue = Variant::fromSingle(1.0f);
    plain.targetValue = Variant::fromSingle(9.0f);
    plain.elapsedMs = 10;
    plain.durationMs = 100;
    // Copied once the times and values of plain are set, so both records share them. The first
    // stays without arguments and the second gets two, an object and a plain number.
    LerpRecord withArguments = plain;
    withArguments.property = u"Colour";
    withArguments.object = ScriptValue::plain(Variant());
    withArguments.arguments = {objectValue(ScriptValueKind::door, 0, 0), ScriptValue::plain(Variant::fromLong(3))};
    withArguments.isColour = 1;
    scripts.lerpRecords = {plain, withArguments};
}

// The callbacks live in the fixture and are replaced by each call, so music requests reach the
// Game passed last, even through an older SavedGames. They hold that Game by reference, so it must
// outlive their use.
SavedGames SavedGameFixture::games(Game& game, FileCalls fileCalls) {
    // A fixed draw makes the loading picture predictable: 0.5 of the 4 pictures given below is
    // picture 2.
    savedGameServices.onDraw = [] { return 0.5f; };
    savedGameServices.onMusic = [this, &game](std::int32_t music) {
        calls.music.push_back(music);
        // Changes the game as well as noting the call: a negative index leaves NoRecord as the
        // current music.
        game.state.currentMusic = music < 0 ? NoRecord : music;
    };
    savedGameServices.onIconTextures = [this](GameData&) { ++calls.iconRemakes; };
    return SavedGames{game.data, game.state, math, files, readers, savedGameServices, std::move(fileCalls), 4};
}

// A file that cannot be opened gives empty bytes and no error, so a comparison with expected
// contents is what reveals it.
Bytes fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes rawStreamOf(const std::filesystem::path& file) {
    return inflateSavedGameFile(fileBytes(file));
}

// Reads bytes 12 to 15, so raw must be at least 16 bytes long. The copy avoids reading an integer
// through a pointer that may not be aligned for it.
std::int32_t saveCountOf(const Bytes& raw) {
    std::int32_t count = 0;
    std::memcpy(&count, raw.data() + SaveCountOffset, sizeof(count));
    return count;
}

// Works on its own copy of the stream. Two saves of the same game differ in their count, so tests
// set one count to the other's before comparing whole streams.
Bytes withSaveCount(Bytes raw, std::int32_t count) {
    std::memcpy(raw.data() + SaveCountOffset, &count, sizeof(count));
    return raw;
}

std::vector<std::string> folderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted to make them
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace yeb::test
