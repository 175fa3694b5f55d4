/*
 * Loads game information in its two forms, the new-game file "INTRO.yst" and the global block of a
 * saved game, and checks the resulting GameData and GameState. Helper functions build a spec, the
 * test writer turns it into bytes, and the fixture's load() reads them against a small game held
 * in memory. A saved block is normally loaded after the new-game file, because its records are
 * resolved against the item types, statistics and sounds which that load brings in. Further tests
 * write the block back out and compare bytes, and feed in damaged, outdated or out-of-range input
 * to check the error and the place it names.
 */
#include "game/game_information.h"

#include <limits>

#include "mathlib/binding/math_library.h"
#include "party_character_fixture.h"
#include "support/data_file_writer.h"
#include "support/game_information_writer.h"
#include "support/temp_folder.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

// The seeds tie the specs to the minimal game: there the gun resolves to item type 0 and the
// bullets to item type 1. The two areas exist only through game() below.
const Identifier GunId = makeIdentifier(10);
const Identifier BulletsId = makeIdentifier(11);
const Identifier WeaponArea = makeIdentifier(60);
const Identifier ArmourArea = makeIdentifier(61);
const Identifier BodyId = makeIdentifier(40);
const Identifier ShirtId = makeIdentifier(49);
// Takes 0 to 2, the places of the three statistics the tests expect in the game.
Identifier statId(int n) {
    return statsNamed(3).stats[static_cast<std::size_t>(n)].id;
}

// Builds a member with levels 1 to 3 whose stored character disagrees with what a new game gives
// it, so the tests can tell which stored values are replaced.
MemberSpec member(std::int32_t version, std::uint8_t nonExistent = 0) {
    MemberSpec m;
    m.minimumLevel = 1;
    m.maximumLevel = 3;
    m.experienceBase = 4;
    m.experienceStep = 677;
    // The middle row belongs to no known statistic: its three values must be read past without
    // landing in the table. The third statistic has no row, so its levels stay 0.
    m.stats = {{statId(0), {10, 20, 30}}, {makeIdentifier(250), {99, 99, 99}}, {statId(1), {1, 2, 3}}};
    m.valueList = {4, 5};
    PartyCharacterFixture c;
    c.nonExistent = nonExistent;
    // A new game replaces this 80 with the level table's value, which is 0 for this statistic.
    c.stats = {{statId(2), 80}};
    c.pieceIds[BodyPiece] = BodyId;
    c.pieceIds[ShirtPiece] = ShirtId;
    c.inventory = {{BulletsId, 30}};
    // The gun is worn in both areas, but a new game empties the first, so only one gun adds to the
    // statistics.
    c.equipment = {{WeaponArea, GunId}, {ArmourArea, GunId}};
    m.characterRecord = writePartyCharacter(c, version);
    return m;
}

// Builds complete game information for a version. Several values, such as the controlled member
// and the map, are ones a new game must replace and a saved game must keep.
GameInformationSpec game(std::int32_t version) {
    GameInformationSpec plan;
    plan.version = version;
    plan.displaySwitches = {-1, 0, -1, 0};
    // Each colour carries its own index, so entry 13 must read back as 0x1100000D.
    for (int i = 0; i < 14; ++i) plan.interfaceColours[static_cast<std::size_t>(i)] = 0x11000000 + i;
    plan.areas = {{WeaponArea, pictureBytes(1), u"Weapon"}, {ArmourArea, {}, u"Armour"}};
    // Slot 2 gets no script here because the new-game test expects that one from the statistics
    // file.
    for (int slot : {0, 5, 6, 7, 8, 9, 10})
        plan.systemScripts[static_cast<std::size_t>(slot)] = scriptCalling(u"System" + toText(slot));
    PlayerSpec player;
    // Money is stored in ten-thousandths: this is 1000 units.
    player.money = 1000 * 10000;
    // Seed 200 matches no item type, so that entry loads with index -2 while keeping its
    // identifier and count.
    player.inventory = {{GunId, 2}, {makeIdentifier(200), 1}};
    // Member 5 does not exist in a party of one. A new game picks the first existing member
    // instead, and leaves the 5 alone when there is none.
    player.controlledMember = 5;
    player.party = {member(version)};
    player.mapIndex = 2;
    plan.players = {player};
    plan.variables = {{u"Gold", 5}};
    plan.switches = {{u"Door", -1}};
    plan.teams = {{u"Us", {1, -1}}, {u"Them", {-1, 1}}};
    plan.unusedTableUpper = 1;
    return plan;
}

