/*
 * Checks how readCharacter turns the stored bytes of one map character into a Character, for file
 * versions from 100301 to 100445 and for both plain map files and saved games. Most tests fill in
 * a CharacterSpec and hand it to CharacterFixture::read, which writes it in the layout of the
 * asked version, reads it back and requires that no byte is left over. The expected values then
 * show what the reader takes as stored, what it derives and what it supplies for versions that
 * lack a field. The failure tests skip that helper and call the reader directly, because they
 * expect it to throw.
 */
#include "game/map_character.h"

#include "map_testing.h"

namespace yeb {
namespace {

using namespace test;

const Identifier HpStat = makeIdentifier(120);
const Identifier MpStat = makeIdentifier(130);
const Identifier StrengthStat = makeIdentifier(140);
const Identifier HandArea = makeIdentifier(150);
const Identifier BodyArea = makeIdentifier(160);

// The order of definitions here decides the expected results: statistics sit at positions 0 to 2
// as Hp, Mp, Strength, and areas at 0 and 1 as Hand, Body. A character's stats and equipment are
// compared by those positions, so reordering either list changes the expectations below.
struct CharacterFixture : MapFixture {
    std::vector<std::int32_t> floorUpdates;

    explicit CharacterFixture(std::size_t areaCount = 2) {
        for (const Identifier& id : {HpStat, MpStat, StrengthStat}) {
            data.statDefinitions.emplace_back().id = recordId(id);
        }
        for (const Identifier& id : {HandArea, BodyArea}) {
            // Areas are added in list order until areaCount is reached, so 0 gives a game with no
            // equipment areas at all and the default 2 gives both.
            if (areas.size() < areaCount) areas.emplace_back().id = recordId(id);
        }
        // Stands in for the floor update. It logs 0 when the reader passes the first map and -1
        // for another one, and sets a recognisable box so that a test can tell whether later steps
        // ran after it. The lambda captures this, so a copied or moved fixture would still write
        // to the old object.
        services.onFloor = [this](Character& character, const Map& map) {
            floorUpdates.push_back(&map == &maps[0] ? 0 : -1);
            character.collisionBox = Rect{1, 2, 3, 4};
        };
    }

