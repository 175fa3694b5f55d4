/*
 * Checks how identifiers stored in items, characters and players are turned into indices of the
 * game's tables. A match gives the record's position, a failed lookup leaves UnresolvedRecord, and
 * an all-zero identifier means NoRecord. The tests share the tables built by smallGame and name
 * its records by seed, so id(11) is item type 1. Character tests also follow the bonus that worn
 * equipment adds to statistics.
 */
#include "game/references.h"

#include "type_file_testing.h"

namespace yeb {
namespace {

using test::makeIdentifier;
using test::recordId;

RecordId id(std::uint8_t seed) {
    return recordId(makeIdentifier(seed));
}

// A table finds a record only by an identifier equal in all its sixteen bytes: one byte changed anywhere,
// in either half, finds none, and the unchanged identifier finds its own record behind the changed one.
TEST(RecordIds, AreEqualOnlyInAllSixteenBytes) {
    const RecordId original = id(9);
    for (std::size_t at = 0; at < original.bytes.size(); ++at) {
        SCOPED_TRACE(at);
        RecordId changed = original;
        // Flipping one bit makes the byte differ whatever its value was.
        changed.bytes[at] ^= 0x01;
        EXPECT_FALSE(changed == original);
        struct Entry {
            RecordId id;
        };
        // The changed record stands first, so a comparison that skipped the changed byte would
        // answer 0 instead of 1.
        const std::vector<Entry> table = {{changed}, {original}};
        EXPECT_EQ(findById(table, original), 1);
        EXPECT_EQ(findById(std::vector<Entry>{{changed}}, original), NoRecord);
    }
    EXPECT_TRUE(id(9) == original);
}

template <class Record>
Record withId(std::uint8_t seed) {
    Record record;
    record.id = id(seed);
    return record;
}

// Two bodies, one shirt, two item types (a sword that raises statistic 2 by 5, and arrows), one sound,
// one look, two equipment areas and three statistics.
GameData smallGame() {
    // No seed is used twice across the tables, so an identifier looked up in the wrong table
    // matches nothing.
    GameData data;
    data.characterPieces[BodyPiece] = {withId<CharacterPiece>(1), withId<CharacterPiece>(2)};
    data.characterPieces[ShirtPiece] = {withId<CharacterPiece>(3)};
    data.itemTypes = {withId<ItemType>(10), withId<ItemType>(11)};
    data.itemTypes[0].statModifiers = {0, 0, 5};
    data.soundResources = {withId<SoundResource>(20)};
    data.dynamicObjectTypes = {withId<DynamicObjectType>(30)};
    data.equipmentAreas = {withId<EquipmentArea>(40), withId<EquipmentArea>(41)};
    data.statDefinitions.resize(3);
    return data;
}

// An identifier that matches no record leaves its reference unresolved unless every one of its bytes is
// zero, wherever its one set byte lies; an all-zero one means no target.
TEST(UnmatchedReferences, OnlyAnAllZeroIdentifierMeansNoTarget) {
    const std::vector<CharacterPiece> table = {withId<CharacterPiece>(1)};
    EXPECT_EQ(unmatchedReferenceIndex(UnresolvedRecord, RecordId{}), NoRecord);
    // Only an unresolved index is turned into NoRecord; one that is already set, here 3, is
    // returned as it is.
    EXPECT_EQ(unmatchedReferenceIndex(3, RecordId{}), 3);
    // Both ends and the two bytes at the middle, 7 and 8, are among the places tried, so a zero
    // test that covers only one half fails.
    for (const std::size_t at : {0u, 5u, 7u, 8u, 12u, 15u}) {
        RecordId one{};
        one.bytes[at] = 0x80;
        SCOPED_TRACE(at);
        EXPECT_FALSE(one.isZero());
        EXPECT_EQ(unmatchedReferenceIndex(UnresolvedRecord, one), UnresolvedRecord);
        // Starting from 0, a valid index, shows that a failed lookup overwrites what was there.
        std::int32_t index = 0;
        resolveReference(index, one, table);
        EXPECT_EQ(index, UnresolvedRecord);
    }
    std::int32_t none = UnresolvedRecord;
    resolveReference(none, RecordId{}, table);
    EXPECT_EQ(none, NoRecord);
}

TEST(ItemTypeReferences, SettleLooksSoundPiecesAndAmmunition) {
    GameData data = smallGame();
    // Refers into the table, so the checks after the call see what it wrote. Resizing itemTypes in
    // between would leave it dangling.
    ItemType& item = data.itemTypes[1];
    item.bulletLook = UnresolvedRecord;
    item.bulletLookId = id(30);
    item.explosionLook = UnresolvedRecord;
    // No table holds this seed: the index has to stay unresolved and the identifier has to
    // survive.
    item.explosionLookId = id(99);
    item.soundIndex = UnresolvedRecord;
    item.soundId = id(20);
    item.ammunition = UnresolvedRecord;
    item.ammunitionId = id(11);  // its own
    item.bodyPieces.resize(2);
    item.bodyPieces[1].pieceIndex[BodyPiece] = UnresolvedRecord;
    item.bodyPieces[1].pieceId[BodyPiece] = id(2);
    item.bodyPieces[1].pieceIndex[ShirtPiece] = UnresolvedRecord;
    item.bodyPieces[1].pieceId[ShirtPiece] = id(3);
    item.bodyPieces[1].pieceId[ArmsPiece] = id(1);  // never looked up
    item.bodyPieces[0].pieceIndex[ShirtPiece] = NoRecord;
    item.bodyPieces[0].pieceId[ShirtPiece] = id(3);  // -1 is not examined

    resolveItemTypeReferences(data, 1);
    EXPECT_EQ(item.bulletLook, 0);
    EXPECT_EQ(item.explosionLook, UnresolvedRecord);
    EXPECT_EQ(item.explosionLookId, id(99));
    EXPECT_EQ(item.soundIndex, 0);
    EXPECT_EQ(item.ammunition, 1);
    EXPECT_EQ(item.bodyPieces[1].pieceIndex[BodyPiece], 1);
    // The arms take the body's index, 1. Their own identifier, id(1), would have given 0. The
    // sleeves follow the shirt in the same way, even when it is NoRecord.
    EXPECT_EQ(item.bodyPieces[1].pieceIndex[ArmsPiece], 1);
    EXPECT_EQ(item.bodyPieces[1].pieceIndex[SleevesPiece], 0);
    EXPECT_EQ(item.bodyPieces[0].pieceIndex[ShirtPiece], NoRecord);
    EXPECT_EQ(item.bodyPieces[0].pieceIndex[SleevesPiece], NoRecord);
}

// Holds one map with one character whose references are still open. Each test gets a new fixture,
// so one test's changes to the character don't reach another.
class CharacterReferences : public ::testing::Test {
  protected:
    // The members are initialised before this body runs, although they are declared below it, so
    // maps can be filled here.
    CharacterReferences() {
        Character& c = maps.append().characters.emplace_back();
        c.pieces[BodyPiece] = UnresolvedRecord;
        c.pieceIds[BodyPiece] = id(2);
        c.pieceIds[ArmsPiece] = id(1);
        c.pieces[HatPiece] = NoRecord;
        c.pieceIds[HatPiece] = id(1);
        c.inventory = {{UnresolvedRecord, id(11), 100, 3}, {UnresolvedRecord, id(77), 100, 1}};
        // The first entry wears the sword, item type 0, whose bonus the tests follow; the second
        // is an empty place and adds nothing.
        c.equipment = {{UnresolvedRecord, id(10), 0, 1}, {NoRecord, {}, 0, 0}};
        c.stats = {{10, 9}, {20, 19}, {30, 29}};
    }
    Character& character() { return maps[0].characters[0]; }

