/*
 * Writes item type files of many versions from a spec, reads them with readItemTypeFile, and
 * checks the resulting ItemType. The spec can hold the old and the new form of a field together,
 * and the version decides which of them reaches the record. The cases sit on both sides of each
 * version change, so they show where a default ends, where a stored value begins and which old
 * values are converted. Names, statistics and bodies are looked up in the tables passed in, while
 * many identifiers are only kept and marked unresolved.
 */
#include "game/item_type_file.h"

#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

// Owns the lists an item is read against. The number of statistics sets the length of
// statModifiers and the number of bodies that of bodyPieces, whatever the file stores.
struct Tables {
    std::vector<SoundResource> sounds;
    std::vector<StatDefinition> stats;
    std::vector<CharacterPiece> bodies;

    ItemTypeTables view() const { return {sounds, stats, bodies}; }
};

// Makes statistics named as in the writer's statistics file, and bodies that carry nothing but an
// identifier, which is what the reader matches stored piece sets by.
Tables tablesWith(int statCount, std::initializer_list<std::uint8_t> bodySeeds = {}) {
    Tables tables;
    for (const StatSpec& stat : statsNamed(statCount).stats)
        tables.stats.push_back({recordId(stat.id), stat.name, {}, {}, {}});
    for (std::uint8_t seed : bodySeeds) {
        tables.bodies.emplace_back();
        tables.bodies.back().id = recordId(makeIdentifier(seed));
    }
    return tables;
}

// Without tables there are no sounds, statistics or bodies, so name lookups fail and the
// per-statistic and per-body lists stay empty.
ItemType readItem(const ItemTypeSpec& plan, const Tables& tables = {}) {
    return readItemTypeFile(writeItemTypeFile(plan), u"0.yit", tables.view());
}

// The effect goes into triggerMode because files up to 100394 are read with an effect in that
// byte, and newer ones with a trigger mode. The use script is set so that tests can see whether a
// version keeps it.
ItemTypeSpec weapon(std::int32_t version, std::int32_t weaponKind, std::uint8_t effect = 0) {
    ItemTypeSpec plan;
    plan.version = version;
    plan.kind = WeaponItem;
    plan.weaponKind = weaponKind;
    plan.triggerMode = effect;
    plan.scripts[1] = scriptCalling(u"Use");
    return plan;
}

