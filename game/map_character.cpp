#include "game/map_character.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/geometry.h"
#include "game/map.h"
#include "game/map_io.h"
#include "script/script_storage.h"

namespace yeb {

// The names of references pass as views whose length is known when compiled: a view made from a bare literal
// counts its characters at run time, on every entry read.
using namespace std::string_view_literals;

namespace {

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
    std::string_view id;
    bool append;
};
constexpr std::array<LegacyItem, 13> LegacyItems{{
    {"da7906d3fef6164fc33ebc204cf6de21", true},
    {"244d78b3c088d6aed38f480218381e4e", true},
    {"da7906d3fef6164fc33ebc204cf6de21", true},
    {"623c3a11cad2556bfeb27dd55727e782", false},
    {"f2d3145288494a2fb99ce1fcddd39418", true},
    {"d227cb6d8b120ed5fb04a8f41e627ee6", false},
    {"21759d692d9f7a050455ed322b164691", true},
    {"c0da4158dedb6a9830f14204529960a4", false},
    {"921e45dbab77903b0441f30eda14b844", false},
    {"6e616a5764f19b5ec3b6e8e32ae08dca", true},
    {"0db3e4969e60fa3b3f0c8ff6e1eec9e8", true},
    {"3d94f06849f76e3b2b875ad86eb24324", true},
    {"ed77fd6ec4b6342aa9fbc6916246c33c", false},
}};

// Eight events first, then three more from ElevenScriptsVersion; the others stay without lines.
constexpr std::array<StoredScript, CharacterScriptCount> CharacterScripts{{{0},
                                                                           {5},
                                                                           {6},
                                                                           {7},
                                                                           {8},
                                                                           {9},
                                                                           {10},
                                                                           {3},
                                                                           {4, ElevenScriptsVersion},
                                                                           {1, ElevenScriptsVersion},
                                                                           {2, ElevenScriptsVersion}}};

// The statistics a character holds, matched to the game's by identifier; older versions store stats 0 and 1
// only, and a game with fewer statistics keeps what fits.
void syncStats(FieldReader& sync, Character& c, std::span<const StatDefinition> definitions) {
    ByteBuffer& buffer = sync.buffer();
    c.stats.assign(definitions.size(), StatValue{});
    if (!sync.stores(StatListVersion)) {
        for (std::size_t stat = 0; stat < 2; ++stat) {
            const BufferScope scope(buffer, u"stat", static_cast<std::int64_t>(stat));
            StatValue value;
            sync.field("current", value.current, Quantity::Amount);
            sync.field("maximum", value.maximum, Quantity::Amount);
            if (stat < c.stats.size()) c.stats[stat] = value;
        }
        return;
    }
    const std::int32_t upper = buffer.readUpperBound(24);
    for (std::int32_t i = 0; i <= upper; ++i) {
        const BufferScope scope(buffer, u"stat", i);
        const RecordId id = buffer.readIdentifier();
        StatValue value;
        sync.field("current", value.current, Quantity::Amount);
        sync.field("maximum", value.maximum, Quantity::Amount);
        const std::int32_t stat = findById(definitions, id);
        if (stat >= 0) c.stats[static_cast<std::size_t>(stat)] = value;
    }
}
// Every statistic of the game, whatever the character's own list holds.
void syncStats(FieldWriter& sync, const Character& c, std::span<const StatDefinition> definitions) {
    sync.field("", static_cast<std::int32_t>(definitions.size()) - 1);
    for (std::size_t stat = 0; stat < definitions.size(); ++stat) {
        const StatValue value = stat < c.stats.size() ? c.stats[stat] : StatValue{};
        sync.field("", definitions[stat].id);
        sync.field("", value.current);
        sync.field("", value.maximum);
    }
}
// The statistics the character holds, in the game's order.
void syncStats(FieldDescriber& sync, const Character& c, std::span<const StatDefinition>) {
    for (std::size_t stat = 0; stat < c.stats.size(); ++stat) {
        const FieldDescriber::Entry entry(sync, "stat", stat);
        sync.field("current", c.stats[stat].current);
        sync.field("maximum", c.stats[stat].maximum);
    }
}

// A reference kept for the reference pass: an old index as stored (none when outside the table), an
// identifier with index -2.
void syncKeptReference(FieldReader& sync, std::int32_t& index, RecordId& id, std::size_t tableSize,
                       std::u16string_view what, const MapContext& context) {
    if (sync.stores(IdentifierReferencesVersion)) {
        id = sync.buffer().readIdentifier();
        index = UnresolvedRecord;
    } else {
        index = readOldIndex(sync.buffer(), tableSize, what, context.unknownIndices);
    }
}

void syncPiece(FieldReader& sync, Character& c, int kind, const MapContext& context) {
    const auto k = static_cast<std::size_t>(kind);
    syncKeptReference(sync, c.pieces[k], c.pieceIds[k], context.data.characterPieces[k].size(), u"Character piece"sv,
                      context);
}
void syncPiece(FieldWriter& sync, const Character& c, int kind, const MapContext& context) {
    const auto k = static_cast<std::size_t>(kind);
    const auto& table = context.data.characterPieces[k];
    // A piece index past its table counts as no piece.
    const bool known =
        c.pieces[k] == UnresolvedRecord || (c.pieces[k] >= 0 && static_cast<std::size_t>(c.pieces[k]) < table.size());
    writeReference(sync.buffer(), known ? c.pieces[k] : NoRecord, c.pieceIds[k], table);
}
void syncPiece(FieldDescriber& sync, const Character& c, int kind, const MapContext&) {
    const auto k = static_cast<std::size_t>(kind);
    sync.reference(FieldDescriber::element("piece", k), c.pieces[k], c.pieceIds[k]);
}

void syncInventory(FieldReader& sync, Character& c, const MapContext& context) {
    const std::size_t entryBytes = (sync.stores(IdentifierReferencesVersion) ? 16 : 4) +
                                   (sync.stores(InventoryCountVersion) ? 4 : 0) +
                                   (sync.stores(DropChanceVersion) ? 1 : 0);
    const std::int32_t upper = sync.buffer().readUpperBound(entryBytes);
    if (upper >= 0) c.inventory.assign(static_cast<std::size_t>(upper) + 1, InventoryEntry{});
    for (std::size_t i = 0; i < c.inventory.size(); ++i) {
        const BufferScope scope(sync.buffer(), u"inventory", static_cast<std::int64_t>(i));
        InventoryEntry& entry = c.inventory[i];
        syncKeptReference(sync, entry.itemType, entry.itemId, context.data.itemTypes.size(), u"Item"sv, context);
        if (sync.stores(InventoryCountVersion)) sync.field("count", entry.count, Quantity::Count);
        entry.dropChance = FullDropChance;
        if (sync.stores(DropChanceVersion)) sync.field("dropChance", entry.dropChance);
    }
}
void syncInventory(FieldWriter& sync, const Character& c, const MapContext& context) {
    sync.field("", upperBound(c.inventory));
    for (const InventoryEntry& entry : c.inventory) {
        writeReference(sync.buffer(), entry.itemType, entry.itemId, context.data.itemTypes);
        sync.field("", entry.count);
        sync.field("", entry.dropChance);
    }
}
void syncInventory(FieldDescriber& sync, const Character& c, const MapContext&) {
    for (std::size_t i = 0; i < c.inventory.size(); ++i) {
        const InventoryEntry& carried = c.inventory[i];
        const FieldDescriber::Entry entry(sync, "inventory", i);
        sync.reference("item", carried.itemType, carried.itemId);
        sync.field("count", carried.count);
        sync.field("dropChance", carried.dropChance);
    }
}

// Items that files up to LegacyAmountsUntil carried as fixed amounts, by position in the amount list. The
// amounts become inventory entries, so a writer stores none.
void syncLegacyAmounts(FieldReader& sync, Character& c, const GameData& data) {
    for (InventoryEntry& entry : c.inventory) {
        entry.count = 1;
        entry.dropChance = FullDropChance;
    }
    ByteBuffer& buffer = sync.buffer();
    const std::int32_t upper = buffer.readUpperBound(4);
    for (std::int32_t position = 0; position <= upper; ++position) {
        const auto amount = sync.number<std::int32_t>("amount", Quantity::Count);
        if (amount < 1 || position >= static_cast<std::int32_t>(LegacyItems.size())) continue;
        const LegacyItem& legacy = LegacyItems[static_cast<std::size_t>(position)];
        const RecordId id = identifierFromHex(legacy.id);
        const std::int32_t item = findById(data.itemTypes, id);
        if (item < 0) continue;
        if (legacy.append) {
            c.inventory.push_back(InventoryEntry{item, id, FullDropChance, amount});
        } else {
            const auto held = std::find_if(c.inventory.begin(), c.inventory.end(),
                                           [&](const InventoryEntry& e) { return e.itemType == item; });
            if (held != c.inventory.end()) held->count = amount;
        }
    }
}
void syncLegacyAmounts(FieldWriter& sync, const Character&, const GameData&) {
    sync.field("", std::int32_t{-1});
}
void syncLegacyAmounts(FieldDescriber&, const Character&, const GameData&) {}

// What each equipment area of the game wears, matched by the area's identifier.
void syncEquipment(FieldReader& sync, Character& c, const GameData& data) {
    c.equipment.assign(data.equipmentAreas.size(), InventoryEntry{});
    ByteBuffer& buffer = sync.buffer();
    const std::int32_t upper = buffer.readUpperBound(32);
    for (std::int32_t i = 0; i <= upper; ++i) {
        const std::int32_t area = findById(data.equipmentAreas, buffer.readIdentifier());
        const RecordId item = buffer.readIdentifier();
        if (area < 0) continue;
        InventoryEntry& slot = c.equipment[static_cast<std::size_t>(area)];
        slot.itemId = item;
        slot.itemType = UnresolvedRecord;
    }
}
void syncEquipment(FieldWriter& sync, const Character& c, const GameData& data) {
    const auto& areas = data.equipmentAreas;
    sync.field("", upperBound(areas));
    for (std::size_t area = 0; area < areas.size(); ++area) {
        const InventoryEntry worn = area < c.equipment.size() ? c.equipment[area] : InventoryEntry{};
        sync.field("", areas[area].id);
        writeReference(sync.buffer(), worn.itemType, worn.itemId, data.itemTypes);
    }
}
void syncEquipment(FieldDescriber& sync, const Character& c, const GameData&) {
    for (std::size_t area = 0; area < c.equipment.size(); ++area) {
        sync.reference(FieldDescriber::element("equipment", area), c.equipment[area].itemType,
                       c.equipment[area].itemId);
    }
}

// Older characters wore their first item in the first area.
void wearFirstItem(Character& c, std::size_t areaCount) {
    c.equipment.assign(areaCount, InventoryEntry{});
    if (c.inventory.empty() || c.equipment.empty()) return;
    c.equipment[0] = c.inventory[0];
    if (c.inventory[0].count < 2) {
        c.inventory.erase(c.inventory.begin());
    } else {
        --c.inventory[0].count;
    }
}

// Commands and the cells of a route, each checked where it is taken.
void syncInt32List(FieldReader& sync, const char* name, std::vector<std::int32_t>& list) {
    sync.values(name, list, AnyValue);
}
void syncInt32List(FieldWriter& sync, const char*, std::span<const std::int32_t> list) {
    sync.buffer().appendArray<std::int32_t>(list, [](ByteBuffer& b, std::int32_t v) { b.appendInt32(v); });
}
void syncInt32List(FieldDescriber& sync, const char* name, std::span<const std::int32_t> list) {
    for (std::size_t i = 0; i < list.size(); ++i) sync.field(FieldDescriber::element(name, i), list[i]);
}

// The command queue up to its top: what is above it has been consumed.
void syncCommandQueue(FieldReader& sync, Character& c) {
    syncInt32List(sync, "commandQueue", c.commandQueue);
    c.commandQueueTop = upperBound(c.commandQueue);
}
template <class Sync>
void syncCommandQueue(Sync& sync, const Character& c) {
    const std::size_t queued =
        std::min(c.commandQueue.size(), static_cast<std::size_t>(std::max(c.commandQueueTop + 1, 0)));
    syncInt32List(sync, "commandQueue", std::span(c.commandQueue.data(), queued));
}

// The run-time state of a saved character.
template <class Sync, class C>
void syncSaveState(Sync& sync, C& c) {
    if (!sync.stores(EquipmentVersion)) sync.unused(4);
    sync.field("vehicleIndex", c.vehicleIndex, AnyValue);
    sync.field("turretIndex", c.turretIndex, AnyValue);
    sync.field("canMove", c.canMove);
    sync.field("hurtTimer", c.hurtTimer, Quantity::Time);
    sync.field("state", c.state, AnyValue);
    if (sync.stores(FlagsWordVersion)) sync.field("characterFlags", c.characterFlags, AnyValue);
    sync.field("aiState", c.aiState, AnyValue);
    if (sync.stores(BehaviourVersion)) sync.field("aiBehaviour", c.aiBehaviour, AnyValue);
    sync.field("stepDirection", c.stepDirection, AnyValue);
    sync.field("stepDistance", c.stepDistance, Quantity::Size);
    syncCommandQueue(sync, c);
    sync.field("movePathIndex", c.movePathIndex, AnyValue);
    sync.field("startArea", c.startArea, AnyValue);
    sync.field("attackTarget", c.attackTarget, AnyValue);
    sync.field("zoneInside", c.zoneInside, AnyValue);
    if (sync.stores(FollowVersion)) {
        sync.field("followTarget", c.followTarget, AnyValue);
        sync.field("playerIndex", c.playerIndex, AnyValue);
    }
    if (sync.stores(MemberVersion)) sync.field("member", c.member, AnyValue);
    sync.field("spawnIndex", c.spawnIndex, AnyValue);
    if (sync.stores(SavedMovesVersion)) sync.field("movedToMap", c.movedToMap, AnyValue);
}

template <class Sync, class C>
void syncCharacter(Sync& sync, C& c, const MapContext& context) {
    const GameData& data = context.data;
    sync.field("name", c.name);
    sync.field("face", c.face);
    sync.field("pieceColor", c.pieceColors, AnyValue);
    sync.field("specular", c.specular, AnyValue);
    sync.field("autoMoveStyle", c.autoMoveStyle, AnyValue);
    syncScripts(sync, c.scripts, CharacterScripts);
    // A facing outside the eight names no picture and would be refused when the game is saved: a file holding
    // one is refused as it is read instead, the home facing a map character takes from it too.
    syncIndex(sync, "direction", c.direction, FacingCount, u"Direction"sv, 0);
    sync.field("flipX", c.flipX);
    sync.field("flipY", c.flipY);
    syncStats(sync, c, data.statDefinitions);
    sync.field("x", c.x, Quantity::Coordinate);
    sync.field("y", c.y, Quantity::Coordinate);
    if (sync.stores(HeightVersion)) sync.field("z", c.z, Quantity::Coordinate);
    if (sync.saved()) {
        sync.field("homeCellX", c.homeCellX, Quantity::Cell);
        sync.field("homeCellY", c.homeCellY, Quantity::Cell);
        syncIndex(sync, "homeDirection", c.homeDirection, FacingCount, u"Home direction"sv, 0);
    }
    syncShadow(sync, c);
    sync.field("speed", c.speed, Quantity::Speed);
    for (int kind = 0; kind <= ShirtPiece; ++kind) syncPiece(sync, c, kind, context);
    if (!sync.stores(SharedArmsVersion)) {
        syncPiece(sync, c, ArmsPiece, context);
        syncPiece(sync, c, SleevesPiece, context);
    }
    syncPiece(sync, c, AccessoryPiece, context);
    sync.field("aiEnabled", c.aiEnabled, AnyValue);
    sync.field("fireIntervalFactor", c.fireIntervalFactor, Quantity::Amount);
    syncInventory(sync, c, context);
    if (!sync.stores(LegacyAmountsUntil + 1)) syncLegacyAmounts(sync, c, data);
    if (sync.stores(EquipmentVersion)) syncEquipment(sync, c, data);
    syncInt32List(sync, "movePath", c.movePath);
    if (sync.stores(NonExistentVersion)) sync.field("nonExistent", c.nonExistent);
    sync.field("noDraw", c.noDraw);
    sync.field("noRect", c.noRect);
    sync.field("team", c.team, AnyValue);
    if (sync.stores(DeathValuesVersion)) {
        sync.field("experienceValue", c.experienceValue, Quantity::Amount);
        sync.field("moneyValue", c.moneyValue, Quantity::Money);
    }
    if (sync.saved()) syncSaveState(sync, c);
}

void startState(const ByteBuffer& buffer, Character& c) {
    const std::int32_t left = roundToInt32(buffer, static_cast<double>(c.x) - StartAreaHalf);
    const std::int32_t top = roundToInt32(buffer, static_cast<double>(c.y) - StartAreaHalf);
    c.startArea = sizedRect(buffer, left, top, 2 * StartAreaHalf, 2 * StartAreaHalf);
    c.commandQueue.clear();
    c.commandQueueTop = -1;
    c.vehicleIndex = c.turretIndex = c.attackTarget = c.zoneInside = -1;
    c.playerIndex = c.member = c.followTarget = c.spawnIndex = -1;
    c.canMove = 1;
}

}  // namespace

