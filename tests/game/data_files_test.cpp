/*
 * Loads statistics and numbered data files from container entries held in memory and checks the
 * tables, messages and errors that result. A test builds entries with the file writers, puts them
 * in place with useEntries, then runs loadStatistics, loadDataFiles or, through loadAll, both in
 * that order. Tables, messages and game information live in the fixture, so a second load in one
 * test starts from what the first one left. The cases cover where a run of numbers ends, how
 * entries are looked up and read, how older versions differ, and what remains after a file fails.
 */
#include "game/data_files.h"

#include <functional>

#include "mathlib/binding/math_library.h"
#include "support/data_file_writer.h"
#include "support/temp_folder.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

// Members are initialised in the order they are declared, and several depend on an earlier one, so
// moving them can break the fixture. Each test gets its own instance, and with it a new folder and
// empty tables.
class DataFiles : public ::testing::Test {
  protected:
    // The members are already set when this body runs, so gameFolder holds its path. The folder
    // must exist before a test writes a file into it.
    DataFiles() { std::filesystem::create_directories(gameFolder); }

    // Replaces the whole container, so nothing from an earlier call is found by the next load.
    // Names are given as UTF-8, which lets a case spell a non-ASCII name byte by byte.
    void useEntries(const std::vector<ContainerEntrySpec>& entries) {
        std::vector<ResourceEntry> table;
        for (const ContainerEntrySpec& entry : entries) table.push_back({fromUtf8(entry.name), entry.data});
        resources.assign(std::move(table));
    }

    // Built anew for each load from the fixture's members. Lines the loaders report end up in the
    // fixture's messages, where the tests read them, and add up over several loads.
    DataFileLoading loading() {
        return {resources, entriesFromMemory(resources, u"GAME.YRC"), gameFolder, colourLerpOf(math), messages};
    }

    // The statistics, then the data files, as a new game loads them. Older game information holds an empty
    // unused table for the loop to pass over.
    void loadAll(std::int32_t gameInformationVersion = 100445) {
        // The buffer is made again on each call because loading an older version moves its offset:
        // a second load with the same buffer would start behind the table.
        BufferWriter unusedTable;
        unusedTable.int32(-1);
        gameInformation = ByteBuffer(unusedTable.data(), u"INTRO.yst");
        loadStatistics(data, loading(), gameInformationVersion);
        loadDataFiles(data, loading(), gameInformation, gameInformationVersion, held);
    }

    TempFolder folder;
    // Must stay below folder, whose path it is built from. The extra level leaves room for a
    // System folder beside the game folder, inside the same temporary folder.
    std::filesystem::path gameFolder = folder.path() / "game";
    Resources resources;
    MathLibrary math{MathLibrary::besideProgram()};
    std::vector<std::u16string> messages;
    HeldNumbers held;
    ByteBuffer gameInformation;
    GameData data;
};