    GameData data = smallGame();
    Maps maps;
};

TEST_F(CharacterReferences, SettlePiecesItemsAndEquipmentWithItsBonus) {
    resolveCharacterReferences(data, maps, 0, 0, false);
    const Character& c = character();
    EXPECT_EQ(c.pieces[BodyPiece], 1);
    EXPECT_EQ(c.pieces[ArmsPiece], 1);
    EXPECT_EQ(c.pieces[ShirtPiece], NoRecord);
    EXPECT_EQ(c.pieces[SleevesPiece], NoRecord);
    EXPECT_EQ(c.pieces[HatPiece], NoRecord);
    EXPECT_EQ(c.inventory[0].itemType, 1);
    EXPECT_EQ(c.inventory[1].itemType, UnresolvedRecord);
    EXPECT_EQ(c.inventory[1].itemId, id(77));
    EXPECT_EQ(c.equipment[0].itemType, 0);
    EXPECT_EQ(c.equipment[1].itemType, NoRecord);
    // The sword's modifiers {0, 0, 5} raise both numbers of statistic 2, from 30 and 29 to 35 and
    // 34.
    EXPECT_EQ(c.stats, (std::vector<StatValue>{{10, 9}, {20, 19}, {35, 34}}));
}

TEST_F(CharacterReferences, ASavedCharacterKeepsItsStatistics) {
    // The last argument marks a saved character: its items are still looked up, but no bonus is
    // added.
    resolveCharacterReferences(data, maps, 0, 0, true);
    EXPECT_EQ(character().equipment[0].itemType, 0);
    EXPECT_EQ(character().stats, (std::vector<StatValue>{{10, 9}, {20, 19}, {30, 29}}));
}

TEST_F(CharacterReferences, ABonusPastTheLargestNumberIsAnOverflow) {
    // Adding 5 gives 2147483650, past the limit of 2147483647. The second number would fit, so the
    // first alone has to raise the error.
    character().stats[2] = {2147483645, 0};
    test::expectError([&] { resolveCharacterReferences(data, maps, 0, 0, false); }, err::Overflow, u"");
}

TEST_F(CharacterReferences, ACharacterThatDoesNotExistIsASubscriptError) {
    // Only character 0 of map 0 exists, so this call goes past the characters and the next one
    // past the maps.
    test::expectError([&] { resolveCharacterReferences(data, maps, 0, 1, false); }, err::Subscript, u"");
    test::expectError([&] { resolveCharacterReferences(data, maps, 1, 0, false); }, err::Subscript, u"");
}

TEST(PlayerReferences, SettleTheInventory) {
    const GameData data = smallGame();
    Player player;
    // The third entry keeps index 4 although the item table has two records: with an all-zero
    // identifier, a set index is not checked against the table.
    player.inventory = {{UnresolvedRecord, id(11), 0, 1}, {UnresolvedRecord, {}, 0, 1}, {4, {}, 0, 1}};
    resolvePlayerReferences(data, player);
    EXPECT_EQ(player.inventory[0].itemType, 1);
    EXPECT_EQ(player.inventory[1].itemType, NoRecord);
    EXPECT_EQ(player.inventory[2].itemType, 4);  // kept: nothing to look up
}

}  // namespace
}  // namespace yeb