void readCharacter(ByteBuffer& buffer, StoredForm form, Character& c, const MapContext& context) {
    c = Character{};
    readNewCharacter(buffer, form, c, context);
}

void readNewCharacter(ByteBuffer& buffer, StoredForm form, Character& c, const MapContext& context) {
    FieldReader sync(buffer, form);
    syncCharacter(sync, c, context);
    if (!sync.stores(EquipmentVersion)) wearFirstItem(c, context.data.equipmentAreas.size());
    if (!sync.stores(CellCentredVersion)) {
        c.x = static_cast<float>(static_cast<double>(roundToInt32(buffer, c.x)) + CellSize / 2);
        c.y = static_cast<float>(static_cast<double>(roundToInt32(buffer, c.y)) + CellSize / 2);
    }
    // A saved character keeps whom it follows, out of the world or not: a party member a script hid follows on
    // once shown again, as it does in the game that was saved.
    if (!form.saved) {
        c.homeCellX = roundToInt32(buffer, c.x) / CellSize;
        c.homeCellY = roundToInt32(buffer, c.y) / CellSize;
        c.homeDirection = c.direction;
        startState(buffer, c);
    }
    if (context.map != nullptr) {
        // A saved character gets back the box it had, and with it the flag word it had: whether its box
        // changed since its last update is the saved game's to say, not the load's.
        const std::int32_t flags = c.characterFlags;
        context.services.updateCharacterFloor(c, *context.map);
        if (form.saved) c.characterFlags = flags;
    }
    c.reservedBox = c.collisionBox;
}

void writeCharacter(ByteBuffer& buffer, const Character& c, StoredForm form, const MapContext& context) {
    FieldWriter sync(buffer, form);
    syncCharacter(sync, c, context);
}

void describeCharacter(FieldDescriber& sync, const Character& c, const MapContext& context) {
    syncCharacter(sync, c, context);
}

}  // namespace yeb
