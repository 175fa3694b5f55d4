/*
 * Decodes one item type from a binary file whose layout depends on the version it carries. The
 * readers run in the order the fields are stored and share one buffer position, so each has to
 * consume exactly what its version wrote, even values it then drops, or every later field is read
 * from the wrong place. What an old layout lacks is filled with a substitute, sometimes derived
 * from fields read earlier. Sounds stored by name, stats and bodies are looked up at once, so
 * those tables must be filled before the call; other references leave here as identifiers or
 * unchecked indices.
 */
#include "game/item_type_file.h"

#include "base/error.h"
#include "base/text.h"
#include "game/data_file.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

// Versions at which the item layout changed, oldest first.
constexpr std::int32_t UseScriptWithoutSourceBefore = 100305;
// Inclusive: a file of exactly this version still has its ammunition index read and dropped.
constexpr std::int32_t OldAmmunitionIndexNone = 100305;
constexpr std::int32_t IdentifiedLooksFrom = 100309;
// An "Until" version is the last with the old layout and is tested with <=; a "From" version is
// the first with the new one.
constexpr std::int32_t UseScriptInFrontUntil = 100353;
// Below this version 34 bytes are skipped after the trigger byte (9 and then 25); from here to
// 100380 only the 9.
constexpr std::int32_t LegacyPiecesLongSkip = 100373;
constexpr std::int32_t SoundNamesFrom = 100378;
constexpr std::int32_t LeadingBlobUntil = 100380;  // also: usable weapons of kind 5, no use script for others
constexpr std::int32_t LegacyPiecesSkipBefore = 100381;
constexpr std::int32_t PieceColoursFrom = 100383;
constexpr std::int32_t WideKindsFrom = 100384;  // also stat lists and item flags
constexpr std::int32_t UseFlagsFrom = 100385;
constexpr std::int32_t VerticalSpeedForAllFrom = 100392;
constexpr std::int32_t ExplosionLookFrom = 100393;
constexpr std::int32_t HitIntervalFrom = 100395;
constexpr std::int32_t PassModeFrom = 100398;
constexpr std::int32_t PiecesPerBodyFrom = 100403;
constexpr std::int32_t SoundIdFrom = 100405;
constexpr std::int32_t PassModeRulesBefore = 100408;
constexpr std::int32_t ItemScriptsFrom = 100430;
constexpr std::int32_t EquipScriptGapFrom = 100438;  // 100438 to 100443 store no equip script
constexpr std::int32_t EquipScriptBackFrom = 100444;

constexpr std::int32_t OldUsableWeaponKind = 5;
constexpr std::int32_t OldItemFlags = 14;
constexpr std::int32_t OldUseFlags = 1;

bool firesProjectiles(std::int32_t weaponKind) {
    return weaponKind == SingleShotWeapon || weaponKind == AutomaticWeapon;
}

// Three layouts: an identifier from 100405, a name from 100378 to 100404, and nothing before that.
// A name that matches no sound leaves NoRecord, the same as a file without one.
void readSound(ByteBuffer& buffer, std::int32_t version, std::span<const SoundResource> sounds, ItemType& item) {
    if (version >= SoundIdFrom) {
        item.soundId = buffer.readIdentifier();
        item.soundIndex = UnresolvedRecord;
        return;
    }
    item.soundIndex = NoRecord;
    if (version < SoundNamesFrom) return;
    const std::u16string wanted = buffer.readString();
    // Every match is taken, so the last sound of that name wins. Compared in place: a lowered copy of every
    // sound's name for every item made a game of many of both slow to load.
    for (std::size_t s = 0; s < sounds.size(); ++s) {
        if (equalsNoCase(sounds[s].name, wanted)) {
            item.soundIndex = static_cast<std::int32_t>(s);
            item.soundId = sounds[s].id;
        }
    }
}

// Old files store table indices; newer ones identifiers resolved once every table is loaded.
void readLook(FieldReader& in, const char* name, std::int32_t& index, RecordId& id) {
    if (in.form().version < IdentifiedLooksFrom) {
        in.field(name, index, AnyValue);  // checked against its table once every table is loaded
    } else {
        id = in.buffer().readIdentifier();
        index = UnresolvedRecord;
    }
}

