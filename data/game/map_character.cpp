/*
 * Converts one character of a map to and from the bytes used by map files and saved games.
 * readCharacter accepts many older layouts, picking fields by version, while writeCharacter knows
 * only the newest one. Both walk the same untagged fields in the same order, so a field added to
 * one must be added at the same place in the other, behind a new version bound. A save carries
 * extra home values and a closing block of running state; without them readCharacter derives the
 * home from the position and startState sets the rest. Pieces and items read as identifiers stay
 * marked as unresolved for a later pass.
 */
#include "data/game/map_character.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/geometry.h"
#include "data/game/map.h"
#include "data/game/map_io.h"
#include "script/script_storage.h"

namespace yeb {

namespace {

// LegacyAmountsUntil is the last version with the old layout, compared with <=, so 100305 still
// has the amount list and 100306 does not. The other bounds are the first version with the new
// layout. Two of them share 100369 but guard separate fields, one in the common part and one in
// the save block.
constexpr std::int32_t ElevenScriptsVersion = 100364;
constexpr std::int32_t StatListVersion = 100367;
constexpr std::int32_t HeightVersion = 100371;
constexpr std::int32_t CellCentredVersion = 100397;
constexpr std::int32_t SharedArmsVersion = 100357;
constexpr std::int32_t InventoryCountVersion = 100341;
constexpr std::int32_t DropChanceVersion = 100359;
constexpr std::int32_t LegacyAmountsUntil = 100305;
constexpr std::int32_t EquipmentVersion = 100382;
constexpr std::int32_t NonExistentVersion = 100385;
constexpr std::int32_t DeathValuesVersion = 100369;
constexpr std::int32_t FlagsWordVersion = 100414;
constexpr std::int32_t BehaviourVersion = 100402;
constexpr std::int32_t FollowVersion = 100302;
constexpr std::int32_t MemberVersion = 100369;

constexpr std::uint8_t FullDropChance = 100;
constexpr std::int32_t StartAreaHalf = 272;  // the start area is 544 pixels square around the position

// Items that files up to LegacyAmountsUntil carried as fixed amounts, by position in the amount list: the
// item's identifier, and whether the amount adds an entry (else it sets the count of an entry already held).
struct LegacyItem {
    // Hexadecimal text of 32 digits, turned into a 16-byte identifier only when an amount needs
    // it.
    std::string_view id;
    bool append;
};
// The place in this table is the link to the stored amount, so entries must not be moved, removed
// or merged. Positions 0 and 2 name the same item, and each adds its own entry.
constexpr std::array<LegacyItem, 13> legacyItems{{
    {"da7906d3fef6164fc33ebc204cf6de21", true},  {"244d78b3c088d6aed38f480218381e4e", true},
    {"da7906d3fef6164fc33ebc204cf6de21", true},  {"623c3a11cad2556bfeb27dd55727e782", false},
    {"f2d3145288494a2fb99ce1fcddd39418", true},  {"d227cb6d8b120ed5fb04a8f41e627ee6", false},
    {"21759d692d9f7a050455ed322b164691", true},  {"c0da4158dedb6a9830f14204529960a4", false},
    {"921e45dbab77903b0441f30eda14b844", false}, {"6e616a5764f19b5ec3b6e8e32ae08dca", true},
    {"0db3e4969e60fa3b3f0c8ff6e1eec9e8", true},  {"3d94f06849f76e3b2b875ad86eb24324", true},
    {"ed77fd6ec4b6342aa9fbc6916246c33c", false},
}};

void readStats(ByteBuffer& buffer, std::int32_t version, Character& c, std::span<const StatDefinition> definitions) {
    // One value per definition, in the same order, so an index into the definitions is also an
    // index into c.stats. Statistics the file does not mention keep the default value.
    c.stats.assign(definitions.size(), StatValue{});
    if (version < StatListVersion) {
        // Stats 0 and 1; a game with fewer statistics keeps what fits.
        for (std::size_t stat = 0; stat < 2; ++stat) {
            // The file puts current before maximum, whereas StatValue is built with maximum first.
            // Both numbers are read even when the game has no such statistic, to keep the buffer
            // in step.
            const std::int32_t current = buffer.readInt32();
            const std::int32_t maximum = buffer.readInt32();
            if (stat < c.stats.size()) c.stats[stat] = StatValue{maximum, current};
        }
        return;
    }
    // Each entry takes 24 bytes: 16 for the identifier and 4 for each number.
    const std::int32_t upper = buffer.readUpperBound(24);
    for (std::int32_t i = 0; i <= upper; ++i) {
        const RecordId id = buffer.readIdentifier();
        const std::int32_t current = buffer.readInt32();
        const std::int32_t maximum = buffer.readInt32();
        const std::int32_t stat = findById(definitions, id);
        // Values of a statistic the game no longer defines are read and dropped. If an identifier
        // occurs twice, the later values win.
        if (stat >= 0) c.stats[static_cast<std::size_t>(stat)] = StatValue{maximum, current};
    }
}

void readPiece(ByteBuffer& buffer, std::int32_t version, Character& c, int kind, const GameData& data) {
    const auto k = static_cast<std::size_t>(kind);
    if (version < IdentifierReferencesVersion) {
        c.pieces[k] = readStoredIndex(buffer, data.characterPieces[k].size(), u"Character piece");
    } else {
        c.pieceIds[k] = buffer.readIdentifier();
        // The mark tells the later pass to look at pieceIds; older files give the table index
        // directly and leave the identifier at its default.
        c.pieces[k] = unresolvedRecord;
    }
}

// An item reference kept for the reference pass: an old index as stored, an identifier with index -2.
void readItem(ByteBuffer& buffer, std::int32_t version, InventoryEntry& entry, const GameData& data) {
    if (version < IdentifierReferencesVersion) {
        entry.itemType = readStoredIndex(buffer, data.itemTypes.size(), u"Item");
    } else {
        entry.itemId = buffer.readIdentifier();
        entry.itemType = unresolvedRecord;
    }
}

void readInventory(ByteBuffer& buffer, std::int32_t version, Character& c, const GameData& data) {
    // The size of one entry in this version, which must follow the reads in the loop below. With
    // identifier, count and drop chance it is 16 + 4 + 1 = 21 bytes; with a bare index alone it is
    // 4.
    const std::size_t entryBytes = (version < IdentifierReferencesVersion ? 4 : 16) +
                                   (version >= InventoryCountVersion ? 4 : 0) + (version >= DropChanceVersion ? 1 : 0);
    const std::int32_t upper = buffer.readUpperBound(entryBytes);
    // An empty inventory is stored as -1; the list then stays as the caller left it, which is
    // empty for a freshly reset character.
    if (upper >= 0) c.inventory.assign(static_cast<std::size_t>(upper) + 1, InventoryEntry{});
    for (InventoryEntry& entry : c.inventory) {
        readItem(buffer, version, entry, data);
        // Versions without a count leave the default here, and those up to LegacyAmountsUntil have
        // it set afterwards by readLegacyAmounts.
        if (version >= InventoryCountVersion) entry.count = buffer.readInt32();
        entry.dropChance = version >= DropChanceVersion ? buffer.readByte() : FullDropChance;
    }
}

// Must follow readInventory, because it completes the entries read there and then adds to them.
// Amounts 3, 0, 2 add one entry of 3 and a second entry of 2 for the same item, provided the game
// has that item.
void readLegacyAmounts(ByteBuffer& buffer, Character& c, const GameData& data) {
    for (InventoryEntry& entry : c.inventory) {
        entry.count = 1;
        entry.dropChance = FullDropChance;
    }
    const std::int32_t upper = buffer.readUpperBound(4);
    for (std::int32_t position = 0; position <= upper; ++position) {
        const std::int32_t amount = buffer.readInt32();
        // The amount is already consumed at this point, so positions beyond the table and amounts
        // below 1 are passed over without losing the place in the buffer.
        if (amount < 1 || position >= static_cast<std::int32_t>(legacyItems.size())) continue;
        const LegacyItem& legacy = legacyItems[static_cast<std::size_t>(position)];
        const RecordId id = identifierFromHex(legacy.id);
        const std::int32_t item = findById(data.itemTypes, id);
        if (item < 0) continue;
        if (legacy.append) {
            c.inventory.push_back(InventoryEntry{item, id, FullDropChance, amount});
        } else {
            // The match is by table index, so entries still marked as unresolved are not found,
            // but entries appended by earlier positions are. Only the first match gets the amount,
            // and if none is held the amount is dropped.
            const auto held = std::find_if(c.inventory.begin(), c.inventory.end(),
                                           [&](const InventoryEntry& e) { return e.itemType == item; });
            if (held != c.inventory.end()) held->count = amount;
        }
    }
}

// Leaves one slot for each equipment area, in the order of areas. It needs the finished inventory,
// since characters from before EquipmentVersion take their worn item from there and nothing is
// read from the buffer.
void readEquipment(ByteBuffer& buffer, std::int32_t version, Character& c, std::span<const EquipmentArea> areas) {
    c.equipment.assign(areas.size(), InventoryEntry{});
    if (version < EquipmentVersion) {
        // Older characters wore their first item in the first area.
        if (c.inventory.empty() || c.equipment.empty()) return;
        c.equipment[0] = c.inventory[0];
        // One piece leaves the inventory: a count of 3 becomes 2, while a count of 1 removes the
        // entry so that none stays behind with 0.
        if (c.inventory[0].count < 2) {
            c.inventory.erase(c.inventory.begin());
        } else {
            --c.inventory[0].count;
        }
        return;
    }
    const std::int32_t upper = buffer.readUpperBound(32);
    for (std::int32_t i = 0; i <= upper; ++i) {
        // Both identifiers are read before an unknown area is skipped; skipping earlier would make
        // the next entry start in the middle of this one.
        const std::int32_t area = findById(areas, buffer.readIdentifier());
        const RecordId item = buffer.readIdentifier();
        if (area < 0) continue;
        InventoryEntry& slot = c.equipment[static_cast<std::size_t>(area)];
        // Only the item is stored for a worn slot, so its count and drop chance keep their
        // defaults.
        slot.itemId = item;
        slot.itemType = unresolvedRecord;
    }
}

std::vector<std::int32_t> readInt32List(ByteBuffer& buffer) {
    return buffer.readArray<std::int32_t>(4, [](ByteBuffer& b) { return b.readInt32(); });
}

// Reads the block that writeCharacter appends when withState is set. It expects c.nonExistent to
// be read already, and fields missing from older saves keep the values of a fresh character.
void readSaveState(ByteBuffer& buffer, std::int32_t version, Character& c) {
    if (version < EquipmentVersion) buffer.readInt32();  // unused
    c.vehicleIndex = buffer.readInt32();
    c.turretIndex = buffer.readInt32();
    c.canMove = buffer.readByte();
    c.hurtTimer = buffer.readInt32();
    c.state = buffer.readInt32();
    if (version >= FlagsWordVersion) c.characterFlags = buffer.readInt32();
    c.aiState = buffer.readInt32();
    if (version >= BehaviourVersion) c.aiBehaviour = buffer.readInt32();
    c.stepDirection = buffer.readInt32();
    c.stepDistance = buffer.readFloat32();
    c.commandQueue = readInt32List(buffer);
    // The writer stores only commands still waiting, so the top is the last one read, or -1 for an
    // empty queue.
    c.commandQueueTop = upperBound(c.commandQueue);
    c.movePathIndex = buffer.readInt32();
    c.startArea = readRect(buffer);
    c.attackTarget = buffer.readInt32();
    c.zoneInside = buffer.readInt32();
    if (version >= FollowVersion) {
        c.followTarget = buffer.readInt32();
        c.playerIndex = buffer.readInt32();
    }
    if (version >= MemberVersion) c.member = buffer.readInt32();
    c.spawnIndex = buffer.readInt32();
    // Overrides the target just read: a character marked as non-existent follows nobody after
    // loading.
    if (c.nonExistent != 0) c.followTarget = -1;
}

// The counterpart of readSaveState for a character that does not come from a save. It reads no
// bytes and needs the final position, because the start area is built around it: with x at 1000
// the left edge is 1000 - 272 = 728.
void startState(const ByteBuffer& buffer, Character& c) {
    const std::int32_t left = roundToInt32(buffer, static_cast<double>(c.x) - StartAreaHalf);
    const std::int32_t top = roundToInt32(buffer, static_cast<double>(c.y) - StartAreaHalf);
    c.startArea = sizedRect(buffer, left, top, 2 * StartAreaHalf, 2 * StartAreaHalf);
    c.commandQueue.clear();
    c.commandQueueTop = -1;
    // In these indexes -1 stands for none, as 0 would point at the first record.
    c.vehicleIndex = c.turretIndex = c.attackTarget = c.zoneInside = -1;
    c.playerIndex = c.member = c.followTarget = c.spawnIndex = -1;
    c.canMove = 1;
}

}  // namespace

// The list of characters must already have a place for index. fromSave must match the withState
// the bytes were written with, or the reads go out of step at the home values.
void readCharacter(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                   bool fromSave, const MapContext& context) {
    const GameData& data = context.data;
    Character& c = listEntry(maps[map].characters, index);
    // Clears what the place held before, so fields that an older version lacks get defaults rather
    // than leftovers.
    c = Character{};
    c.name = buffer.readString();
    c.face = buffer.readByte();
    for (std::int32_t& colour : c.pieceColors) colour = buffer.readInt32();
    c.specular = buffer.readInt32();
    c.autoMoveStyle = buffer.readInt32();
    // Stored events: eight first, then three more from ElevenScriptsVersion; the others stay without lines.
    readScripts(buffer, c.scripts, {0, 5, 6, 7, 8, 9, 10, 3}, fromSave);
    // The numbers are places in c.scripts in file order. Together with the first eight they cover
    // 0 to 10, and writeCharacter lists the same eleven in one go.
    if (version >= ElevenScriptsVersion) readScripts(buffer, c.scripts, {4, 1, 2}, fromSave);
    c.direction = buffer.readInt32();
    c.flipX = buffer.readByte();
    c.flipY = buffer.readByte();
    readStats(buffer, version, c, data.statDefinitions);

    c.x = buffer.readFloat32();
    c.y = buffer.readFloat32();
    if (version >= HeightVersion) c.z = buffer.readFloat32();
    // Older files are moved by half a cell after rounding: 96.4 becomes 96 plus half of CellSize.
    // This has to come before the home cell and the start area, which are computed from the new
    // position.
    if (version < CellCentredVersion) {
        c.x = static_cast<float>(static_cast<double>(roundToInt32(buffer, c.x)) + CellSize / 2);
        c.y = static_cast<float>(static_cast<double>(roundToInt32(buffer, c.y)) + CellSize / 2);
    }
    if (fromSave) {
        c.homeCellX = buffer.readInt32();
        c.homeCellY = buffer.readInt32();
        c.homeDirection = buffer.readInt32();
    } else {
        // The division drops the remainder, so positions across one cell give the same cell index.
        c.homeCellX = roundToInt32(buffer, c.x) / CellSize;
        c.homeCellY = roundToInt32(buffer, c.y) / CellSize;
        c.homeDirection = c.direction;
    }

    readShadow(buffer, c);
    c.speed = buffer.readFloat32();
    for (int kind = 0; kind <= ShirtPiece; ++kind) readPiece(buffer, version, c, kind, data);
    // Older files store arms and sleeves between the shirt and the accessory. In newer ones
    // nothing lies there, and these two pieces are not read at this place.
    if (version < SharedArmsVersion) {
        readPiece(buffer, version, c, ArmsPiece, data);
        readPiece(buffer, version, c, SleevesPiece, data);
    }
    readPiece(buffer, version, c, AccessoryPiece, data);
    c.aiEnabled = buffer.readInt32();
    c.fireIntervalFactor = buffer.readFloat32();
    // The order of these three steps matters beyond the file layout: the amounts complete the
    // inventory, and readEquipment then decides by the first entry's count whether to lower or
    // remove it.
    readInventory(buffer, version, c, data);
    if (version <= LegacyAmountsUntil) readLegacyAmounts(buffer, c, data);
    readEquipment(buffer, version, c, context.data.equipmentAreas);
    c.movePath = readInt32List(buffer);
    // Has to be known before readSaveState, which clears the follow target by it.
    if (version >= NonExistentVersion) c.nonExistent = buffer.readByte();
    c.noDraw = buffer.readByte();
    c.noRect = buffer.readByte();
    c.team = buffer.readInt32();
    if (version >= DeathValuesVersion) {
        c.experienceValue = buffer.readInt32();
        c.moneyValue = buffer.readCurrency();
    }

    // c is a reference into the map's list and is used again below, so the service must not resize
    // or reorder that list. The step is skipped for a negative map or when no service is set.
    if (map >= 0 && context.services.updateCharacterFloor) context.services.updateCharacterFloor(maps, map, index);
    if (fromSave) {
        readSaveState(buffer, version, c);
    } else {
        startState(buffer, c);
    }
    // Copied last, so that it equals the collision box as the calls above leave it.
    c.reservedBox = c.collisionBox;
}

void writeCharacter(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                    const MapContext& context) {
    const GameData& data = context.data;
    Character& c = listEntry(maps[map].characters, index);
    buffer.appendString(c.name);
    buffer.appendByte(c.face);
    for (std::int32_t colour : c.pieceColors) buffer.appendInt32(colour);
    buffer.appendInt32(c.specular);
    buffer.appendInt32(c.autoMoveStyle);
    // The same order as the two reads in readCharacter joined together: first the eight, then 4, 1
    // and 2.
    writeScripts(buffer, c.scripts, {0, 5, 6, 7, 8, 9, 10, 3, 4, 1, 2}, withState);
    buffer.appendInt32(c.direction);
    buffer.appendByte(c.flipX);
    buffer.appendByte(c.flipY);
    // Every statistic of the game, whatever the character's own list holds.
    buffer.appendInt32(upperBound(data.statDefinitions));
    // The identifier goes with each value, so a reader can match it even after the definitions
    // were reordered. Definitions beyond the character's own list are written with default values.
    for (std::size_t stat = 0; stat < data.statDefinitions.size(); ++stat) {
        const StatValue value = stat < c.stats.size() ? c.stats[stat] : StatValue{};
        buffer.appendIdentifier(data.statDefinitions[stat].id);
        buffer.appendInt32(value.current);
        buffer.appendInt32(value.maximum);
    }
    buffer.appendFloat32(c.x);
    buffer.appendFloat32(c.y);
    buffer.appendFloat32(c.z);
    if (withState) {
        buffer.appendInt32(c.homeCellX);
        buffer.appendInt32(c.homeCellY);
        buffer.appendInt32(c.homeDirection);
    }
    appendShadow(buffer, c);
    buffer.appendFloat32(c.speed);
    // Must name the same kinds in the same order as the reader, which runs from 0 to ShirtPiece
    // and then takes the accessory.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, static_cast<int>(AccessoryPiece)}) {
        const auto k = static_cast<std::size_t>(kind);
        const auto& table = data.characterPieces[k];
        // A piece index past its table counts as no piece.
        const bool known = c.pieces[k] == unresolvedRecord ||
                           (c.pieces[k] >= 0 && static_cast<std::size_t>(c.pieces[k]) < table.size());
        // An unresolved piece passes as known, because its identifier still says which one it is;
        // treating it as no piece would lose it on saving.
        writeReference(buffer, known ? c.pieces[k] : noRecord, c.pieceIds[k], table);
    }
    buffer.appendInt32(c.aiEnabled);
    buffer.appendFloat32(c.fireIntervalFactor);
    // Lists are preceded by their last index: three entries give 2 and an empty list gives -1, as
    // readUpperBound expects.
    buffer.appendInt32(upperBound(c.inventory));
    for (const InventoryEntry& entry : c.inventory) {
        writeReference(buffer, entry.itemType, entry.itemId, data.itemTypes);
        buffer.appendInt32(entry.count);
        buffer.appendByte(entry.dropChance);
    }
    const auto& areas = context.data.equipmentAreas;
    buffer.appendInt32(static_cast<std::int32_t>(areas.size()) - 1);
    for (std::size_t area = 0; area < areas.size(); ++area) {
        // The areas decide how many slots are written, so an area the character has no slot for
        // gets an empty one.
        const InventoryEntry worn = area < c.equipment.size() ? c.equipment[area] : InventoryEntry{};
        buffer.appendIdentifier(areas[area].id);
        writeReference(buffer, worn.itemType, worn.itemId, data.itemTypes);
    }
    buffer.appendArray<std::int32_t>(c.movePath, [](ByteBuffer& b, std::int32_t v) { b.appendInt32(v); });
    buffer.appendByte(c.nonExistent);
    buffer.appendByte(c.noDraw);
    buffer.appendByte(c.noRect);
    buffer.appendInt32(c.team);
    buffer.appendInt32(c.experienceValue);
    buffer.appendCurrency(c.moneyValue);
    // Map data ends here; what follows must mirror readSaveState field by field.
    if (!withState) return;
    buffer.appendInt32(c.vehicleIndex);
    buffer.appendInt32(c.turretIndex);
    buffer.appendByte(c.canMove);
    buffer.appendInt32(c.hurtTimer);
    buffer.appendInt32(c.state);
    buffer.appendInt32(c.characterFlags);
    buffer.appendInt32(c.aiState);
    buffer.appendInt32(c.aiBehaviour);
    buffer.appendInt32(c.stepDirection);
    buffer.appendFloat32(c.stepDistance);
    // The queue up to its top: what is above it has been consumed.
    const std::size_t queued = std::min(c.commandQueue.size(), static_cast<std::size_t>(std::max(c.commandQueueTop + 1, 0)));
    // With a top of 1 and five stored commands two are written; a top of -1 writes none. The lower
    // limit of 0 keeps a negative top from turning into a huge unsigned count.
    buffer.appendArray<std::int32_t>(std::span(c.commandQueue.data(), queued),
                                     [](ByteBuffer& b, std::int32_t v) { b.appendInt32(v); });
    buffer.appendInt32(c.movePathIndex);
    for (std::int32_t edge : {c.startArea.left, c.startArea.top, c.startArea.right, c.startArea.bottom}) {
        buffer.appendInt32(edge);
    }
    buffer.appendInt32(c.attackTarget);
    buffer.appendInt32(c.zoneInside);
    buffer.appendInt32(c.followTarget);
    buffer.appendInt32(c.playerIndex);
    buffer.appendInt32(c.member);
    buffer.appendInt32(c.spawnIndex);
}

}  // namespace yeb