// Checks one record of each kind and the links between kinds. The sizes that later lines index
// into are asserted, so a missing record ends the test instead of being read out of range.
TEST_F(DataFiles, AMinimalGameFillsEveryTable) {
    useEntries(minimalGame().entries);
    loadAll();
    EXPECT_EQ(data.soundResources.size(), 1u);
    for (const auto& kind : data.tilesets) EXPECT_EQ(kind.size(), 1u);
    for (int kind = 0; kind < PieceKindCount; ++kind)
        EXPECT_EQ(data.characterPieces[static_cast<std::size_t>(kind)].size(), 1u) << kind;
    EXPECT_EQ(data.characterPieces[FacePiece][0].allowedBodies, std::vector<std::uint8_t>{1});
    EXPECT_EQ(data.doorTypes.size(), 1u);
    EXPECT_EQ(data.vehicleTypes.size(), 1u);
    EXPECT_EQ(data.sceneryTypes.size(), 1u);
    EXPECT_EQ(data.turretTypes.size(), 1u);
    ASSERT_EQ(data.fonts.size(), 1u);
    EXPECT_EQ(data.glyphTables.size(), 1u);
    EXPECT_EQ(data.fonts[0].lineHeight, 16);
    ASSERT_EQ(data.statDefinitions.size(), 3u);
    EXPECT_EQ(data.globalScripts[3], scriptCalling(u"Damage"));

    ASSERT_EQ(data.itemTypes.size(), 2u);
    const ItemType& gun = data.itemTypes[0];
    // The link runs forward: item 0 refers to item 1, which has the higher number and so comes
    // later in the run.
    EXPECT_EQ(gun.ammunitionId, data.itemTypes[1].id);
    EXPECT_EQ(gun.soundId, data.soundResources[0].id);
    // One modifier for each of the three statistics, with zero where the item changes nothing.
    EXPECT_EQ(gun.statModifiers, (std::vector<std::int32_t>{0, 5, 0}));
    ASSERT_EQ(gun.bodyPieces.size(), 1u);
    EXPECT_EQ(gun.scripts[EquippedScript], scriptCalling(u"Equipped"));
    ASSERT_EQ(data.dynamicObjectTypes.size(), 1u);
    const DynamicObjectType& explosion = data.dynamicObjectTypes[0];
    EXPECT_EQ(gun.explosionLookId, explosion.id);
    EXPECT_EQ(explosion.id, stockLookA());
    ASSERT_EQ(explosion.expandedFrames.size(), 2u);
    EXPECT_EQ(stepsOf(explosion.expandedFrames, 1).at(0).scale, 2.0f);
    EXPECT_EQ(explosion.boundsRight, 48.0f);

    // A game whose links all resolve must not report a single line.
    EXPECT_TRUE(messages.empty());
}

TEST_F(DataFiles, EachKindEndsAtTheFirstMissingNumber) {
    // Doors 0 and 1 load, 2.ydo is missing, and so 3.ydo is never reached: the count is 2.
    // STATS.ydt is needed only because loadAll reads the statistics first and fails without them.
    useEntries({{"0.ydo", writeDoorTypeFile({})},
                {"1.ydo", writeDoorTypeFile({})},
                {"3.ydo", writeDoorTypeFile({})},
                {"1.yve", writeVehicleTypeFile({})},
                {"STATS.ydt", writeStatsFile(statsNamed(1))}});
    loadAll();
    EXPECT_EQ(data.doorTypes.size(), 2u);
    EXPECT_TRUE(data.vehicleTypes.empty());  // no 0.yve
}

