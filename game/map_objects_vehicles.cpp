// Vehicles, sceneries, map items, lights and wall blocks.
#include <algorithm>
#include <array>

#include "base/geometry.h"
#include "base/text.h"
#include "game/map_io.h"
#include "game/map_objects.h"

namespace yeb {

// The names of references pass as views whose length is known when compiled: a view made from a bare literal
// counts its characters at run time, on every entry read.
using namespace std::string_view_literals;

namespace {

constexpr std::int32_t VehicleEventOneVersion = 100380;
constexpr std::int32_t FuelFlagUntil = 100352;     // older vehicles store whether they use fuel
constexpr std::int32_t SharedFuelUntil = 100362;   // older vehicles keep one fuel value
constexpr std::int32_t FuelPercentUntil = 100377;  // older vehicles count fuel in hundredths
constexpr float FuelScale = 100.0f;
constexpr std::int32_t VehicleExistenceVersion = 100421;
constexpr std::int32_t VehicleKeyVersion = 100361;
constexpr std::int32_t VehicleMovedVersion = 100414;

constexpr std::int32_t ItemLookVersion = 100308;
constexpr std::int32_t ItemUnpaddedVersion = 100422;  // older items carry unused bytes
constexpr std::int32_t ItemShadowVersion = 100425;
// The same number as ItemUnpaddedVersion: the version that dropped the filler bytes also brought
// the look reference.
constexpr std::int32_t ItemLookIdVersion = 100422;
constexpr std::int32_t SavedLootShapeVersion = 100446;
constexpr std::int32_t ItemCurrencyCountFrom = 100306;  // two versions stored the count as currency
constexpr std::int32_t ItemCurrencyCountUntil = 100307;
constexpr std::int32_t ItemCountOneUntil = 100340;  // older items store 0 for one
constexpr std::int32_t ItemRespawnMsVersion = 100370;
constexpr std::int32_t ItemRespawnUnitMs = 50000;
constexpr std::int32_t ItemRewardsVersion = 100428;
constexpr std::int32_t ItemFillerBytes = 20;
constexpr std::int32_t ItemShadowColour = 0x22000000;
constexpr std::int32_t LooseItemHalf = 24;  // pick-up square around an item drawn as its icon
constexpr std::int32_t LookItemHalf = 16;

constexpr std::int32_t NamedLightVersion = 100358;
constexpr std::int32_t FloatLightVersion = 100352;
constexpr float OldLightHeight = 64.0f;
constexpr std::int32_t RadianAngleVersion = 100437;
constexpr std::int32_t FlickerVersion = 100353;
constexpr std::int32_t OldFlickerPeriodMs = 2000;

// The ammunition a map item gives with a weapon that fires it.
InventoryEntry ammunitionOf(const InventoryEntry& item, std::int32_t ammunitionCount, const GameData& data) {
    // A negative type means no item, and has to be caught before it is used as an index.
    if (item.itemType < 0) return {};
    const ItemType& type = data.itemTypes[static_cast<std::size_t>(item.itemType)];
    const bool firesAmmunition =
        type.kind == WeaponItem && (type.weaponKind == SingleShotWeapon || type.weaponKind == AutomaticWeapon);
    // The ammunition is a record number taken from the game data, so both ends of its range are
    // tested here. A weapon naming an item that does not exist gives an empty entry, and the count
    // passed in is dropped.
    if (!firesAmmunition || type.ammunition < 0 || static_cast<std::size_t>(type.ammunition) >= data.itemTypes.size()) {
        return {};
    }
    return InventoryEntry{type.ammunition, type.ammunitionId, 0, ammunitionCount};
}

// Script 2 stands last, after 8, and script 1 has a threshold of its own. Keep this order, as it
// is the one syncScripts works through.
constexpr std::array<StoredScript, 9> VehicleScripts{
    {{0}, {1, VehicleEventOneVersion}, {3}, {4}, {5}, {6}, {7}, {8}, {2}}};

// usesFuel: what versions before FuelFlagUntil store; later ones always use fuel.
template <class Sync, class V>
void syncVehicle(Sync& sync, V& v, std::uint8_t& usesFuel, const MapContext& context) {
    sync.field("name", v.name);
    syncTint(sync, v);
    syncScripts(sync, v.scripts, VehicleScripts);
    sync.field("angle", v.angle, Heading);
    sync.field("flipX", v.flipX);
    sync.field("flipY", v.flipY);
    sync.field("hp", v.hp, Quantity::Amount);
    sync.field("maxHp", v.maxHp, Quantity::Amount);
    // The flag is a local of the caller, not a field of the vehicle. The reader starts it at 1, so
    // forms that do not store it count as using fuel.
    if (!sync.stores(FuelFlagUntil)) sync.field("usesFuel", usesFuel);
    // Both amounts pass through here as stored. readVehicle turns the older meanings into today's
    // after the walk.
    sync.field("gas", v.gas, Quantity::Amount);
    sync.field("maxGas", v.maxGas, Quantity::Amount);
    sync.field("x", v.x, Quantity::Coordinate);
    sync.field("y", v.y, Quantity::Coordinate);
    sync.field("z", v.z, Quantity::Coordinate);
    syncShadow(sync, v);
    syncReference(sync, "vehicleType", IdentifierReferencesVersion, v.vehicleType, v.vehicleTypeId,
                  context.data.vehicleTypes, u"Vehicle type"sv, context);
    sync.field("noDraw", v.noDraw);
    sync.field("noRect", v.noRect);
    if (sync.stores(VehicleExistenceVersion)) sync.field("nonExistent", v.nonExistent);
    if (sync.stores(VehicleKeyVersion)) {
        // The key is passed its own version, not IdentifierReferencesVersion as the other
        // references here are, because no form before that version holds a key at all.
        syncReference(sync, "keyItem", VehicleKeyVersion, v.keyItem, v.keyItemId, context.data.itemTypes, u"Key item"sv,
                      context);
    }
    // A map form ends here, and readVehicle then sets driver, vehicleZone and canMove. The other
    // fields below keep the values of a fresh Vehicle.
    if (!sync.saved()) return;
    sync.field("driver", v.driver, AnyValue);
    sync.field("vehicleZone", v.vehicleZone, AnyValue);
    sync.field("canMove", v.canMove);
    sync.field("steer", v.steer, AnyValue);
    sync.field("throttle", v.throttle, AnyValue);
    sync.field("climb", v.climb, AnyValue);
    sync.field("extensionActive", v.extensionActive);
    sync.field("wrecked", v.wrecked, AnyValue);
    if (sync.stores(VehicleMovedVersion)) sync.field("movedByScript", v.movedByScript, AnyValue);
    if (sync.stores(SavedMovesVersion)) {
        sync.field("movedToMap", v.movedToMap, AnyValue);
        sync.field("movedToIndex", v.movedToIndex, AnyValue);
    }
}

template <class Sync, class S>
void syncScenery(Sync& sync, S& s, const MapContext& context) {
    syncReference(sync, "sceneryType", IdentifierReferencesVersion, s.sceneryType, s.sceneryTypeId,
                  context.data.sceneryTypes, u"Scenery type"sv, context);
    sync.field("x", s.x, Quantity::Coordinate);
    sync.field("y", s.y, Quantity::Coordinate);
}

// The item's count, which two versions stored as currency.
void syncCurrencyCount(FieldReader& sync, std::int32_t& count) {
    // The three overloads are chosen by the type of sync, so syncMapItem can make one call
    // whichever way the data goes. This one reads into a local and then converts.
    Currency stored;
    sync.field("itemCount", stored, Quantity::Count);
    // The division is done in floating point and then rounded, so a stored fraction goes to a
    // whole count instead of being cut off. A stored 3 * Scale gives 3.
    count = roundToInt32(sync.buffer(), static_cast<double>(stored.scaled) / Currency::Scale);
}
void syncCurrencyCount(FieldWriter& sync, std::int32_t count) {
    // The count is widened before the multiplication, as a large one times the scale could
    // overflow 32 bits.
    sync.field("itemCount", Currency{std::int64_t{count} * Currency::Scale});
}
void syncCurrencyCount(FieldDescriber& sync, const std::int32_t& count) {
    // A description shows the plain count, not its stored currency form.
    sync.field("itemCount", count);
}

template <class Sync, class M>
void syncMapItem(Sync& sync, M& m, const MapContext& context) {
    sync.field("x", m.x, Quantity::Coordinate);
    sync.field("y", m.y, Quantity::Coordinate);
    // Items older than 100308 hold none of this block and keep the defaults readMapItem sets
    // before the walk.
    if (sync.stores(ItemLookVersion)) {
        syncTint(sync, m);
        sync.field("flipY", m.flipY);
        sync.field("flipX", m.flipX);
        sync.field("noDraw", m.noDraw);
        sync.field("passable", m.passable);
        if (sync.stores(ItemShadowVersion)) {
            sync.field("shadow", m.shadow);
        } else {
            // Versions 100308 to 100424 have a byte in this place that is passed over, so the
            // reader keeps its default shadow of 1.
            sync.unused(1);
        }
        // Being inside the look block, this applies to versions 100308 to 100421 only; still older
        // items have neither the look nor the filler.
        if (!sync.stores(ItemUnpaddedVersion)) sync.unused(ItemFillerBytes);
    }
    if (sync.stores(ItemShadowVersion)) {
        sync.field("shadowColor", m.shadowColor, AnyValue);
        sync.field("shadowSecondColour", m.shadowSecondColour, AnyValue);
    }
    if (sync.stores(ItemLookIdVersion)) {
        syncReference(sync, "look", ItemLookIdVersion, m.look, m.lookId, context.data.dynamicObjectTypes, u"Look"sv,
                      context);
    }
    // Slot 0 is the item itself and slot 1 its ammunition. Only the count of slot 1 is stored;
    // readMapItem works out its type from the weapon.
    auto& item = m.items[0];
    syncReference(sync, "item", IdentifierReferencesVersion, item.itemType, item.itemId, context.data.itemTypes,
                  u"Item"sv, context);
    // The second test uses the version after the last, so exactly 100306 and 100307 take this
    // branch. They store no ammunition count, and the one in slot 1 stays as it was.
    if (sync.stores(ItemCurrencyCountFrom) && !sync.stores(ItemCurrencyCountUntil + 1)) {
        syncCurrencyCount(sync, item.count);
    } else {
        sync.field("itemCount", item.count, Quantity::Count);
        sync.field("ammunitionCount", m.items[1].count, Quantity::Count);
    }
    if (sync.stores(ItemRespawnMsVersion)) {
        sync.field("respawnMs", m.respawnMs, Quantity::Time);
    } else {
        // Older items hold the time in one byte, in units of 50000 ms: 12 is read as 600000 ms.
        // Writing divides in whole numbers, so 620000 ms also becomes 12 and the rest is lost.
        sync.template converted<std::uint8_t>(
            "respawnMs", m.respawnMs, [](std::uint8_t units) { return units * ItemRespawnUnitMs; },
            [](std::int32_t ms) { return ms / ItemRespawnUnitMs; });
    }
    if (sync.stores(ItemRewardsVersion)) {
        sync.field("money", m.money, Quantity::Money);
        sync.field("experience", m.experience, Quantity::Amount);
    }
    if (!sync.saved()) return;
    sync.field("respawnCounter", m.respawnCounter, Quantity::Time);
    if (sync.stores(ItemLookIdVersion)) {
        sync.field("lookClock", m.lookClock, Quantity::Time);
    } else {
        // Older saves keep only whether the look's animation runs.
        const auto running = [](auto clock) { return static_cast<std::int32_t>(clock != 0 ? 1 : 0); };
        // The same function serves both directions: a clock of 7300 is written as 1 and read back
        // as 1, so the animation still runs but its position is lost.
        sync.template converted<std::uint8_t>("lookClock", m.lookClock, running, running);
    }
    // Older saves leave dropped as a fresh MapItem has it. readMapItem chooses the shape and the
    // ammunition by this field.
    if (sync.stores(SavedLootShapeVersion)) sync.field("dropped", m.dropped);
}

template <class Sync, class L>
void syncLight(Sync& sync, L& l) {
    // For lights without these two fields readLight makes up a name and switches the light on.
    if (sync.stores(NamedLightVersion)) {
        sync.field("name", l.name);
        sync.field("on", l.on);
    }
    if (sync.stores(FloatLightVersion)) {
        sync.field("x", l.x, Quantity::Coordinate);
        sync.field("y", l.y, Quantity::Coordinate);
        sync.field("z", l.z, Quantity::Coordinate);
    } else {
        // Older lights store whole numbers and no height; readLight supplies z afterwards.
        sync.integerField("x", l.x, Quantity::Coordinate);
        sync.integerField("y", l.y, Quantity::Coordinate);
    }
    sync.field("radius", l.radius, Quantity::Size);
    // The angles pass through in the unit of the form, which is degrees before RadianAngleVersion.
    // readLight converts them after the walk.
    sync.field("angleStart", l.angleStart, Quantity::Angle);
    sync.field("angleEnd", l.angleEnd, Quantity::Angle);
    sync.field("falloff", l.falloff, Quantity::Amount);
    sync.field("red", l.red);
    sync.field("green", l.green);
    sync.field("blue", l.blue);
    sync.field("subtractive", l.subtractive);
    if (sync.stores(FlickerVersion)) {
        sync.field("flickerPattern", l.flickerPattern);
        sync.field("flickerPeriodMs", l.flickerPeriodMs, Quantity::Time);
    }
    // The version alone decides here: unlike a vehicle's moves, these are not limited to saved
    // forms.
    if (sync.stores(SavedMovesVersion)) {
        sync.field("movedToMap", l.movedToMap, AnyValue);
        sync.field("movedToIndex", l.movedToIndex, AnyValue);
    }
}

template <class Sync, class W>
void syncWallBlock(Sync& sync, W& w) {
    // No field of a wall block depends on the version. A new one would need a test of its own, or
    // blocks already stored would be read out of step.
    sync.field("x", w.x, Quantity::Coordinate);
    sync.field("y", w.y, Quantity::Coordinate);
    sync.field("sideColumn", w.sideColumn);
    sync.field("sideRow", w.sideRow);
    sync.field("topColumn", w.topColumn);
    sync.field("topRow", w.topRow);
    sync.field("doorBelow", w.doorBelow);
    sync.field("height", w.height, Quantity::Count);
    sync.field("drawnHeight", w.drawnHeight, Quantity::Count);
}

}  // namespace

void readVehicle(ByteBuffer& buffer, StoredForm form, Vehicle& v, const MapContext& context) {
    v = Vehicle{};
    FieldReader sync(buffer, form);
    // Must be 1 before the walk: forms from 100352 on do not store the flag, and a 0 would empty
    // their tanks below.
    std::uint8_t usesFuel = 1;
    syncVehicle(sync, v, usesFuel, context);
    if (usesFuel == 0) v.gas = v.maxGas = 0.0f;
    // The three fuel steps run in order: the flag, the shared value, then the scale. A vehicle of
    // version 100350 with 0.4 and 1 first gets 1 for both, then 100 for both.
    if (!sync.stores(SharedFuelUntil)) v.gas = v.maxGas = std::max(v.gas, v.maxGas);
    if (!sync.stores(FuelPercentUntil)) {
        // Held as the amount it is: an old tank of more than a hundredth of the largest amount (no limit, to its
        // author) would otherwise hold a number no save of the game loads back.
        const double bound = quantityBound(Quantity::Amount);
        // The product is formed and clamped as a double, so a very large old value is cut to the
        // bound before it is narrowed back to float.
        for (float* fuel : {&v.gas, &v.maxGas}) {
            *fuel = static_cast<float>(std::clamp(double{*fuel} * FuelScale, -bound, bound));
        }
    }
    // Saved forms bring these three from the walk. In a map form nobody drives, the vehicle is in
    // no zone and it is free to move.
    if (!form.saved) {
        v.driver = -1;
        v.vehicleZone = -1;
        v.canMove = 1;
    }
}

void writeVehicle(ByteBuffer& buffer, const Vehicle& v, StoredForm form, const MapContext& context) {
    FieldWriter sync(buffer, form);
    // Vehicle has no field for the flag, so a form old enough to store it is given 1.
    std::uint8_t usesFuel = 1;
    syncVehicle(sync, v, usesFuel, context);
}

void describeVehicle(FieldDescriber& sync, const Vehicle& v, const MapContext& context) {
    std::uint8_t usesFuel = 1;
    syncVehicle(sync, v, usesFuel, context);
}

void readScenery(ByteBuffer& buffer, StoredForm form, Scenery& s, const MapContext& context) {
    s = Scenery{};
    FieldReader sync(buffer, form);
    syncScenery(sync, s, context);
    // The rectangle is derived, not stored. Without a type it shrinks to the single point of the
    // position, so it still lies where the scenery stands.
    s.rect = s.sceneryType >= 0
                 ? movedRect(buffer, context.data.sceneryTypes[static_cast<std::size_t>(s.sceneryType)].rect, s.x, s.y)
                 : Rect{s.x, s.y, s.x, s.y};
}

void writeScenery(ByteBuffer& buffer, const Scenery& s, StoredForm form, const MapContext& context) {
    FieldWriter sync(buffer, form);
    syncScenery(sync, s, context);
}

void describeScenery(FieldDescriber& sync, const Scenery& s, const MapContext& context) {
    syncScenery(sync, s, context);
}

void readMapItem(ByteBuffer& buffer, StoredForm form, MapItem& m, const MapContext& context) {
    m = MapItem{};
    // What items stored before they had a look of their own.
    m.face = 1;
    m.color = -1;
    m.passable = 1;
    m.shadow = 1;
    m.shadowColor = ItemShadowColour;
    // The defaults above have to stand before the walk, which overwrites only what the form
    // stores.
    FieldReader sync(buffer, form);
    syncMapItem(sync, m, context);
    // Only items older than 100340 are changed; in newer ones a count of 0 stays 0.
    if (!sync.stores(ItemCountOneUntil) && m.items[0].count == 0) m.items[0].count = 1;
    if (m.dropped != 0) {
        // Loot keeps the shape its drop gave it: the drop hands out no ammunition.
        m.items[1].itemType = -1;
        // The rectangle is centred on the position: the corner lies half the size back, and the
        // full size is twice the half. The return after it keeps the ammunition step below from
        // undoing the empty slot 1.
        m.rect = sizedRect(buffer, checkedSum(buffer, m.x, -LootHalfWidth), checkedSum(buffer, m.y, -LootHalfHeight),
                           2 * LootHalfWidth, 2 * LootHalfHeight);
        return;
    }
    // Until now slot 1 held only the count from the walk. That count is handed over before the
    // whole slot is replaced, so this line must come after the walk and run once.
    m.items[1] = ammunitionOf(m.items[0], m.items[1].count, context.data);
    // Without a look the square is 48 wide, with one 32. An item at x 100 reaches from 76 to 124
    // or from 84 to 116.
    const std::int32_t half = m.look < 0 ? LooseItemHalf : LookItemHalf;
    m.rect = sizedRect(buffer, checkedSum(buffer, m.x, -half), checkedSum(buffer, m.y, -half), 2 * half, 2 * half);
}

void writeMapItem(ByteBuffer& buffer, const MapItem& m, StoredForm form, const MapContext& context) {
    FieldWriter sync(buffer, form);
    syncMapItem(sync, m, context);
}

void describeMapItem(FieldDescriber& sync, const MapItem& m, const MapContext& context) {
    syncMapItem(sync, m, context);
}

void readLight(ByteBuffer& buffer, StoredForm form, Light& l, std::int32_t index, const MapContext&) {
    l = Light{};
    FieldReader sync(buffer, form);
    syncLight(sync, l);
    if (!sync.stores(NamedLightVersion)) {
        // The light's index serves as its name, so light 7 is called "7".
        l.name = toText(static_cast<long long>(index));
        l.on = 1;
    }
    if (!sync.stores(FloatLightVersion)) l.z = OldLightHeight;
    // Degrees become radians: 90 turns into half of HalfTurn. Angles from 100437 on are already in
    // radians and must not be converted again.
    if (!sync.stores(RadianAngleVersion)) {
        l.angleStart = l.angleStart * HalfTurn / 180.0f;
        l.angleEnd = l.angleEnd * HalfTurn / 180.0f;
    }
    if (!sync.stores(FlickerVersion)) {
        // Set after the walk, which skips both flicker fields for these versions.
        l.flickerPattern.fill(255);
        l.flickerPeriodMs = OldFlickerPeriodMs;
    }
    // Brightness is not part of the stored fields, so a light starts at full brightness after each
    // read.
    l.brightness = 1.0f;
}

void writeLight(ByteBuffer& buffer, const Light& l, StoredForm form, const MapContext&) {
    FieldWriter sync(buffer, form);
    syncLight(sync, l);
}

void describeLight(FieldDescriber& sync, const Light& l, const MapContext&) {
    syncLight(sync, l);
}

void readWallBlock(ByteBuffer& buffer, StoredForm form, WallBlock& w, const MapContext&) {
    w = WallBlock{};
    FieldReader sync(buffer, form);
    syncWallBlock(sync, w);
    // The rectangle is always one cell with its corner at x and y; neither height nor drawnHeight
    // changes it.
    w.rect = sizedRect(buffer, w.x, w.y, CellSize, CellSize);
}

void writeWallBlock(ByteBuffer& buffer, const WallBlock& w, StoredForm form, const MapContext&) {
    FieldWriter sync(buffer, form);
    syncWallBlock(sync, w);
}

void describeWallBlock(FieldDescriber& sync, const WallBlock& w, const MapContext&) {
    syncWallBlock(sync, w);
}

}  // namespace yeb