// The running values a saved block adds to the game information. They differ from their starting
// values, and the six pan numbers differ from each other, so a field read from the wrong place is
// noticed.
RunningGameSpec running() {
    RunningGameSpec r;
    r.gameClockMs = 123456;
    r.saveCount = 7;
    r.stepsWalked = 999;
    r.hudWanted = 0;
    r.cameraPanActive = 1;
    r.freeCamera = 1;
    r.pan = {1, 2, 3, 4, 5, 6};
    r.follow = {1, 0, 3};
    r.saveDisabled = 1;
    r.fadeColour = 0x7F000000;
    r.fadeMode = 2;
    r.fadeKind = -4;
    r.fadeElapsed = 100;
    r.fadeDuration = 300;
    r.cameraAngle = 0.5f;
    r.cameraDistance = 750.0f;
    // The identifier and the name both lead to the second sound, since older blocks find their
    // music by name and newer ones by identifier.
    r.musicId = makeIdentifier(9);
    r.musicName = u"sound";
    return r;
}

// Holds one game's resources, data and state. Successive load() calls work on the same data and
// state, so a test that needs a fresh start assigns new ones itself.
class GameInformation : public ::testing::Test {
  protected:
    GameInformation() {
        std::filesystem::create_directories(gameFolder);
        ContainerSpec container = minimalGame();
        SoundSpec second;
        second.id = makeIdentifier(9);
        // Matches the saved music name except for case and comes second in the table, which lets
        // the saved-game test check that the last match wins.
        second.name = u"SOUND";
        container.entries.emplace_back("1.yso", writeSoundFile(second));
        std::vector<ResourceEntry> table;
        for (const ContainerEntrySpec& entry : container.entries) table.push_back({fromUtf8(entry.name), entry.data});
        resources.assign(std::move(table));
    }

    // Reads either form of game information; fromSave must agree with the writer that made the
    // bytes. The buffer's name, "SAVE" or "INTRO.yst", is what the error tests look for in
    // messages. The result tells which numbers were held at a bound.
    HeldNumbers load(const Bytes& bytes, bool fromSave, bool keepLoadedData = false) {
        const DataFileLoading files{resources, entriesFromMemory(resources, u"GAME.YRC"), gameFolder,
                                    colourLerpOf(math), messages};
        ByteBuffer buffer(bytes, fromSave ? u"SAVE" : u"INTRO.yst");
        return loadGameInformation(buffer, fromSave, keepLoadedData, data, state, files);
    }
    // Party characters live in the map with index -1, in one list shared by the players.
    const Character& partyCharacter(std::size_t i) const { return state.maps[-1].characters.at(i); }

    // Must stay above gameFolder, whose initializer calls folder.path(); members are initialized
    // in the order they are declared.
    TempFolder folder;
    std::filesystem::path gameFolder = folder.path() / "game";
    Resources resources;
    MathLibrary math{MathLibrary::besideProgram()};
    std::vector<std::u16string> messages;
    GameData data;
    GameState state;
};