// The index must be reset with the identifier: an old file may already have put a table index
// there, which would still point at the former look.
void setLook(std::int32_t& index, RecordId& id, const RecordId& look) {
    id = look;
    index = UnresolvedRecord;
}

// Files without hit intervals told a weapon's effect by its trigger byte; these are the looks and values the
// effects stood for.
void upgradeOldWeaponEffects(ItemType& item) {
    // Works on copies, since triggerMode is cleared at the end. For example, an automatic weapon
    // with trigger byte 3 gets look A as its bullet, speed 0.3 and a hit interval of 100, and ends
    // with trigger 0.
    const std::int32_t w = item.weaponKind;
    const std::uint8_t e = item.triggerMode;
    if ((firesProjectiles(w) && e == 4) || (w == UsedUpWeapon && e == 2) || w == PlacedWeapon) {
        setLook(item.explosionLook, item.explosionLookId, stockLookA());
    }
    if (firesProjectiles(w) && e == 3) {
        setLook(item.bulletLook, item.bulletLookId, stockLookA());
        item.projectileSpeed = 0.3f;
        item.hitInterval = 100;
    }
    if (firesProjectiles(w) && e == 2) setLook(item.bulletLook, item.bulletLookId, stockLookB());
    // Only placed weapons keep the byte as a trigger mode; for the others it named an effect,
    // which the fields above now carry.
    if (w != PlacedWeapon) item.triggerMode = 0;
}

// Runs after upgradeOldWeaponEffects, whose hit interval and explosion look it tests. The order of
// the two rules matters too: a shot weapon with an explosion but no interval gets 100 from the
// second and must not then be given pass mode 2 by the first.
void upgradeOldPassMode(ItemType& item) {
    const std::int32_t w = item.weaponKind;
    if (firesProjectiles(w) && item.hitInterval != 0) item.passMode = 2;
    if (w != MeleeWeapon && item.hitInterval == 0 && !item.explosionLookId.isZero()) item.hitInterval = 100;
}

// The single modifier of old files goes to the third stat, tripled. It is read before the size
// check, so the buffer advances even when fewer than three stats are defined.
void readOldStatModifier(FieldReader& in, ItemType& item) {
    const auto stored = in.number<std::int32_t>("statModifier", Quantity::Amount);
    if (item.statModifiers.size() < 3) return;
    // Widened before multiplying, so the range check sees the true product: 715827882 gives
    // 2147483646 and fits, while 715827883 gives 2147483649 and raises Overflow.
    const std::int64_t tripled = std::int64_t{stored} * 3;
    if (tripled < INT32_MIN || tripled > INT32_MAX) raise(err::Overflow);
    item.statModifiers[2] = static_cast<std::int32_t>(tripled);
}

void setPiece(BodyPieceSet& set, int kind, const RecordId& id) {
    set.pieceId[static_cast<std::size_t>(kind)] = id;
    set.pieceIndex[static_cast<std::size_t>(kind)] = UnresolvedRecord;
}

// Arms and sleeves have no identifier in either piece layout. Both readers skip them by this test,
// and their entries keep the defaults of BodyPieceSet.
bool hasOwnFiles(int kind) {
    return kind != ArmsPiece && kind != SleevesPiece;
}

// From 100383 to 100402 each colour is followed directly by the piece's identifier, so both are
// read in one loop. From 100403 the colours stand alone and readPiecesPerBody follows.
void readPieceColours(FieldReader& in, ItemType& item) {
    const std::int32_t version = in.form().version;
    if (version < PieceColoursFrom) {
        item.pieceColours.fill(-1);
        return;
    }
    for (int k = 0; k < PieceKindCount; ++k) {
        in.field("pieceColours", item.pieceColours[static_cast<std::size_t>(k)], AnyValue);
        // Before pieces were chosen per body, one piece of each kind served every body.
        if (version < PiecesPerBodyFrom && hasOwnFiles(k)) {
            const RecordId piece = in.buffer().readIdentifier();
            for (BodyPieceSet& set : item.bodyPieces) setPiece(set, k, piece);
        }
    }
}