    // The returned reference points into the map's own character list. A further read on the same
    // map replaces that record, so finish checking one result before reading again.
    const Character& read(const CharacterSpec& plan, std::int32_t version, bool fromSave = false,
                          std::int32_t map = 0) {
        BufferWriter out;
        writeCharacterEntry(out, plan, {version, fromSave});
        // Starting from a fresh record keeps values of an earlier read from passing as values of
        // this one.
        maps[map].characters.assign(1, Character{});
        ByteBuffer buffer(out.data(), u"test.ymp");
        context.map = map >= 0 ? &maps[map] : nullptr;
        readCharacter(buffer, StoredForm{version, fromSave}, maps[map].characters[0], context);
        // Leftover bytes mean that the reader skipped a field the version stores, which in a real
        // file would shift everything that follows the character.
        EXPECT_EQ(buffer.remaining(), 0u) << "the reader left bytes of the entry unread";
        return maps[map].characters[0];
    }
};

TEST(MapCharacter, CurrentRecordFromAMapFile) {
    CharacterFixture f;
    CharacterSpec plan;
    plan.name = u"Guard";
    plan.pieceColors[11] = 0x55;
    plan.autoMoveStyle = 65539;
    plan.scripts = taggedScripts<11>();
    plan.direction = 4;
    // Stored out of definition order and with one identifier that no definition has. The reader
    // must match by identifier: the Strength pair lands at position 2, the Hp pair at 0, the
    // unmatched pair is dropped and Mp, which was not stored, stays at zero.
    plan.stats = {{StrengthStat, 7, 9}, {Unknown, 1, 1}, {HpStat, 30, 40}};
    plan.x = 100.0f;
    plan.y = 200.0f;
    plan.z = 5.0f;
    plan.speed = 0.25f;
    plan.pieces[0] = refTo(makeIdentifier(33));
    plan.pieces[11] = refTo(Identifier{});
    plan.fireIntervalFactor = 1.5f;
    plan.inventory = {{refTo(Sword), 3, 40}, {refTo(Unknown), 1, 100}};
    // The first pair names an area the game lacks, so its item is dropped; the second fills
    // position 1, leaving position 0 at -1.
    plan.equipment = {{Unknown, Gun}, {BodyArea, Sword}};
    plan.movePath = {7, 11};
    plan.team = 2;
    plan.experienceValue = 50;
    plan.moneyValue = 123456;
    const Character& c = f.read(plan, 100445);

    EXPECT_EQ(c.name, u"Guard");
    EXPECT_EQ(c.pieceColors[11], 0x55);
    EXPECT_EQ(c.autoMoveStyle, 65539);
    expectScriptsInPlace(c.scripts);
    EXPECT_EQ(c.direction, 4);
    // The two numbers of a pair change places between file and record: 30, 40 as stored is
    // expected as {40, 30}.
    EXPECT_EQ(c.stats, (std::vector<StatValue>{{40, 30}, {0, 0}, {9, 7}}));
    EXPECT_EQ(c.z, 5.0f);
    EXPECT_EQ(c.speed, 0.25f);
    // Pieces and items wait for the reference pass.
    EXPECT_EQ(c.pieces[0], -2);
    EXPECT_EQ(c.pieceIds[0], recordId(makeIdentifier(33)));
    EXPECT_EQ(c.pieces[9], -1);
    EXPECT_EQ(c.pieces[11], -2);
    EXPECT_EQ(c.fireIntervalFactor, 1.5f);
    ASSERT_EQ(c.inventory.size(), 2u);
    // Count and the number after it also swap places: 3, 40 in the plan becomes 40, 3 in the
    // entry.
    EXPECT_EQ(c.inventory[0], (InventoryEntry{-2, recordId(Sword), 40, 3}));
    ASSERT_EQ(c.equipment.size(), 2u);
    EXPECT_EQ(c.equipment[0].itemType, -1);
    EXPECT_EQ(c.equipment[1].itemType, -2);
    EXPECT_EQ(c.equipment[1].itemId, recordId(Sword));
    EXPECT_EQ(c.movePath, (std::vector<std::int32_t>{7, 11}));
    EXPECT_EQ(c.team, 2);
    EXPECT_EQ(c.experienceValue, 50);
    EXPECT_EQ(c.moneyValue.scaled, 123456);
    // The start state.
    EXPECT_EQ(c.homeCellX, 3);
    EXPECT_EQ(c.homeCellY, 6);
    EXPECT_EQ(c.homeDirection, 4);
    // The start area reaches 272 to each side of the position: 100 - 272 = -172, 200 - 272 = -72,
    // 100 + 272 = 372 and 200 + 272 = 472.
    EXPECT_EQ(c.startArea, (Rect{-172, -72, 372, 472}));
    EXPECT_EQ(c.canMove, 1);
    // The top is the index of the last queued command, so an empty queue has -1.
    EXPECT_EQ(c.commandQueueTop, -1);
    for (std::int32_t index : {c.vehicleIndex, c.turretIndex, c.spawnIndex, c.playerIndex, c.member, c.followTarget,
                               c.attackTarget, c.zoneInside}) {
        EXPECT_EQ(index, -1);
    }
    EXPECT_EQ(f.floorUpdates, std::vector<std::int32_t>{0});
    EXPECT_EQ(c.collisionBox, (Rect{1, 2, 3, 4}));
    // The reserved box equals the one set by the floor callback, so it has to be copied after the
    // floor update; copied earlier, it would miss 1, 2, 3, 4.
    EXPECT_EQ(c.reservedBox, c.collisionBox);
}

TEST(MapCharacter, PositionsOfOldFilesMoveToTheCellCentreAndHomeCellsTruncate) {
    struct Case {
        std::int32_t version;
        float storedX;
        float x;
        std::int32_t homeCellX;
    };
    // Up to 100396 the position becomes a whole number and gains 16, half a cell; from 100397 it
    // is kept as stored. Both 100.4 and 100.5 give 100 + 16 = 116, where rounding halves up would
    // make the second 117. The cell of -40 is -1, since -40 / 32 = -1.25 is cut towards zero;
    // rounding down would give -2.
    for (const Case& c : {Case{100396, 100.4f, 116.0f, 3}, Case{100397, 100.4f, 100.4f, 3},
                          Case{100445, -40.0f, -40.0f, -1}, Case{100396, 100.5f, 116.0f, 3}}) {
        CharacterFixture f;
        CharacterSpec plan;
        plan.x = c.storedX;
        const Character& read = f.read(plan, c.version);
        EXPECT_EQ(read.x, c.x) << c.version << " " << c.storedX;
        EXPECT_EQ(read.homeCellX, c.homeCellX) << c.version << " " << c.storedX;
    }
}

TEST(MapCharacter, FilesBefore100364StoreEightScripts) {
    for (const std::int32_t version : {100363, 100364}) {
        CharacterFixture f;
        CharacterSpec plan;
        plan.scripts = taggedScripts<11>();
        const Character& c = f.read(plan, version);
        for (int event = 0; event < 11; ++event) {
            // Events 1, 2 and 4 are the ones absent before 100364. The eight stored scripts must
            // therefore be spread over the eleven places, the second stored one going to event 3,
            // and the absent three stay without a script.
            const bool late = event == 1 || event == 2 || event == 4;
            EXPECT_EQ(scriptEvent(c.scripts[static_cast<std::size_t>(event)]), late && version < 100364 ? -1 : event);
        }
    }
}

TEST(MapCharacter, BeforeEquipmentWasStoredTheFirstItemIsWorn) {
    struct Case {
        std::int32_t count;
        std::size_t inventoryLeft;
    };
    // With a count of 3 the entry stays in the inventory with 2 left; with a count of 1 it is used
    // up and removed, so the other item moves to the front.
    for (const Case& c : {Case{3, 2}, Case{1, 1}}) {
        CharacterFixture f;
        CharacterSpec plan;
        plan.inventory = {{refTo(Sword), c.count, 100}, {refTo(Gun), 1, 100}};
        const Character& read = f.read(plan, 100381);
        ASSERT_EQ(read.inventory.size(), c.inventoryLeft);
        // The worn entry is a copy made before the inventory count drops, so it still carries the
        // full count rather than 1.
        EXPECT_EQ(read.equipment[0], (InventoryEntry{-2, recordId(Sword), 100, c.count}));
        EXPECT_EQ(read.equipment[1].itemType, -1);
        if (c.count > 1) {
            EXPECT_EQ(read.inventory[0].count, c.count - 1);
        }
        EXPECT_EQ(read.inventory.back().itemId, recordId(Gun));
    }
    // A game without equipment areas has nowhere to put it.
    CharacterFixture none(0);
    CharacterSpec plan;
    plan.inventory = {{refTo(Sword), 3, 100}};
    const Character& read = none.read(plan, 100381);
    EXPECT_TRUE(read.equipment.empty());
    EXPECT_EQ(read.inventory.size(), 1u);
    EXPECT_EQ(read.inventory[0].count, 3);
}

TEST(MapCharacter, OldFilesStoreIndicesArmsAndTwoStatistics) {
    CharacterFixture f;
    f.data.characterPieces[0].resize(2);
    f.data.characterPieces[9].resize(2);
    CharacterSpec plan;
    // The old layout holds two pairs without identifiers. They go to the first two definitions in
    // order, again with the numbers swapped, and the third definition gets zeros.
    plan.oldStats = {5, 6, 7, 8};
    plan.pieces[0].index = 1;
    plan.pieces[9].index = 1;
    plan.pieces[10].index = -1;
    plan.inventory = {{RefSpec{0, {}}, 9, 0}};
    const Character& c = f.read(plan, 100354);
    EXPECT_EQ(c.stats, (std::vector<StatValue>{{6, 5}, {8, 7}, {0, 0}}));
    EXPECT_EQ(c.pieces[0], 1);
    EXPECT_EQ(c.pieces[9], 1);
    EXPECT_EQ(c.pieces[11], -1);
    ASSERT_EQ(c.inventory.size(), 1u);
    EXPECT_EQ(c.inventory[0], (InventoryEntry{0, RecordId{}, 100, 8}));  // one of them worn

    // A game with one statistic keeps the first stored pair only.
    f.data.statDefinitions.resize(1);
    // This read replaces the record that c refers to, so it has to come after the checks on c.
    EXPECT_EQ(f.read(plan, 100354).stats, (std::vector<StatValue>{{6, 5}}));
}

TEST(MapCharacter, LegacyAmountsAddAndSetTheBuiltInItems) {
    CharacterFixture f;
    // Position 0 appends this item; position 3 sets the count of an entry already holding its own.
    const Identifier appended = {0xda, 0x79, 0x06, 0xd3, 0xfe, 0xf6, 0x16, 0x4f,
                                 0xc3, 0x3e, 0xbc, 0x20, 0x4c, 0xf6, 0xde, 0x21};
    const Identifier set = {0x62, 0x3c, 0x3a, 0x11, 0xca, 0xd2, 0x55, 0x6b,
                            0xfe, 0xb2, 0x7d, 0xd5, 0x57, 0x27, 0xe7, 0x82};
    f.data.itemTypes[0].id = recordId(appended);
    f.data.itemTypes[1].id = recordId(set);
    CharacterSpec plan;
    plan.inventory = {{RefSpec{1, {}}, 0, 0}, {RefSpec{2, {}}, 0, 0}};
    // The amount at position 3 goes to the first entry, found through the identifier of item type
    // 1 although the entry itself stores only the index. The 99 at the last listed position adds
    // no inventory entry.
    plan.legacyAmounts = {4, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99};
    const Character& c = f.read(plan, 100305);
    // One of the first entry is worn in area 0, as for every file before equipment was stored.
    EXPECT_EQ(c.equipment[0], (InventoryEntry{1, RecordId{}, 100, 6}));
    ASSERT_EQ(c.inventory.size(), 3u);
    EXPECT_EQ(c.inventory[0], (InventoryEntry{1, RecordId{}, 100, 5}));
    // No legacy amount applies to this entry, and its stored count of 0 is read as 1.
    EXPECT_EQ(c.inventory[1], (InventoryEntry{2, RecordId{}, 100, 1}));
    EXPECT_EQ(c.inventory[2], (InventoryEntry{0, recordId(appended), 100, 4}));
}

TEST(MapCharacter, SavedStateAtEachVersion) {
    struct Case {
        std::int32_t version;
        std::int32_t flags;
        std::int32_t aiBehaviour;
        std::int32_t followTarget;
        std::int32_t player;
        std::int32_t member;
    };
    // Each row drops one more group of fields as versions get older: first the flags, then
    // aiBehaviour, then the member, and last the follow target and player. A dropped flag or
    // behaviour reads as 0, a dropped index as -1. The rows only bracket the versions at which a
    // field appears; they don't pin the exact one.
    for (const Case& c : {Case{100445, 8, 65538, 4, 1, 2}, Case{100413, 0, 65538, 4, 1, 2}, Case{100401, 0, 0, 4, 1, 2},
                          Case{100368, 0, 0, 4, 1, -1}, Case{100301, 0, 0, -1, -1, -1}}) {
        CharacterFixture f;
        CharacterSpec plan;
        plan.home = {5, 6, 2};
        plan.vehicle = 3;
        plan.canMove = 0;
        plan.hurtTimer = 2500;
        plan.state = 2;
        plan.flags = 8;
        plan.aiState = 3;
        plan.aiBehaviour = 65538;
        plan.stepDirection = 4;
        plan.stepDistance = 12.5f;
        plan.commandQueue = {19, 35};
        plan.movePathIndex = 1;
        plan.startArea = {1, 2, 3, 4};
        plan.attackTarget = 7;
        plan.followTarget = 4;
        plan.player = 1;
        plan.member = 2;
        plan.spawn = 0;
        const Character& read = f.read(plan, c.version, true);
        EXPECT_EQ(read.homeCellX, 5);
        EXPECT_EQ(read.homeDirection, 2);
        EXPECT_EQ(read.vehicleIndex, 3);
        EXPECT_EQ(read.canMove, 0);
        EXPECT_EQ(read.state, 2);
        EXPECT_EQ(read.characterFlags, c.flags) << c.version;
        EXPECT_EQ(read.aiBehaviour, c.aiBehaviour) << c.version;
        EXPECT_EQ(read.stepDistance, 12.5f);
        EXPECT_EQ(read.commandQueue, (std::vector<std::int32_t>{19, 35}));
        EXPECT_EQ(read.commandQueueTop, 1);
        // A save supplies its own start area, so the 272 margin around the position is not applied
        // here.
        EXPECT_EQ(read.startArea, (Rect{1, 2, 3, 4}));
        EXPECT_EQ(read.followTarget, c.followTarget) << c.version;
        EXPECT_EQ(read.playerIndex, c.player) << c.version;
        EXPECT_EQ(read.member, c.member) << c.version;
        EXPECT_EQ(read.spawnIndex, 0);
    }
}

// Out of the world, a saved party member still follows whom it followed in the game that was saved.
TEST(MapCharacter, ANonExistentSavedCharacterKeepsWhomItFollows) {
    CharacterFixture f;
    CharacterSpec plan;
    plan.nonExistent = 1;
    plan.followTarget = 4;
    EXPECT_EQ(f.read(plan, 100445, true).followTarget, 4);
}

TEST(MapCharacter, PartyMembersGetNoFloorAndAnEmptyBox) {
    CharacterFixture f;
    const Character& c = f.read(CharacterSpec{}, 100445, false, -1);
    EXPECT_TRUE(f.floorUpdates.empty());
    EXPECT_EQ(c.collisionBox, Rect{});
    EXPECT_EQ(c.reservedBox, Rect{});
}

TEST(MapCharacter, DamagedRecordsFailNamingTheOffset) {
    CharacterFixture f;
    CharacterSpec plan;
    plan.inventory = {{refTo(Sword), 1, 100}};
    // Overstates the upper bound of an inventory that holds one entry. The reader has to compare
    // it with the bytes left and quote it in the error.
    plan.inventoryUpper = 100000000;
    BufferWriter out;
    writeCharacterEntry(out, plan, {});
    f.maps[0].characters.resize(1);
    ByteBuffer buffer(out.data(), u"hero.ymp");
    expectError([&] { readCharacter(buffer, {100445}, f.maps[0].characters[0], f.context); }, err::InputPastEnd,
                u"hero.ymp: Upper bound 100000000");

    BufferWriter whole;
    writeCharacterEntry(whole, CharacterSpec{}, {});
    // Cuts near the start, in the middle and one byte before the end, so that an early field, a
    // later one and the very last one each run out of input.
    for (const std::size_t cut : {std::size_t{3}, whole.size() / 2, whole.size() - 1}) {
        ByteBuffer truncated(Bytes(whole.data().begin(), whole.data().begin() + static_cast<std::ptrdiff_t>(cut)),
                             u"cut.ymp");
        expectError([&] { readCharacter(truncated, {100445}, f.maps[0].characters[0], f.context); }, err::InputPastEnd,
                    u"cut.ymp: Input past end of file");
    }
}

TEST(MapCharacter, AHugePositionIsAnOverflowNotUndefined) {
    CharacterFixture f;
    CharacterSpec plan;
    // Beyond the largest 32-bit integer, 2147483647, although its cell would fit: 3.0e10 / 32 =
    // 937500000. The position itself must be checked, because converting an out-of-range float to
    // an integer is undefined in C++.
    plan.x = 3.0e10f;
    BufferWriter out;
    writeCharacterEntry(out, plan, {});
    f.maps[0].characters.resize(1);
    ByteBuffer buffer(out.data(), u"far.ymp");
    expectError([&] { readCharacter(buffer, {100445}, f.maps[0].characters[0], f.context); }, err::Overflow,
                u"far.ymp: x is out of range at offset");
}

}  // namespace
}  // namespace yeb