// A number counts only as the loaders write it (decimal, no sign, no leading zero), in any letter case of the
// extension, and the same as the container's own count of the pattern.
TEST_F(DataFiles, NumberedEntriesAreFoundByTheirExactNameInAnyLetterCase) {
    // The entry names in container order, and the length of the run from 0 that the loader should
    // find among them.
    struct Case {
        std::vector<std::string> names;
        std::size_t doors;
    };
    std::vector<std::string> hundredAndOne;  // past 9, 19 and 99
    for (int i = 0; i <= 100; ++i) hundredAndOne.push_back(std::to_string(i) + ".ydo");
    // Order in the container does not matter, and a name held twice counts once. A near miss ends
    // the run: with 0.ydo, 01.ydo and 2.ydo the number 1 is missing, so one door loads. In the
    // last case 10.ydo is missing, so 11.ydo is not reached and the count is 10.
    const std::vector<Case> cases{
        {hundredAndOne, 101},
        {{"0.YDO", "1.ydo", "2.yDo"}, 3},
        {{"2.ydo", "1.ydo", "0.ydo"}, 3},
        {{"0.ydo", "01.ydo", "2.ydo"}, 1},
        {{"00.ydo", "1.ydo"}, 0},
        {{"0.ydo", "1.ydo.bak", "1.ydox", "+1.ydo", " 1.ydo", "1.yd", "1", "1."}, 1},
        {{"0.ydo", "0.ydo", "1.ydo"}, 2},
        {{"0.ydo", "\xEF\xBC\x91.ydo",
          "1.\xC3\x9D"
          "do"},
         1},  // a full-width one; Y with an acute accent
        {{"0.ydo", "1.ydo", "2.ydo", "3.ydo", "4.ydo", "5.ydo", "6.ydo", "7.ydo", "8.ydo", "9.ydo", "10.ydo"}, 11},
        {{"0.ydo", "1.ydo", "2.ydo", "3.ydo", "4.ydo", "5.ydo", "6.ydo", "7.ydo", "8.ydo", "9.ydo", "11.ydo"}, 10},
    };
    for (const Case& c : cases) {
        std::vector<ContainerEntrySpec> entries;
        for (const std::string& name : c.names) entries.push_back({name, writeDoorTypeFile({})});
        useEntries(entries);
        // Without this, a load that left the table alone could pass on the count of the case
        // before.
        data.doorTypes.clear();
        // The statistics are left out, as these entries have no STATS.ydt. The empty game
        // information is enough because version 100445 has no unused table to skip.
        loadDataFiles(data, loading(), gameInformation, 100445, held);
        EXPECT_EQ(data.doorTypes.size(), c.doors) << c.names.front() << " .. " << c.names.back();
        // The container's count is the last number of the run, not its length: 2 for three doors
        // and -1 for none, hence the 1 added.
        EXPECT_EQ(data.doorTypes.size(), static_cast<std::size_t>(resources.countNumberedResources(u"*.ydo") + 1))
            << c.names.front() << " .. " << c.names.back();
        // A reader that looks each entry up by the name the loop makes finds the same ones.
        const EntryReader own = entriesFromMemory(resources, u"GAME.YRC");
        std::vector<std::u16string> asked;
        // Notes each name before passing the request on, so a request for an entry that does not
        // exist would show up too.
        const EntryReader byName = [&](std::u16string_view name, const EntryRead& read) {
            asked.emplace_back(name);
            own(name, read);
        };
        GameData again;
        loadDataFiles(again, {resources, byName, gameFolder, colourLerpOf(math), messages}, gameInformation, 100445,
                      held);
        EXPECT_EQ(again.doorTypes.size(), c.doors) << c.names.front() << " .. " << c.names.back();
        // The last name asked is that of the last door, for example 100.ydo for 101 doors, so the
        // loop does not probe for the number after it. With no doors nothing should be asked: any
        // name would be compared with -1.ydo and fail.
        if (!asked.empty()) {
            EXPECT_EQ(asked.back(), toText(static_cast<long long>(c.doors) - 1) + u".ydo");
        }
    }
}

// The container's own reader and any other (one that passes each read on by name) give the same records:
// the first of two entries of one name, under the name the loop asks for.
TEST_F(DataFiles, EveryReaderReadsTheFirstEntryOfANameUnderTheNameAsked) {
    const auto door = [](const char16_t* name) {
        DoorTypeSpec plan;
        plan.name = name;
        return writeDoorTypeFile(plan);
    };
    // The first two names differ only in letter case and so are the same entry to the loader;
    // Second must not appear in either load.
    useEntries({{"0.ydo", door(u"First")}, {"0.YDO", door(u"Second")}, {"1.Ydo", door(u"Third")}});
    const EntryReader own = entriesFromMemory(resources, u"GAME.YRC");
    std::vector<std::u16string> asked;
    // Hands the loader's callback on inside one of its own and records the name the buffer carries
    // at that moment.
    const EntryReader passing = [&](std::u16string_view name, const EntryRead& read) {
        own(name, [&](ByteBuffer& entry) {
            asked.push_back(entry.source());
            read(entry);
        });
    };
    // The list holds copies of both readers. Only passing writes to asked, so two loads leave two
    // names there, not four.
    for (const EntryReader& reader : {own, passing}) {
        GameData loaded;
        loadDataFiles(loaded, {resources, reader, gameFolder, colourLerpOf(math), messages}, gameInformation, 100445,
                      held);
        ASSERT_EQ(loaded.doorTypes.size(), 2u);
        EXPECT_EQ(loaded.doorTypes[0].name, u"First");
        EXPECT_EQ(loaded.doorTypes[1].name, u"Third");
    }
    // The third entry is stored as 1.Ydo, yet its buffer is named 1.ydo, as the loop spelled it.
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"0.ydo", u"1.ydo"}));
}