TEST_F(GameInformation, ANewGameReadsEveryStoredVersion) {
    // 100396 is the oldest version accepted, and 100408 and 100409 lie on either side of the
    // change that added script slot 5.
    for (std::int32_t version : {100396, 100405, 100406, 100408, 100409, 100422, 100423, 100445}) {
        SCOPED_TRACE(version);
        data = GameData{};
        state = GameState{};
        // Files up to 100408 do not store slot 5, so a script already there must survive the load.
        data.globalScripts[5] = scriptCalling(u"Kept");
        load(writeGameInformation(game(version)), false);

        EXPECT_EQ(data.display.showMarkers, -1);
        EXPECT_EQ(data.display.showShadows, 0);
        EXPECT_EQ(data.display.interfaceColours[13], 0x1100000D);
        ASSERT_EQ(data.equipmentAreas.size(), 2u);
        EXPECT_EQ(data.equipmentAreas[0].icon, pictureBytes(1));
        EXPECT_EQ(data.equipmentAreas[1].name, u"Armour");
        EXPECT_EQ(data.globalScripts[0], scriptCalling(u"System0"));
        EXPECT_EQ(data.globalScripts[10], scriptCalling(u"System10"));
        EXPECT_EQ(data.globalScripts[5], scriptCalling(version > 100408 ? u"System5" : u"Kept"));
        EXPECT_EQ(data.globalScripts[2], scriptCalling(u"StatChanged"));  // from the statistics file
        ASSERT_EQ(data.itemTypes.size(), 2u);                             // the data files were loaded
        EXPECT_EQ(data.itemTypes[0].ammunition, 1);                       // and resolved

        ASSERT_EQ(state.players.size(), 1u);
        const Player& player = state.players[0];
        EXPECT_EQ(player.money.scaled, 1000 * 10000);
        // The stored map 2 and controlled member 5 are dropped: a new game starts on no map, led
        // by its first existing member.
        EXPECT_EQ(player.mapIndex, -1);
        EXPECT_EQ(player.controlledMember, 0);
        ASSERT_EQ(player.inventory.size(), 2u);
        EXPECT_EQ(player.inventory[0], (InventoryEntry{0, recordId(GunId), 0, 2}));
        EXPECT_EQ(player.inventory[1], (InventoryEntry{-2, recordId(makeIdentifier(200)), 0, 1}));
        ASSERT_EQ(player.party.size(), 1u);
        const PartyMember& m = player.party[0];
        EXPECT_EQ(m.character, 0);
        EXPECT_EQ(m.experienceStep, 677);
        // Level first, then statistic: level 2 of the row 10, 20, 30 is 20. The next line takes
        // level 3 of the second statistic, which also proves that the unknown row between them was
        // skipped.
        EXPECT_EQ(m.statTable.at(2, 0), 20);
        EXPECT_EQ(m.statTable.at(3, 1), 3);
        EXPECT_EQ(m.statTable.at(1, 2), 0);  // not stored
        EXPECT_EQ(m.valueList, (std::vector<std::int32_t>{4, 5}));

        ASSERT_EQ(state.maps[-1].characters.size(), 1u);
        const Character& c = partyCharacter(0);
        EXPECT_EQ(c.name, u"P0");
        EXPECT_EQ(c.playerIndex, 0);
        EXPECT_EQ(c.member, 0);
        EXPECT_EQ(c.followTarget, -1);
        EXPECT_EQ(c.equipment[0].itemType, -1);  // the first area starts empty
        EXPECT_EQ(c.equipment[1].itemType, 0);
        EXPECT_EQ(c.inventory.at(0).itemType, 1);
        EXPECT_EQ(c.pieces[BodyPiece], 0);
        // member() sets identifiers only for the body and the shirt, yet arms and sleeves must end
        // up with an index too.
        EXPECT_EQ(c.pieces[ArmsPiece], 0);
        EXPECT_EQ(c.pieces[SleevesPiece], 0);
        // The lowest level's statistics, raised by the gun worn in the second area.
        ASSERT_EQ(c.stats.size(), 3u);
        EXPECT_EQ(c.stats[0], (StatValue{10, 10}));
        // Level 1 gives this statistic 1 and the worn gun brings it to 6. Had the gun in the first
        // area counted as well, the result would be higher.
        EXPECT_EQ(c.stats[1], (StatValue{6, 6}));
        EXPECT_EQ(c.stats[2], (StatValue{0, 0}));

        ASSERT_EQ(state.variables.size(), 1u);
        EXPECT_EQ(state.variables[0].name, u"Gold");
        // A new game keeps the variable's name but starts it at 0 instead of the stored 5;
        // switches and teams keep their stored values.
        EXPECT_TRUE(sameVariant(state.variables[0].value, Variant::fromLong(0)));
        EXPECT_EQ(state.switches, (std::vector<Switch>{{u"Door", -1}}));
        EXPECT_EQ(state.teams, (std::vector<Team>{{u"Us", {1, -1}}, {u"Them", {-1, 1}}}));
    }
}