void readPiecesPerBody(ByteBuffer& buffer, std::span<const CharacterPiece> bodies, ItemType& item) {
    constexpr std::size_t EntryBytes = 16 + 10 * 16;
    // An upper bound, not a count: 0 means one entry and -1 none.
    const std::int32_t upper = buffer.readUpperBound(EntryBytes);
    for (std::int32_t i = 0; i <= upper; ++i) {
        const std::int32_t body = findById(bodies, buffer.readIdentifier());
        for (int k = 0; k < PieceKindCount; ++k) {
            if (!hasOwnFiles(k)) continue;
            const RecordId piece = buffer.readIdentifier();
            // An entry for an unknown body is still read to its end, then dropped.
            if (body >= 0) setPiece(item.bodyPieces[static_cast<std::size_t>(body)], k, piece);
        }
    }
}

// Stats the list does not name keep the 0 they were assigned before; if one is named twice, the
// last value wins.
void readStatList(FieldReader& in, std::span<const StatDefinition> statDefinitions, ItemType& item) {
    ByteBuffer& buffer = in.buffer();
    const std::int32_t upper = buffer.readUpperBound(16 + 4);
    for (std::int32_t i = 0; i <= upper; ++i) {
        const std::int32_t stat = findById(statDefinitions, buffer.readIdentifier());
        const auto value = in.number<std::int32_t>("statModifier", Quantity::Amount);
        if (stat >= 0) item.statModifiers[static_cast<std::size_t>(stat)] = value;
    }
}

// The use script is read here only when readHead has not already read it, so each file yields it
// once. The order is used, equipped, unequipped.
void readScripts(ByteBuffer& buffer, std::int32_t version, ItemType& item) {
    if (version > UseScriptInFrontUntil) {
        readScript(buffer, item.scripts[UsedScript], false, false);
        // Old files kept a use script on items that could not be used.
        if (version <= LeadingBlobUntil && item.kind != UsableItem) item.scripts[UsedScript].lines.clear();
    }
    // Versions 100430 to 100437 and those from 100444 store an equip script; between them only the
    // unequip script follows.
    if ((version >= ItemScriptsFrom && version < EquipScriptGapFrom) || version >= EquipScriptBackFrom) {
        readScript(buffer, item.scripts[EquippedScript], false, false);
    }
    if (version >= ItemScriptsFrom) readScript(buffer, item.scripts[UnequippedScript], false, false);
}

// Everything from the start of the record to the sound.
void readHead(FieldReader& in, ItemType& item) {
    ByteBuffer& buffer = in.buffer();
    const std::int32_t version = in.form().version;
    item.id = buffer.readIdentifier();
    if (version <= LeadingBlobUntil) buffer.readBlob();
    readBlobInto(buffer, item.image);
    readBlobInto(buffer, item.secondImage);
    buffer.readString(item.name);
    buffer.readString(item.description);
    if (version <= UseScriptInFrontUntil) {
        readScript(buffer, item.scripts[UsedScript], false, version < UseScriptWithoutSourceBefore);
    }
    in.field("price", item.price, Quantity::Money);
    in.field("itemValueA", item.itemValueA, AnyValue);
    if (version < WideKindsFrom) {
        item.kind = buffer.readByte();
        item.weaponKind = buffer.readByte();
    } else {
        in.field("kind", item.kind, AnyValue);
        in.field("weaponKind", item.weaponKind, AnyValue);
    }
    // Done here because later steps go by the kind: as a usable item it keeps its use script in
    // readScripts and is passed over by the weapon upgrades.
    if (version <= LeadingBlobUntil && item.kind == WeaponItem && item.weaponKind == OldUsableWeaponKind) {
        item.kind = UsableItem;
    }
}