TEST_F(DataFiles, ArmsAndSleevesTablesFollowBodiesAndShirts) {
    std::vector<ContainerEntrySpec> entries;
    for (int i = 0; i < 3; ++i) {
        CharacterPieceSpec body;
        // The old body in the middle still takes a place in the arms table, left blank, so that
        // arms 2 belongs to body 2. Dropping the blank would shift every later index.
        body.version = i == 1 ? 100356 : 100445;  // an old body carries no arms
        body.trailing.portrait = pictureBytes(static_cast<std::uint8_t>(i));
        entries.push_back({std::to_string(i) + ".yc0", writeCharacterPieceFile(body)});
    }
    useEntries(entries);
    loadDataFiles(data, loading(), gameInformation, 100445, held);
    const auto& arms = data.characterPieces[ArmsPiece];
    ASSERT_EQ(arms.size(), 3u);
    EXPECT_EQ(arms[0].portrait.image, pictureBytes(0));
    EXPECT_TRUE(arms[1].portrait.image.empty());
    EXPECT_EQ(arms[2].portrait.image, pictureBytes(2));
    // There are no shirts among the entries, so there are no sleeves either.
    EXPECT_TRUE(data.characterPieces[SleevesPiece].empty());
}

TEST_F(DataFiles, AKindWithoutEntriesEndsEmpty) {
    // The tables are filled beforehand to show that a load without entries empties them rather
    // than leaving old records.
    data.turretTypes.resize(3);
    data.fonts.resize(2);
    useEntries({});
    loadDataFiles(data, loading(), gameInformation, 100445, held);
    EXPECT_TRUE(data.turretTypes.empty());
    EXPECT_TRUE(data.fonts.empty());
}

TEST_F(DataFiles, OldGameInformationHasItsUnusedTableSkipped) {
    // The two versions on either side of the change: 100422 is the last with the unused table, and
    // 100423 is read without moving the offset.
    for (std::int32_t version : {100422, 100423}) {
        BufferWriter w;
        // The count 1 takes 4 bytes and its table 64, so the offset ends at 68 and the 77 behind
        // it stays unread for whoever reads on.
        w.int32(1).bytes(Bytes(64, 0xAB)).int32(77);
        gameInformation = ByteBuffer(w.data(), u"INTRO.yst");
        useEntries({});
        loadDataFiles(data, loading(), gameInformation, version, held);
        EXPECT_EQ(gameInformation.offset(), version == 100422 ? 68u : 0u) << version;
    }
    BufferWriter damaged;
    // A count of 5 asks for more than the 64 bytes that follow, so skipping fails and the error
    // names the game information's own source.
    damaged.int32(5).bytes(Bytes(64, 0));
    gameInformation = ByteBuffer(damaged.data(), u"INTRO.yst");
    expectError([&] { loadDataFiles(data, loading(), gameInformation, 100400, held); }, err::InputPastEnd,
                u"INTRO.yst");
}

TEST_F(DataFiles, AMissingStatisticsFileIsAnErrorNamingItAndTheGameFile) {
    // Two definitions are put in first to show that the failed load does not touch the table.
    data.statDefinitions.resize(2);
    useEntries({{"0.ydo", writeDoorTypeFile({})}});
    expectError([&] { loadStatistics(data, loading(), 100445); }, err::FileNotFound,
                u"\"STATS.ydt\" is missing from the game file \"GAME.YRC\".");
    EXPECT_EQ(data.statDefinitions.size(), 2u);
}

TEST_F(DataFiles, OldIndicesOutsideTheirTablesBecomeNoneWithOneLinePerFile) {
    // Files this old refer to looks and ammunition by index, which has to be checked against the
    // tables loaded.
    ItemTypeSpec bad = ItemTypeSpec{};
    bad.version = 100308;
    bad.bulletLookIndex = 4;  // no looks are loaded
    bad.ammunitionIndex = 9;
    // Copied from bad, so it keeps the old version. A stored -1 means none and is not reported; 0
    // is a valid index, that of the first item.
    ItemTypeSpec good = bad;
    good.bulletLookIndex = -1;
    good.ammunitionIndex = 0;
    useEntries({{"0.yit", writeItemTypeFile(bad)},
                {"1.yit", writeItemTypeFile(good)},
                {"STATS.ydt", writeStatsFile(statsNamed(1))}});
    loadAll();
    EXPECT_EQ(data.itemTypes[0].bulletLook, NoRecord);
    EXPECT_EQ(data.itemTypes[0].ammunition, NoRecord);
    EXPECT_EQ(data.itemTypes[1].ammunition, 0);
    // Both bad indices of 0.yit share one line, and 1.yit adds none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"0.yit: no such bullet look 4, ammunition 9; the item has none.");
}