TEST_F(GameInformation, ThePartyFollowsItsNearestExistingMember) {
    struct Case {
        std::vector<std::uint8_t> nonExistent;
        std::int32_t controlled;
        std::vector<std::int32_t> follows;
    };
    // With flags 0, 1, 0 the first member leads, and the third follows it past the absent second.
    // With 1, 0, 0 the second leads, and neither it nor the absent first has anyone to follow.
    // With nobody present the stored controlled member 5 stays.
    for (const Case& test :
         {Case{{0, 1, 0}, 0, {-1, 0, 0}}, Case{{1, 0, 0}, 1, {-1, -1, 1}}, Case{{1, 1}, 5, {-1, -1}}}) {
        GameInformationSpec plan = game(100445);
        plan.players[0].party.clear();
        for (std::uint8_t absent : test.nonExistent) plan.players[0].party.push_back(member(100445, absent));
        state = GameState{};
        load(writeGameInformation(plan), false);
        EXPECT_EQ(state.players[0].controlledMember, test.controlled);
        for (std::size_t i = 0; i < test.follows.size(); ++i) {
            EXPECT_EQ(partyCharacter(i).followTarget, test.follows[i]) << i;
            EXPECT_EQ(partyCharacter(i).name, u"P" + toText(static_cast<long long>(i)));
        }
    }
}

TEST_F(GameInformation, EveryPlayersPartyKeepsItsOwnCharacters) {
    GameInformationSpec plan = game(100445);
    plan.players.push_back(plan.players[0]);
    // The copied player already had one member, so the second party now has two and the game three
    // characters.
    plan.players[1].party.push_back(member(100445));
    load(writeGameInformation(plan), false);
    ASSERT_EQ(state.maps[-1].characters.size(), 3u);
    EXPECT_EQ(state.players[0].party[0].character, 0);
    EXPECT_EQ(state.players[1].party[0].character, 1);
    EXPECT_EQ(state.players[1].party[1].character, 2);
    // A follow target is an index into the shared character list: character 2 follows character 1,
    // which is member 0 of its own party.
    EXPECT_EQ(partyCharacter(2).followTarget, 1);
    EXPECT_EQ(partyCharacter(2).playerIndex, 1);
    EXPECT_EQ(partyCharacter(2).member, 1);
}