// The weapon's values, from the shots to the trigger byte and the hit interval.
void readWeapon(FieldReader& in, ItemType& item) {
    ByteBuffer& buffer = in.buffer();
    const std::int32_t version = in.form().version;
    in.field("shots", item.shots, Quantity::Count);
    readLook(in, "bulletLook", item.bulletLook, item.bulletLookId);
    buffer.readBytes(item.itemValueB);
    in.field("projectileSpeed", item.projectileSpeed, Quantity::Speed);
    in.field("range", item.range, Quantity::Size);
    readLook(in, "ammunition", item.ammunition, item.ammunitionId);
    if (version <= OldAmmunitionIndexNone) item.ammunition = NoRecord;
    item.silenced = buffer.readByte();
    if (version >= PassModeFrom) {
        item.passMode = buffer.readByte();
    } else if (item.kind == WeaponItem && item.weaponKind == UsedUpWeapon) {
        item.passMode = 1;
    }
    in.field("verticalSpeed", item.verticalSpeed, Quantity::Speed);
    // The stored speed is read in every version, but before 100392 it is kept only for used-up
    // weapons.
    if (version < VerticalSpeedForAllFrom && item.weaponKind != UsedUpWeapon) item.verticalSpeed = 0.0f;
    if (version < ExplosionLookFrom) {
        item.explosionLook = NoRecord;
    } else {
        item.explosionLookId = buffer.readIdentifier();
        item.explosionLook = UnresolvedRecord;
    }
    // A share: 1 fires exact, 0 with the whole spread.
    in.field("accuracy", item.accuracy, Quantity::Amount);
    in.field("interval", item.interval, Quantity::Time);
}

}  // namespace

RecordId stockLookA() {
    return RecordId{{0xff, 0x36, 0x4a, 0x94, 0x18, 0x96, 0x72, 0x89, 0x33, 0x98, 0xab, 0x60, 0x67, 0x10, 0x4b, 0xa7}};
}

RecordId stockLookB() {
    return RecordId{{0x5b, 0xe7, 0x2a, 0x5c, 0xc6, 0xbc, 0xac, 0x19, 0x08, 0xc9, 0x4c, 0x21, 0x7a, 0x13, 0xcf, 0xb4}};
}

ItemType readItemTypeFile(std::vector<std::uint8_t> file, std::u16string name, const ItemTypeTables& tables) {
    ByteBuffer buffer(std::move(file), std::move(name));
    ItemType item;
    readItemTypeFile(buffer, tables, item, nullptr);
    return item;
}

// Fields that a version neither stores nor derives keep what item held, so it should come in with
// its defaults, as the overload above passes it.
void readItemTypeFile(ByteBuffer& file, const ItemTypeTables& tables, ItemType& item, HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    FieldReader& in = data.in;
    const std::int32_t version = data.version;
    readHead(in, item);
    readSound(buffer, version, tables.sounds, item);
    readWeapon(in, item);

    // Sized before either stat reader runs, since both write by index into it.
    item.statModifiers.assign(tables.statDefinitions.size(), 0);
    if (version < WideKindsFrom) readOldStatModifier(in, item);
    item.triggerMode = buffer.readByte();
    if (version >= HitIntervalFrom) {
        in.field("hitInterval", item.hitInterval, Quantity::Time);
    } else if (item.kind == WeaponItem) {
        upgradeOldWeaponEffects(item);
    }
    if (version < PassModeRulesBefore && item.kind == WeaponItem) upgradeOldPassMode(item);
    if (version < LegacyPiecesSkipBefore) {
        std::array<std::uint8_t, 25> skipped;
        buffer.readBytes(std::span(skipped).first(9));
        if (version < LegacyPiecesLongSkip) buffer.readBytes(skipped);
    }

    // One set per body, in the order of tables.bodies; both piece readers fill these sets, so they
    // must exist first.
    item.bodyPieces.assign(tables.bodies.size(), BodyPieceSet{});
    readPieceColours(in, item);
    if (version >= PiecesPerBodyFrom) readPiecesPerBody(buffer, tables.bodies, item);
    if (version >= WideKindsFrom) readStatList(in, tables.statDefinitions, item);
    // Version 100384 already stores the item flags but not yet the use flags, hence the two
    // separate tests.
    item.itemFlags = version < WideKindsFrom ? OldItemFlags : in.number<std::int32_t>("itemFlags", AnyValue);
    item.useFlags = version < UseFlagsFrom ? OldUseFlags : in.number<std::int32_t>("useFlags", AnyValue);
    readScripts(buffer, version, item);
}

}  // namespace yeb