// The container's entries are read where the container keeps them, each named for its errors; a copy of
// one holds its own bytes.
TEST_F(DataFiles, EntriesAreReadInPlaceAndCopiedOnlyOnRequest) {
    useEntries({{"INTRO.yst", {1, 2, 3, 4}}});
    const EntryReader readEntry = entriesFromMemory(resources, u"GAME.YRC");
    // Stays valid only while the container's table is not replaced, so useEntries must not be
    // called again before the comparisons below.
    const std::uint8_t* kept = resources[0].data.data();
    // The entry is found although the case differs, and carries the name as asked rather than as
    // stored.
    readEntry(u"intro.YST", [&](ByteBuffer& entry) {
        EXPECT_EQ(entry.source(), u"intro.YST");
        EXPECT_EQ(entry.readRun(4).data(), kept);
    });
    const ByteBuffer copy = copyEntry(readEntry, u"INTRO.yst");
    EXPECT_EQ(copy.source(), u"INTRO.yst");
    EXPECT_EQ(copy.bytes(), resources[0].data);
    // Equal bytes at another address: the copy does not depend on the container staying as it is.
    EXPECT_NE(copy.bytes().data(), kept);
}

TEST_F(DataFiles, ALoaderErrorNamesTheEntryAndKeepsWhatWasLoaded) {
    Bytes broken = writeDoorTypeFile({});
    // Cuts the door file short, so reading it runs past its end.
    broken.resize(30);
    useEntries({{"0.yso", writeSoundFile({})}, {"0.ydo", writeDoorTypeFile({})}, {"1.ydo", broken}});
    expectError([&] { loadDataFiles(data, loading(), gameInformation, 100445, held); }, err::InputPastEnd, u"1.ydo");
    // Sounds and the first door were loaded before the failure and are kept; nothing is rolled
    // back beyond the failing file.
    EXPECT_EQ(data.soundResources.size(), 1u);
    EXPECT_EQ(data.doorTypes[0].name, u"Door");
}

// Records read in place are taken back when their file fails: a body cut inside its arms leaves no body and
// fresh arms, a cut font leaves neither a font nor a glyph table.
TEST_F(DataFiles, ARecordReadInPlaceThatFailsLeavesItsTablesAsTheyWere) {
    CharacterPieceSpec body;
    body.trailing.portrait = pictureBytes(7);
    Bytes cutBody = writeCharacterPieceFile(body);
    // Ten bytes off the end lands in the arms, after the body's own fields have been read.
    cutBody.resize(cutBody.size() - 10);
    Bytes cutFont = writeFontFile({});
    cutFont.resize(cutFont.size() - 10);
    useEntries({{"0.yc0", writeCharacterPieceFile(body)}, {"1.yc0", cutBody}});
    expectError([&] { loadDataFiles(data, loading(), gameInformation, 100445, held); }, err::InputPastEnd, u"1.yc0");
    EXPECT_EQ(data.characterPieces[BodyPiece].size(), 1u);
    const auto& arms = data.characterPieces[ArmsPiece];
    // Two arms against one body: the place for body 1 stays in the arms table, but blank, with
    // nothing of the half-read picture in it.
    ASSERT_EQ(arms.size(), 2u);
    EXPECT_EQ(arms[0].portrait.image, pictureBytes(7));
    EXPECT_TRUE(arms[1].portrait.image.empty());

    // The font and its glyph table must be taken back together, or the two tables would no longer
    // have the same length.
    useEntries({{"0.yfo", writeFontFile({})}, {"1.yfo", cutFont}});
    expectError([&] { loadDataFiles(data, loading(), gameInformation, 100445, held); }, err::InputPastEnd, u"1.yfo");
    EXPECT_EQ(data.fonts.size(), 1u);
    EXPECT_EQ(data.glyphTables.size(), 1u);
}