TEST_F(GameInformation, ASavedGameReadsItsGlobalBlockInEveryStoredVersion) {
    for (std::int32_t version : {100396, 100404, 100405, 100415, 100416, 100417, 100418, 100442, 100443, 100445}) {
        SCOPED_TRACE(version);
        state = GameState{};
        // The new game must come first: the saved block brings no item types, and its inventory
        // and equipment are resolved against those already loaded.
        load(writeGameInformation(game(100445)), false);
        const std::size_t itemTypes = data.itemTypes.size();
        GameInformationSpec saved = game(version);
        // The saved copy differs from the new game in leader, party size, inventory and variables,
        // so each check below shows that the value came from the save.
        saved.players[0].controlledMember = 1;
        saved.players[0].party.push_back(member(version));
        saved.players[0].inventory.pop_back();
        saved.variables = {{u"Gold", 5}, {u"Silver", -3}};
        // These are the opposite of the switches loaded before; finding the old ones afterwards
        // proves that the saved ones are not applied.
        saved.displaySwitches = {0, -1, 0, -1};
        load(writeSavedGlobalBlock(saved, running()), true);

        EXPECT_EQ(state.gameClockMs, 123456);
        EXPECT_EQ(state.saveCount, 7);
        EXPECT_EQ(state.stepsWalked, 999);
        EXPECT_EQ(state.hudWanted, 0);
        EXPECT_EQ(state.cameraPanActive, 1);
        // Blocks up to 100415 do not give this flag, so it stays 0 although running() sets it.
        EXPECT_EQ(state.freeCamera, version > 100415 ? 1 : 0);
        // The target's Y is the fourth of the six pan numbers and the duration the sixth.
        EXPECT_EQ(state.cameraPanTargetY, 4);
        EXPECT_EQ(state.cameraPanDuration, 6);
        EXPECT_EQ(state.cameraFollowIndex, 3);
        EXPECT_EQ(state.saveDisabled, 1);
        EXPECT_EQ(state.fadeColour, 0x7F000000);
        EXPECT_EQ(state.fadeMode, 2);
        EXPECT_EQ(state.fadeKind, -4);
        EXPECT_EQ(state.fadeDuration, 300);
        // Blocks before 100418 carry no camera placement and get an angle of a quarter of pi and a
        // distance of 500, not the 1000 that resetGameState sets.
        EXPECT_EQ(state.cameraAngle, version >= 100418 ? 0.5f : 0.7853982f);
        EXPECT_EQ(state.cameraDistance, version >= 100418 ? 750.0f : 500.0f);
        // By identifier, or by name with the last sound of that name winning: the second sound either way.
        EXPECT_EQ(state.currentMusic, 1);
        EXPECT_EQ(state.currentMusicId, recordId(makeIdentifier(9)));

        EXPECT_EQ(data.display.showMarkers, -1);  // the display options stay those of "INTRO.yst"
        EXPECT_EQ(data.itemTypes.size(), itemTypes);
        const Player& player = state.players.at(0);
        // Unlike a new game, a save restores the controlled member and the map as stored.
        EXPECT_EQ(player.controlledMember, 1);
        EXPECT_EQ(player.mapIndex, 2);
        EXPECT_EQ(player.inventory, (std::vector<InventoryEntry>{{0, recordId(GunId), 0, 2}}));
        EXPECT_EQ(player.party.size(), 2u);
        EXPECT_EQ(state.maps[-1].characters.size(), 2u);  // room for the saved characters
        ASSERT_EQ(state.variables.size(), 2u);
        // Variable values are whole numbers from 100406 on and doubles before, so the same 5 comes
        // back with a different type.
        const Variant five = version >= 100406 ? Variant::fromLong(5) : Variant::fromDouble(5.0);
        EXPECT_TRUE(sameVariant(state.variables[0].value, five));
        EXPECT_EQ(state.teams.size(), 2u);
    }
}

TEST_F(GameInformation, TheSavedBlockIsWrittenAsItsLayoutGivesIt) {
    load(writeGameInformation(game(100445)), false);
    GameInformationSpec saved = game(100445);
    // One row per statistic of the game, in table order, as the runtime writes them.
    saved.players[0].party[0].stats = {{statId(0), {10, 20, 30}}, {statId(1), {1, 2, 3}}, {statId(2), {0, 0, 0}}};
    load(writeSavedGlobalBlock(saved, running()), true);

    ByteBuffer out;
    // With a buffer, data and state as arguments this is the game's own writer, which produces a
    // saved block; the one taking a spec is the test's.
    writeGameInformation(out, data, state);

    // The block carries the count the save makes; the game keeps its own until the save is done.
    RunningGameSpec next = running();
    // The state holds 7, so the block must say 8 while the state still says 7 afterwards.
    next.saveCount += 1;
    EXPECT_EQ(out.bytes(), writeSavedGlobalBlock(saved, next));
    EXPECT_EQ(state.saveCount, 7);
}

// A member's range is its level table's, as it was read; one wider than the table, which no load gives, would
// write a value for every level between its ends, billions of them: the save refuses it.
TEST_F(GameInformation, AMemberWhoseRangeOutgrowsItsLevelTableIsNotSaved) {
    load(writeGameInformation(game(100445)), false);
    PartyMember& member = state.players.at(0).party.at(0);
    // Only the member's field grows. Its table still covers levels 1 to 3, so the writer has to
    // compare the two before it loops over the levels.
    member.maximumLevel = 2147483647;
    ByteBuffer out;
    expectError([&] { writeGameInformation(out, data, state); }, err::Overflow,
                u"Party member \"Hero\" has levels 1 to 2147483647, more than its level table holds");
    member.maximumLevel = 2;  // within the table: its levels are written
    ByteBuffer narrower;
    writeGameInformation(narrower, data, state);
}