TEST(ItemTypeFile, ReadsEveryFieldOfTheCurrentVersion) {
    const Tables tables = tablesWith(3, {40, 41});
    ItemTypeSpec plan = weapon(100445, AutomaticWeapon);
    plan.image = pictureBytes(1);
    plan.secondImage = pictureBytes(2);
    plan.description = u"Fires fast";
    plan.price = 1234500;
    plan.itemValueA = 77;
    plan.soundId = makeIdentifier(8);
    plan.shots = 3;
    plan.bulletLookId = makeIdentifier(60);
    plan.itemValueB = {1, 2, 3, 4};
    plan.projectileSpeed = 0.75f;
    plan.range = 640;
    plan.ammunitionId = makeIdentifier(61);
    plan.silenced = 1;
    plan.passMode = 3;
    plan.verticalSpeed = 0.125f;
    plan.explosionLookId = makeIdentifier(62);
    plan.accuracy = 0.9f;
    plan.interval = 150;
    plan.triggerMode = 6;
    plan.hitInterval = 250;
    plan.pieceColours[4] = 0x11223344;
    BodyPiecesSpec pieces{makeIdentifier(41), {}};
    pieces.pieces[8] = makeIdentifier(70);  // the tenth stored kind is 11
    // Stored places and piece kinds part here: place 8 is kind 8, but place 9 is kind 11, as kinds
    // 9 and 10 have no stored identifier.
    pieces.pieces[9] = makeIdentifier(71);
    plan.bodyPieces = {pieces};
    plan.statModifiers = {{makeIdentifier(140), -4}, {makeIdentifier(1), 9}};
    plan.itemFlags = 8 | 1;
    plan.useFlags = 1;
    plan.scripts[0] = scriptCalling(u"On");
    plan.scripts[2] = scriptCalling(u"Off");

    const ItemType item = readItem(plan, tables);
    EXPECT_EQ(item.id, recordId(makeIdentifier(10)));
    EXPECT_EQ(item.image, pictureBytes(1));
    EXPECT_EQ(item.secondImage, pictureBytes(2));
    EXPECT_EQ(item.description, u"Fires fast");
    EXPECT_EQ(item.price.scaled, 1234500);
    EXPECT_EQ(item.itemValueA, 77);
    EXPECT_EQ(item.kind, WeaponItem);
    EXPECT_EQ(item.weaponKind, AutomaticWeapon);
    // Reading one file only keeps the identifier and marks the index unresolved, here as for the
    // looks and the ammunition below. Loading a whole game is what resolves them, as the
    // ammunition check in the new-game test shows.
    EXPECT_EQ(item.soundIndex, UnresolvedRecord);
    EXPECT_EQ(item.soundId, recordId(makeIdentifier(8)));
    EXPECT_EQ(item.shots, 3);
    EXPECT_EQ(item.bulletLook, UnresolvedRecord);
    EXPECT_EQ(item.bulletLookId, recordId(makeIdentifier(60)));
    EXPECT_EQ(item.itemValueB, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(item.projectileSpeed, 0.75f);
    EXPECT_EQ(item.range, 640);
    EXPECT_EQ(item.ammunition, UnresolvedRecord);
    EXPECT_EQ(item.ammunitionId, recordId(makeIdentifier(61)));
    EXPECT_EQ(item.silenced, 1);
    EXPECT_EQ(item.passMode, 3);
    EXPECT_EQ(item.verticalSpeed, 0.125f);
    EXPECT_EQ(item.explosionLook, UnresolvedRecord);
    EXPECT_EQ(item.explosionLookId, recordId(makeIdentifier(62)));
    EXPECT_EQ(item.accuracy, 0.9f);
    EXPECT_EQ(item.interval, 150);
    EXPECT_EQ(item.triggerMode, 6);
    EXPECT_EQ(item.hitInterval, 250);
    EXPECT_EQ(item.pieceColours[4], 0x11223344);
    EXPECT_EQ(item.pieceColours[0], -1);
    // The file stores a set for body 41 only, yet there is one set per body of the tables. The
    // first body's set stays at NoRecord throughout.
    ASSERT_EQ(item.bodyPieces.size(), 2u);
    EXPECT_EQ(item.bodyPieces[0].pieceIndex[11], NoRecord);
    EXPECT_EQ(item.bodyPieces[1].pieceIndex[8], UnresolvedRecord);
    EXPECT_EQ(item.bodyPieces[1].pieceId[8], recordId(makeIdentifier(70)));
    EXPECT_EQ(item.bodyPieces[1].pieceId[11], recordId(makeIdentifier(71)));
    EXPECT_EQ(item.bodyPieces[1].pieceIndex[9], NoRecord);
    EXPECT_EQ(item.statModifiers, (std::vector<std::int32_t>{0, 0, -4}));  // S2 has seed 140; seed 1 is unknown
    EXPECT_EQ(item.itemFlags, 9);
    EXPECT_EQ(item.useFlags, 1);
    EXPECT_EQ(item.scripts[EquippedScript], scriptCalling(u"On"));
    EXPECT_EQ(item.scripts[UsedScript], scriptCalling(u"Use"));
    EXPECT_EQ(item.scripts[UnequippedScript], scriptCalling(u"Off"));
}

TEST(ItemTypeFile, OldKindFiveWeaponsBecomeUsableAndOldWeaponsLoseTheirUseScript) {
    ItemTypeSpec usable = weapon(100380, 5);
    // A filled block at the front shows that the reader steps over it and still finds the fields
    // behind it.
    usable.leadingBlob = pictureBytes(3);
    const ItemType item = readItem(usable);
    EXPECT_EQ(item.kind, UsableItem);
    // The converted item gets fixed flags, 14 and 1, the same defaults that files without stored
    // flags receive.
    EXPECT_EQ(item.itemFlags, 14);
    EXPECT_EQ(item.useFlags, 1);
    EXPECT_EQ(item.scripts[UsedScript].lines.size(), 1u);
    // At 100380 a real weapon loses its use script; one version later the same weapon keeps it.
    EXPECT_TRUE(readItem(weapon(100380, SingleShotWeapon)).scripts[UsedScript].lines.empty());
    EXPECT_EQ(readItem(weapon(100381, SingleShotWeapon)).scripts[UsedScript].lines.size(), 1u);
    // A weapon of kind 5 in a newer file stays a weapon.
    EXPECT_EQ(readItem(weapon(100381, 5)).kind, WeaponItem);
}

TEST(ItemTypeFile, TheUseScriptOfOldFilesComesBeforeThePrice) {
    for (std::int32_t version : {100304, 100305, 100353, 100354}) {
        ItemTypeSpec plan = weapon(version, MeleeWeapon);
        // The item must be usable: in files this old a weapon would lose the use script being
        // checked.
        plan.kind = UsableItem;
        plan.price = 990000;
        const ItemType item = readItem(plan);
        // Checking the script together with the price proves the order, since reading them the
        // wrong way round would spoil both.
        EXPECT_EQ(item.scripts[UsedScript], scriptCalling(u"Use")) << version;
        EXPECT_EQ(item.price.scaled, 990000) << version;
    }
}

TEST(ItemTypeFile, AnOldSingleStatValueIsTripledIntoTheThirdStatistic) {
    ItemTypeSpec plan = weapon(100341, MeleeWeapon);
    plan.oldStatValue = 5;
    plan.triggerMode = 0;
    // The value 5 becomes 15 at index 2. With two statistics there is no such place, so it is
    // dropped and the list stays at zeros; with none the list is empty.
    EXPECT_EQ(readItem(plan, tablesWith(3)).statModifiers, (std::vector<std::int32_t>{0, 0, 15}));
    EXPECT_EQ(readItem(plan, tablesWith(2)).statModifiers, (std::vector<std::int32_t>{0, 0}));
    EXPECT_TRUE(readItem(plan).statModifiers.empty());
}

TEST(ItemTypeFile, OldFilesFindTheirSoundByNameIgnoringCaseAndTheLastMatchWins) {
    Tables tables;
    for (const char16_t* name : {u"Bang", u"bang", u"Other", u"BANG"}) {
        tables.sounds.emplace_back();
        tables.sounds.back().name = name;
        tables.sounds.back().id = recordId(makeIdentifier(static_cast<std::uint8_t>(tables.sounds.size())));
    }
    tables.sounds[2].name = u"Other";
    struct Case {
        std::int32_t version;
        std::u16string name;
        std::int32_t index;
    };
    // "bAnG" matches entries 0, 1 and 3, and the last one wins. A name without a match gives -1.
    // The name counts from 100378 on, so 100377 finds nothing even for a sound that exists.
    for (const Case& c : {Case{100404, u"bAnG", 3}, Case{100404, u"other", 2}, Case{100404, u"none", -1},
                          Case{100378, u"Other", 2}, Case{100377, u"Other", -1}}) {
        ItemTypeSpec plan = weapon(c.version, MeleeWeapon);
        plan.soundName = c.name;
        const ItemType item = readItem(plan, tables);
        EXPECT_EQ(item.soundIndex, c.index) << c.version << " " << toUtf8(c.name);
        // Only a match has an identifier to compare: the record must take it from the table,
        // because the old file gives just the name.
        if (c.index >= 0) {
            EXPECT_EQ(item.soundId, tables.sounds[static_cast<std::size_t>(c.index)].id);
        }
    }
}

TEST(ItemTypeFile, OldFilesStoreLookAndAmmunitionIndices) {
    struct Case {
        std::int32_t version;
        std::int32_t bulletLook;
        std::int32_t ammunition;
    };
    // 100305 has a bullet look but no ammunition, hence -1. From 100306 to 100308 both are stored
    // as plain indices, and from 100309 as identifiers, which read as -2 until they are resolved.
    for (const Case& c : {Case{100305, 3, -1}, Case{100306, 3, 2}, Case{100308, 3, 2}, Case{100309, -2, -2}}) {
        ItemTypeSpec plan = weapon(c.version, SingleShotWeapon);
        plan.bulletLookIndex = 3;
        plan.ammunitionIndex = 2;
        plan.bulletLookId = makeIdentifier(5);
        plan.ammunitionId = makeIdentifier(6);
        const ItemType item = readItem(plan);
        EXPECT_EQ(item.bulletLook, c.bulletLook) << c.version;
        EXPECT_EQ(item.ammunition, c.ammunition) << c.version;
    }
}

TEST(ItemTypeFile, OldWeaponEffectsBecomeStockLooks) {
    struct Case {
        std::int32_t version;
        std::int32_t weaponKind;
        std::uint8_t effect;
        bool explosionA;
        RecordId bullet;
        std::uint8_t triggerMode;
        std::int32_t hitInterval;
        std::uint8_t passMode;
        float speed;
    };
    const RecordId none{};
    // Up to 100394 the weapon kind and the effect together choose the outcome. Effect 3 on an
    // automatic weapon gives a bullet look, pass mode 2 and speed 0.3, while effect 4 explodes for
    // a single shot and does nothing for a melee weapon. The placed weapon keeps its 1 as trigger
    // mode. At 100395 the byte 3 is simply the trigger mode.
    for (const Case& c : {
             Case{100394, AutomaticWeapon, 3, false, stockLookA(), 0, 100, 2, 0.3f},
             Case{100394, PlacedWeapon, 1, true, none, 1, 100, 0, 0.5f},
             Case{100394, SingleShotWeapon, 4, true, none, 0, 100, 0, 0.5f},
             Case{100394, SingleShotWeapon, 2, false, stockLookB(), 0, 0, 0, 0.5f},
             Case{100394, UsedUpWeapon, 2, true, none, 0, 100, 1, 0.5f},
             Case{100394, MeleeWeapon, 4, false, none, 0, 0, 0, 0.5f},
             Case{100395, AutomaticWeapon, 3, false, none, 3, 0, 0, 0.5f},
         }) {
        const ItemType item = readItem(weapon(c.version, c.weaponKind, c.effect));
        SCOPED_TRACE(testing::Message() << c.version << " weapon " << c.weaponKind << " effect " << int(c.effect));
        // Compares two truth values, so rows without an explosion also check that the look was not
        // set.
        EXPECT_EQ(item.explosionLookId == stockLookA(), c.explosionA);
        EXPECT_EQ(item.bulletLookId, c.bullet);
        EXPECT_EQ(item.triggerMode, c.triggerMode);
        EXPECT_EQ(item.hitInterval, c.hitInterval);
        EXPECT_EQ(item.passMode, c.passMode);
        EXPECT_EQ(item.projectileSpeed, c.speed);
    }
}

TEST(ItemTypeFile, HitIntervalsOfFilesBefore100408SetThePassMode) {
    struct Case {
        std::int32_t version;
        std::int32_t weaponKind;
        std::int32_t hitInterval;
        std::uint8_t passMode;
    };
    // Before 100408 a single-shot weapon with an interval above zero gets pass mode 2 in place of
    // the stored 5. An interval of 0, a melee weapon or a newer file keeps the 5.
    for (const Case& c : {Case{100407, SingleShotWeapon, 40, 2}, Case{100407, SingleShotWeapon, 0, 5},
                          Case{100408, SingleShotWeapon, 40, 5}, Case{100407, MeleeWeapon, 40, 5}}) {
        ItemTypeSpec plan = weapon(c.version, c.weaponKind);
        plan.hitInterval = c.hitInterval;
        plan.passMode = 5;
        EXPECT_EQ(readItem(plan).passMode, c.passMode) << c.version << " " << c.weaponKind << " " << c.hitInterval;
    }
}

TEST(ItemTypeFile, FieldsOfOldFilesTakeTheirDefaults) {
    struct Case {
        std::int32_t version;
        std::uint8_t passMode;  // stored 9 from 100398; a used-up weapon gets 1 before
        float verticalSpeed;
        bool explosionRead;
        std::int32_t pieceColour;
        std::int32_t itemFlags;
        std::int32_t useFlags;
    };
    // Neighbouring rows mark where a field starts to be read: piece colours at 100383, item flags
    // at 100384, use flags at 100385, vertical speed at 100392, the explosion look at 100393 and
    // pass mode at 100398. Before that the defaults are -1, 14, 1, 0, no look and 0.
    for (const Case& c : {Case{100372, 1, 0.0f, false, -1, 14, 1}, Case{100373, 1, 0.0f, false, -1, 14, 1},
                          Case{100382, 1, 0.0f, false, -1, 14, 1}, Case{100383, 1, 0.0f, false, 0x55, 14, 1},
                          Case{100384, 1, 0.0f, false, 0x55, 3, 1}, Case{100385, 1, 0.0f, false, 0x55, 3, 2},
                          Case{100391, 1, 0.0f, false, 0x55, 3, 2}, Case{100392, 1, 0.25f, false, 0x55, 3, 2},
                          Case{100393, 1, 0.25f, true, 0x55, 3, 2}, Case{100398, 9, 0.25f, true, 0x55, 3, 2}}) {
        ItemTypeSpec plan = weapon(c.version, SingleShotWeapon);
        plan.kind = 7;  // a kind the weapon upgrades leave alone
        plan.passMode = 9;
        plan.verticalSpeed = 0.25f;
        plan.explosionLookId = makeIdentifier(33);
        plan.pieceColours[11] = 0x55;
        plan.itemFlags = 3;
        plan.useFlags = 2;
        ItemType item = readItem(plan);
        SCOPED_TRACE(c.version);
        EXPECT_EQ(item.kind, 7);
        // The table's 1 belongs to the used-up weapon checked further down; this kind gets 0 until
        // the stored 9 is read.
        EXPECT_EQ(item.passMode, c.version < 100398 ? 0 : c.passMode);
        EXPECT_EQ(item.verticalSpeed, c.verticalSpeed);
        EXPECT_EQ(item.explosionLookId == recordId(makeIdentifier(33)), c.explosionRead);
        EXPECT_EQ(item.pieceColours[11], c.pieceColour);
        EXPECT_EQ(item.itemFlags, c.itemFlags);
        EXPECT_EQ(item.useFlags, c.useFlags);
        // Up to 100380 only usable items keep their use script.
        EXPECT_EQ(item.scripts[UsedScript].lines.empty(), c.version <= 100380);
        // A used-up weapon of an old file gets pass mode 1 and keeps its vertical speed.
        plan.kind = WeaponItem;
        plan.weaponKind = UsedUpWeapon;
        item = readItem(plan);
        EXPECT_EQ(item.passMode, c.passMode);
        // Holds even for the versions where the other kind got 0 above, so this value must not be
        // defaulted by version alone.
        EXPECT_EQ(item.verticalSpeed, 0.25f);
    }
}

TEST(ItemTypeFile, TheEquipScriptIsMissingFrom100438To100443) {
    struct Case {
        std::int32_t version;
        bool equip;
        bool unequip;
    };
    // Neither script is stored at 100429 and both are from 100430. Between 100438 and 100443 only
    // the unequip script is there, so the two need separate version checks; reading an equip
    // script in that range would take the bytes of whatever follows it.
    for (const Case& c : {Case{100429, false, false}, Case{100430, true, true}, Case{100437, true, true},
                          Case{100438, false, true}, Case{100443, false, true}, Case{100444, true, true}}) {
        ItemTypeSpec plan = weapon(c.version, MeleeWeapon);
        plan.scripts[0] = scriptCalling(u"On");
        plan.scripts[2] = scriptCalling(u"Off");
        const ItemType item = readItem(plan);
        EXPECT_EQ(!item.scripts[EquippedScript].lines.empty(), c.equip) << c.version;
        EXPECT_EQ(!item.scripts[UnequippedScript].lines.empty(), c.unequip) << c.version;
    }
}

TEST(ItemTypeFile, PiecesServedEveryBodyBefore100403AndArePerBodySince) {
    const Tables tables = tablesWith(0, {40, 41});
    ItemTypeSpec old = weapon(100402, MeleeWeapon);
    // Old files have a single list of pieces and no body identifiers, so this one piece must turn
    // up in the sets of both bodies.
    old.legacyPieceIds[8] = makeIdentifier(80);
    const ItemType oldItem = readItem(old, tables);
    for (const BodyPieceSet& set : oldItem.bodyPieces) {
        EXPECT_EQ(set.pieceId[8], recordId(makeIdentifier(80)));
        EXPECT_EQ(set.pieceIndex[8], UnresolvedRecord);
        EXPECT_EQ(set.pieceIndex[9], NoRecord);  // arms have no stored piece
    }
    ItemTypeSpec perBody = weapon(100403, MeleeWeapon);
    BodyPiecesSpec unknown{makeIdentifier(99), {}};
    // Filled completely, so that any piece leaking from this unknown body into the first body's
    // set would be seen.
    unknown.pieces.fill(makeIdentifier(81));
    BodyPiecesSpec second{makeIdentifier(41), {}};
    second.pieces[0] = makeIdentifier(82);
    perBody.bodyPieces = {unknown, second};
    const ItemType item = readItem(perBody, tables);
    // Body 40 has no set in the file and the set for body 99 fits no body, so the first entry
    // equals a fresh one.
    EXPECT_EQ(item.bodyPieces[0].pieceIndex, BodyPieceSet{}.pieceIndex);
    EXPECT_EQ(item.bodyPieces[1].pieceId[0], recordId(makeIdentifier(82)));
    // Once a set is matched, its stored places are marked unresolved even where the identifier was
    // left at its default. An unresolved index therefore does not prove that a piece was named.
    EXPECT_EQ(item.bodyPieces[1].pieceIndex[1], UnresolvedRecord);
    EXPECT_EQ(item.bodyPieces[1].pieceId[1], RecordId{});
}

}  // namespace
}  // namespace yeb