// The same for the kinds read in place into one table, whether the file ends early or its record fails after
// it was read (a look whose animation names a frame it lacks): the table keeps the records before it.
TEST_F(DataFiles, ATileSetItemOrLookThatFailsIsTakenBackFromItsTable) {
    // Takes the file by value, so the caller's bytes stay whole.
    const auto cut = [](Bytes file) {
        file.resize(file.size() - 10);
        return file;
    };
    DynamicObjectTypeSpec badFrame;
    // One keyframe with one step. The file itself is complete; it fails only when the step's frame
    // is looked up.
    badFrame.keyframes = {{{.frameIndex = 3}}};
    // The first file loads and the second fails; tableSize picks out the table that both go into.
    struct Case {
        std::string extension;
        Bytes whole;
        Bytes failing;
        int error;
        std::function<std::size_t(const GameData&)> tableSize;
    };
    const std::vector<Case> cases{
        {"yt1", writeTilesetFile({}), cut(writeTilesetFile({})), err::InputPastEnd,
         [](const GameData& d) { return d.tilesets[1].size(); }},
        {"yit", writeItemTypeFile({}), cut(writeItemTypeFile({})), err::InputPastEnd,
         [](const GameData& d) { return d.itemTypes.size(); }},
        {"ydy", writeDynamicObjectTypeFile({}), cut(writeDynamicObjectTypeFile({})), err::InputPastEnd,
         [](const GameData& d) { return d.dynamicObjectTypes.size(); }},
        {"ydy", writeDynamicObjectTypeFile({}), writeDynamicObjectTypeFile(badFrame), err::Subscript,
         [](const GameData& d) { return d.dynamicObjectTypes.size(); }},
    };
    for (const Case& c : cases) {
        useEntries({{"0." + c.extension, c.whole}, {"1." + c.extension, c.failing}});
        // The same data serves all cases. The two cases for looks share a table, and the count of
        // 1 holds for the second because a load starts its tables afresh.
        expectError([&] { loadDataFiles(data, loading(), gameInformation, 100445, held); }, c.error,
                    fromUtf8("1." + c.extension));
        EXPECT_EQ(c.tableSize(data), 1u) << c.extension << " " << c.error;
    }
}

// The System folder lies beside the game folder. The short contents are no real data files; they
// only show which copy ended up where.
TEST_F(DataFiles, TheSystemFolderSuppliesMissingStatisticsAndFonts) {
    const std::filesystem::path system = folder.path() / "System";
    std::filesystem::create_directories(system);
    for (const char* name : {"STATS.ydt", "0.yfo", "1.yfo"}) writeFileBytes(system / name, {1, 2, 3});
    writeFileBytes(gameFolder / "1.yfo", {9});
    useEntries(minimalGame().entries);
    loadAll();
    EXPECT_EQ(readFileBytes(gameFolder / "STATS.ydt"), (std::vector<unsigned char>{1, 2, 3}));
    // The font already there, holding 9, has been replaced although the version is 100445; a
    // present STATS.ydt is treated differently, as below.
    EXPECT_EQ(readFileBytes(gameFolder / "1.yfo"), (std::vector<unsigned char>{1, 2, 3}));
    // A present copy is only replaced for game information older than 100387.
    writeFileBytes(system / "STATS.ydt", {4});
    // At 100387 the present file stays, although the System folder now holds another one; one
    // version lower it is overwritten.
    loadAll(100387);
    EXPECT_EQ(readFileBytes(gameFolder / "STATS.ydt"), (std::vector<unsigned char>{1, 2, 3}));
    loadAll(100386);
    EXPECT_EQ(readFileBytes(gameFolder / "STATS.ydt"), (std::vector<unsigned char>{4}));
    // The copies are never read: the tables come from the container.
    EXPECT_EQ(data.statDefinitions.size(), 3u);
}

TEST_F(DataFiles, WithoutASystemFolderTheCopiesFailSilently) {
    useEntries(minimalGame().entries);
    // A version old enough to have the statistics copied even over a present file, so the copy is
    // due and has no source. The load must still finish.
    loadAll(100300);
    EXPECT_FALSE(std::filesystem::exists(gameFolder / "STATS.ydt"));
    EXPECT_EQ(data.fonts.size(), 1u);
}

}  // namespace
}  // namespace yeb