TEST_F(GameInformation, TheSavedBlockKeepsNoMusicAndAnUnresolvedOneApart) {
    load(writeGameInformation(game(100445)), false);
    // The first identifier means that no music plays, the second names a sound the game does not
    // have.
    for (const Identifier& id : {Identifier{}, makeIdentifier(77)}) {
        RunningGameSpec r = running();
        r.musicId = id;
        load(writeSavedGlobalBlock(game(100445), r), true);
        ByteBuffer out;
        writeGameInformation(out, data, state);
        // Loading what was just written shows that the difference survives a save: index -1 for no
        // music, and -2 for a missing sound whose identifier is kept.
        ByteBuffer back(out.takeBytes(), u"SAVE");
        load(back.bytes(), true);
        EXPECT_EQ(state.currentMusic, id == Identifier{} ? -1 : -2);
        EXPECT_EQ(state.currentMusicId, recordId(id));
    }
}

TEST_F(GameInformation, EmptyTablesStayEmpty) {
    GameInformationSpec plan = game(100445);
    plan.areas.clear();
    plan.players[0].party.clear();
    plan.players[0].inventory.clear();
    plan.variables.clear();
    plan.teams.clear();
    // Leftover entries show that an empty stored table clears the list instead of leaving it as it
    // was.
    state.variables.resize(3);
    data.equipmentAreas.resize(2);
    load(writeGameInformation(plan), false);
    EXPECT_TRUE(data.equipmentAreas.empty());
    EXPECT_TRUE(state.players.at(0).party.empty());
    // With no member to choose from, the stored number is left unchanged.
    EXPECT_EQ(state.players[0].controlledMember, 5);
    EXPECT_TRUE(state.variables.empty());
    EXPECT_TRUE(state.teams.empty());
}

TEST_F(GameInformation, TooOldGameInformationFailsAfterItsFirstScript) {
    GameInformationSpec plan = game(100395);
    plan.systemScripts[0] = scriptCalling(u"Read");
    expectError([&] { load(writeGameInformation(plan), false); }, err::Custom,
                u"Data file is too new for this version of EngineYeb. Re-build with MapYeb.");
    // The version is refused only after the first system script has been stored, so a failed load
    // can leave data partly changed. No player has been read by then.
    EXPECT_EQ(data.globalScripts[0], scriptCalling(u"Read"));
    EXPECT_TRUE(state.players.empty());
}

TEST_F(GameInformation, LevelTablesThatCannotBeSizedAreErrors) {
    struct Case {
        std::int32_t minimum;
        std::int32_t maximum;
        int error;
    };
    // A maximum below the minimum is a subscript error. The other two ranges ask for more levels
    // than the file can hold; the last spans 4294967295 levels, a count that does not fit a signed
    // 32-bit number.
    for (const Case& test : {Case{5, 4, err::Subscript}, Case{0, 2000000000, err::InputPastEnd},
                             Case{-2147483647, 2147483647, err::InputPastEnd}}) {
        GameInformationSpec plan = game(100445);
        plan.players[0].party[0].minimumLevel = test.minimum;
        plan.players[0].party[0].maximumLevel = test.maximum;
        // The rows hold three values each, which would not fit these ranges.
        plan.players[0].party[0].stats.clear();
        expectError([&] { load(writeGameInformation(plan), false); }, test.error, u"INTRO.yst");
    }
    // This replaces the whole resource table with a statistics file of no entries, leaving the
    // level table without a single column to size.
    std::vector<ResourceEntry> table{{u"STATS.ydt", writeStatsFile(statsNamed(0))}};
    resources.assign(std::move(table));
    expectError([&] { load(writeGameInformation(game(100445)), false); }, err::Subscript, u"no statistic");
}

TEST_F(GameInformation, ErrorsNameThePlayerAndThePartyMember) {
    GameInformationSpec plan = game(100445);
    plan.players[0].party[0].minimumLevel = 0;
    plan.players[0].party[0].maximumLevel = 2000000000;
    // The error carries the path to the record being read, which tells a failing member apart from
    // the others.
    expectError([&] { load(writeGameInformation(plan), false); }, err::InputPastEnd, u" in players[0].party[0].");
}

// Every number of a player the world works with is read as what it is. One no frame could work with is refused
// where a saved game holds it, naming the field and the player or member it belongs to; the game information an
// author made holds it at its kind's bound instead, and tells of it.
TEST_F(GameInformation, APlayersNumberBeyondItsKindIsRefusedInASaveAndHeldInTheGameInformation) {
    // Written as a subtraction because 2147483648 does not fit an int. It is one below the lowest
    // number these fields accept.
    constexpr std::int32_t Smallest = -2147483647 - 1;
    const struct {
        // Each function spoils one field of an otherwise good player; the name beside it is the
        // one the messages must use.
        void (*spoil)(PlayerSpec&);
        const char* named;
    } cases[] = {
        {[](PlayerSpec& p) { p.inventory[1].count = Smallest; }, "count"},
        {[](PlayerSpec& p) { p.party[0].level = Smallest; }, "level"},
        {[](PlayerSpec& p) { p.party[0].experience = Smallest; }, "experience"},
        {[](PlayerSpec& p) { p.party[0].experienceBase = Smallest; }, "experienceBase"},
        {[](PlayerSpec& p) { p.party[0].experienceStep = Smallest; }, "experienceStep"},
        {[](PlayerSpec& p) { p.party[0].stats[0].values[0] = Smallest; }, "statTable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        GameInformationSpec plan = game(100445);
        c.spoil(plan.players[0]);
        const std::u16string named = fromUtf8(c.named);
        expectError([&] { load(writeSavedGlobalBlock(plan, running()), true); }, err::Overflow,
                    u"." + named + u" is out of range");
        // The same load runs again because expectError looks for one piece of text at a time:
        // first the field, now the player.
        expectError([&] { load(writeSavedGlobalBlock(plan, running()), true); }, err::Overflow, u"players[0]");
        state = GameState{};
        const HeldNumbers held = load(writeGameInformation(plan), false);
        // Exactly one number was held, so the neighbours of the spoiled field passed unchanged.
        EXPECT_EQ(held.count, 1);
        const std::string first = toUtf8(held.first);
        // rfind with position 0 matches only at the start of the text, so the message must begin
        // with the file, the field, the bad value and the bound.
        EXPECT_EQ(
            first.rfind("INTRO.yst: " + std::string(c.named) + " -2147483648 is out of range, held at -2147483647", 0),
            0u)
            << first;
        EXPECT_NE(first.find(" in players[0]"), std::string::npos) << first;
    }
}

TEST_F(GameInformation, LevelsUpToTheLargestNumberAreRead) {
    GameInformationSpec plan = game(100445);
    plan.players[0].party[0].minimumLevel = 2147483645;
    // The last level is the largest 32-bit number, where a 32-bit counter that steps past the
    // maximum would overflow. The three levels take 10, 20 and 30 in turn.
    plan.players[0].party[0].maximumLevel = 2147483647;
    load(writeGameInformation(plan), false);
    const LevelTable& table = state.players.at(0).party.at(0).statTable;
    EXPECT_EQ(table.at(2147483647, 0), 30);
    // The character still starts from the lowest level, here 2147483645, whose value is 10.
    EXPECT_EQ(partyCharacter(0).stats[0], (StatValue{10, 10}));
}

TEST_F(GameInformation, ATruncatedFileIsAnErrorWhereverItEnds) {
    const Bytes intro = writeGameInformation(game(100445));
    const Bytes block = writeSavedGlobalBlock(game(100445), running());
    // Steps of 7, and of 5 below, shift the cut through the offsets of a four-byte field, so files
    // end inside fields as well as between them. The first cut leaves an empty file.
    for (std::size_t cut = 0; cut < intro.size(); cut += 7) {
        state = GameState{};
        expectError([&] { load(Bytes(intro.begin(), intro.begin() + static_cast<std::ptrdiff_t>(cut)), false); },
                    err::InputPastEnd, u"INTRO.yst");
    }
    for (std::size_t cut = 0; cut < block.size(); cut += 5) {
        expectError([&] { load(Bytes(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut)), true); },
                    err::InputPastEnd, u"SAVE");
    }
}

}  // namespace
}  // namespace yeb
