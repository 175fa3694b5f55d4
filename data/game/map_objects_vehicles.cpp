// Vehicles, sceneries, map items, lights and wall blocks.
#include <algorithm>

#include "base/geometry.h"
#include "base/text.h"
#include "data/game/map_io.h"
#include "data/game/map_objects.h"

namespace yeb {

namespace {

// The numbers below split the stream's history into layouts, and a reader picks its fields by
// comparing the version with them. Names ending in Version give the first version with the newer
// layout. Most names ending in Until give the first version without the old one, but
// ItemFillerUntil and ItemCurrencyCountUntil are inclusive and name the last version that still
// has it.
constexpr std::int32_t VehicleEventOneVersion = 100380;
constexpr std::int32_t FuelFlagUntil = 100352;     // older vehicles store whether they use fuel
constexpr std::int32_t SharedFuelUntil = 100362;   // older vehicles keep one fuel value
constexpr std::int32_t FuelPercentUntil = 100377;  // older vehicles count fuel in hundredths
constexpr float FuelScale = 100.0f;
constexpr std::int32_t VehicleExistenceVersion = 100421;
constexpr std::int32_t VehicleKeyVersion = 100361;
constexpr std::int32_t VehicleMovedVersion = 100414;

constexpr std::int32_t ItemLookVersion = 100308;
constexpr std::int32_t ItemFillerUntil = 100421;
constexpr std::int32_t ItemShadowVersion = 100425;
constexpr std::int32_t ItemLookIdVersion = 100422;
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
    // An entry without an item gives an empty ammunition slot, and the check keeps a negative
    // index away from the table below.
    if (item.itemType < 0) return {};
    const ItemType& type = data.itemTypes[static_cast<std::size_t>(item.itemType)];
    const bool firesAmmunition = type.kind == WeaponItem &&
                                 (type.weaponKind == SingleShotWeapon || type.weaponKind == AutomaticWeapon);
    // The type's own ammunition index is checked at both ends against the item table, so a weapon
    // that names no usable ammunition leaves the slot empty whatever count was stored.
    if (!firesAmmunition || type.ammunition < 0 || static_cast<std::size_t>(type.ammunition) >= data.itemTypes.size()) {
        return {};
    }
    return InventoryEntry{type.ammunition, type.ammunitionId, 0, ammunitionCount};
}

}  // namespace

// Reads one vehicle in stream order. A field that a version lacks must be skipped without
// consuming bytes, or each later field would be read from the wrong place. At the newest version
// the order is that of writeVehicle.
void readVehicle(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                 bool fromSave, const MapContext& context) {
    const GameData& data = context.data;
    Vehicle& v = listEntry(maps[map].vehicles, index);
    // Starting from a fresh record means that fields skipped for an old version or outside a save
    // hold their defaults and nothing from an earlier load of the same entry.
    v = Vehicle{};
    v.name = buffer.readString();
    readTint(buffer, v);
    // The scripts lie in the order 0, 1, 3 to 8, 2, with slot 2 last. The read is split because
    // streams before 100380 have no script for slot 1.
    readScripts(buffer, v.scripts, {0}, fromSave);
    if (version >= VehicleEventOneVersion) readScripts(buffer, v.scripts, {1}, fromSave);
    readScripts(buffer, v.scripts, {3, 4, 5, 6, 7, 8, 2}, fromSave);
    v.angle = buffer.readFloat32();
    v.flipX = buffer.readByte();
    v.flipY = buffer.readByte();
    v.hp = buffer.readInt32();
    v.maxHp = buffer.readInt32();
    // The short circuit decides whether a byte is consumed: version 100351 reads the flag, while
    // 100352 reads nothing and counts as using fuel.
    const bool usesFuel = version >= FuelFlagUntil || buffer.readByte() != 0;
    v.gas = buffer.readFloat32();
    v.maxGas = buffer.readFloat32();
    // Both fuel values are in the stream even for a vehicle without fuel, so they are read first
    // and cleared afterwards.
    if (!usesFuel) v.gas = v.maxGas = 0.0f;
    // The larger value serves as both content and capacity. This runs before the scaling: at
    // version 100360, 0 and 0.5 become 0.5 and 0.5, then 50 and 50. At 100370 only the scaling
    // applies, so 0.25 and 0.5 become 25 and 50.
    if (version < SharedFuelUntil) v.gas = v.maxGas = std::max(v.gas, v.maxGas);
    if (version < FuelPercentUntil) {
        v.gas *= FuelScale;
        v.maxGas *= FuelScale;
    }
    v.x = buffer.readFloat32();
    v.y = buffer.readFloat32();
    v.z = buffer.readFloat32();
    readShadow(buffer, v);
    readReference(buffer, version, IdentifierReferencesVersion, v.vehicleType, v.vehicleTypeId, data.vehicleTypes,
                  u"Vehicle type");
    v.noDraw = buffer.readByte();
    v.noRect = buffer.readByte();
    if (version >= VehicleExistenceVersion) v.nonExistent = buffer.readByte();
    if (version >= VehicleKeyVersion) readResolvedReference(buffer, v.keyItem, v.keyItemId, data.itemTypes);
    // The running state is stored only in saves. A vehicle from a plain map starts with -1 for
    // driver and zone and is able to move.
    if (fromSave) {
        v.driver = buffer.readInt32();
        v.vehicleZone = buffer.readInt32();
        v.canMove = buffer.readByte();
        v.steer = buffer.readInt16();
        v.throttle = buffer.readInt16();
        v.climb = buffer.readInt16();
        v.extensionActive = buffer.readByte();
        v.wrecked = buffer.readInt32();
        if (version >= VehicleMovedVersion) v.movedByScript = buffer.readInt32();
    } else {
        v.driver = -1;
        v.vehicleZone = -1;
        v.canMove = 1;
    }
    // The size comes from the vehicle type, so the rectangle can be set only once position and
    // type are read. Without a type it keeps its default.
    if (v.vehicleType >= 0) {
        const VehicleType& type = data.vehicleTypes[static_cast<std::size_t>(v.vehicleType)];
        v.rect = sizedRect(buffer, roundToInt32(buffer, v.x), roundToInt32(buffer, v.y), type.width, type.height);
    }
}

// Writes only the newest layout, so it has no version checks. A field added here needs a matching
// read in readVehicle at the same position, behind a new version number.
void writeVehicle(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                  const MapContext& context) {
    Vehicle& v = listEntry(maps[map].vehicles, index);
    buffer.appendString(v.name);
    appendTint(buffer, v);
    writeScripts(buffer, v.scripts, {0, 1, 3, 4, 5, 6, 7, 8, 2}, withState);
    buffer.appendFloat32(v.angle);
    buffer.appendByte(v.flipX);
    buffer.appendByte(v.flipY);
    buffer.appendInt32(v.hp);
    buffer.appendInt32(v.maxHp);
    // Fuel goes out in the scale that readVehicle leaves in memory, so reading the newest version
    // back applies no factor.
    for (float value : {v.gas, v.maxGas, v.x, v.y, v.z}) buffer.appendFloat32(value);
    appendShadow(buffer, v);
    writeReference(buffer, v.vehicleType, v.vehicleTypeId, context.data.vehicleTypes);
    buffer.appendByte(v.noDraw);
    buffer.appendByte(v.noRect);
    buffer.appendByte(v.nonExistent);
    writeReference(buffer, v.keyItem, v.keyItemId, context.data.itemTypes);
    // Must match the fromSave branch of readVehicle: a stream written with state has to be read as
    // a save, and one written without it as a plain map.
    if (!withState) return;
    buffer.appendInt32(v.driver);
    buffer.appendInt32(v.vehicleZone);
    buffer.appendByte(v.canMove);
    buffer.appendInt16(v.steer);
    buffer.appendInt16(v.throttle);
    buffer.appendInt16(v.climb);
    buffer.appendByte(v.extensionActive);
    buffer.appendInt32(v.wrecked);
    buffer.appendInt32(v.movedByScript);
}

void readScenery(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index, bool,
                 const MapContext& context) {
    Scenery& s = listEntry(maps[map].sceneries, index);
    s = Scenery{};
    readReference(buffer, version, IdentifierReferencesVersion, s.sceneryType, s.sceneryTypeId,
                  context.data.sceneryTypes, u"Scenery type");
    s.x = buffer.readInt32();
    s.y = buffer.readInt32();
    // The type's rectangle is moved to the scenery's position. Without a type, an empty rectangle
    // at that point stands in.
    s.rect = s.sceneryType >= 0
                 ? movedRect(buffer, context.data.sceneryTypes[static_cast<std::size_t>(s.sceneryType)].rect, s.x, s.y)
                 : Rect{s.x, s.y, s.x, s.y};
}

// The rectangle is not written, since readScenery derives it again from type and position.
void writeScenery(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool,
                  const MapContext& context) {
    Scenery& s = listEntry(maps[map].sceneries, index);
    writeReference(buffer, s.sceneryType, s.sceneryTypeId, context.data.sceneryTypes);
    buffer.appendInt32(s.x);
    buffer.appendInt32(s.y);
}

void readMapItem(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                 bool fromSave, const MapContext& context) {
    const GameData& data = context.data;
    MapItem& m = listEntry(maps[map].mapItems, index);
    m = MapItem{};
    m.x = buffer.readInt32();
    m.y = buffer.readInt32();
    // These values stand for versions before 100308, which store none of the look fields. Later
    // versions overwrite those that they store.
    m.face = 1;
    m.color = -1;
    m.passable = 1;
    m.shadow = 1;
    m.shadowColor = ItemShadowColour;
    if (version >= ItemLookVersion) {
        readTint(buffer, m);
        m.flipY = buffer.readByte();
        m.flipX = buffer.readByte();
        m.noDraw = buffer.readByte();
        m.passable = buffer.readByte();
        // The byte is in the stream from 100308 on and must be consumed, but its value counts only
        // from 100425. Items in between keep the shadow set above.
        const std::uint8_t shadow = buffer.readByte();
        if (version >= ItemShadowVersion) m.shadow = shadow;
        // Version 100421 is the last with these 20 bytes. From 100422 they are gone and the look
        // reference further down is read instead.
        if (version <= ItemFillerUntil) {
            std::array<std::uint8_t, ItemFillerBytes> filler;
            buffer.readBytes(filler);
        }
    }
    if (version >= ItemShadowVersion) {
        m.shadowColor = buffer.readInt32();
        m.shadowSecondColour = buffer.readInt32();
    }
    if (version >= ItemLookIdVersion) readResolvedReference(buffer, m.look, m.lookId, data.dynamicObjectTypes);
    // Slot 0 holds the item itself and slot 1 the ammunition derived from it.
    InventoryEntry& item = m.items[0];
    readReference(buffer, version, IdentifierReferencesVersion, item.itemType, item.itemId, data.itemTypes, u"Item");
    std::int32_t ammunitionCount = 0;
    // Versions 100306 and 100307 hold the count as a scaled currency, which is divided back and
    // rounded. They store no ammunition count, so it stays 0.
    if (version >= ItemCurrencyCountFrom && version <= ItemCurrencyCountUntil) {
        const Currency count = buffer.readCurrency();
        item.count = roundToInt32(buffer, static_cast<double>(count.scaled) / Currency::scale);
    } else {
        item.count = buffer.readInt32();
        ammunitionCount = buffer.readInt32();
    }
    // Runs after both ways of reading the count, so a rounded currency of 0 also becomes 1. From
    // 100340 on a stored 0 stays 0.
    if (version < ItemCountOneUntil && item.count == 0) item.count = 1;
    // Only the ammunition's count is in the stream. Its type follows from the weapon in slot 0, so
    // the item must be read first.
    m.items[1] = ammunitionOf(item, ammunitionCount, data);
    if (version < ItemRespawnMsVersion) {
        // Older versions hold one byte in steps of 50000 ms: 3 gives 150000 ms, and the largest
        // value, 255, gives 12750000 ms, which still fits.
        m.respawnMs = buffer.readByte() * ItemRespawnUnitMs;
    } else {
        m.respawnMs = buffer.readInt32();
    }
    if (version >= ItemRewardsVersion) {
        m.money = buffer.readCurrency();
        m.experience = buffer.readInt32();
    }
    if (fromSave) {
        m.respawnCounter = buffer.readInt32();
        // Saves before 100422 hold a single byte here, reduced to 0 or 1, where later ones hold a
        // full integer. The width read must follow the version.
        m.lookClock = version >= ItemLookIdVersion ? buffer.readInt32() : (buffer.readByte() != 0 ? 1 : 0);
    }
    // Depends on the look read above. At x = 100 an item without a look spans 48 units from 76,
    // and one with a look spans 32 units from 84.
    const std::int32_t half = m.look < 0 ? LooseItemHalf : LookItemHalf;
    m.rect = sizedRect(buffer, checkedSum(buffer, m.x, -half), checkedSum(buffer, m.y, -half), 2 * half, 2 * half);
}

void writeMapItem(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                  const MapContext& context) {
    MapItem& m = listEntry(maps[map].mapItems, index);
    buffer.appendInt32(m.x);
    buffer.appendInt32(m.y);
    appendTint(buffer, m);
    // The vertical flip precedes the horizontal one, as in readMapItem. For vehicles the order is
    // the other way round.
    for (std::uint8_t flag : {m.flipY, m.flipX, m.noDraw, m.passable, m.shadow}) buffer.appendByte(flag);
    buffer.appendInt32(m.shadowColor);
    buffer.appendInt32(m.shadowSecondColour);
    writeReference(buffer, m.look, m.lookId, context.data.dynamicObjectTypes);
    writeReference(buffer, m.items[0].itemType, m.items[0].itemId, context.data.itemTypes);
    buffer.appendInt32(m.items[0].count);
    // The ammunition's type is left out because readMapItem finds it again through the weapon.
    buffer.appendInt32(m.items[1].count);
    buffer.appendInt32(m.respawnMs);
    buffer.appendCurrency(m.money);
    buffer.appendInt32(m.experience);
    if (!withState) return;
    buffer.appendInt32(m.respawnCounter);
    buffer.appendInt32(m.lookClock);
}

void readLight(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index, bool,
               const MapContext&) {
    Light& l = listEntry(maps[map].lights, index);
    l = Light{};
    if (version >= NamedLightVersion) {
        l.name = buffer.readString();
        l.on = buffer.readByte();
    } else {
        // Lights without a stored name are named after their index, so entry 5 is called "5", and
        // they start switched on.
        l.name = toText(static_cast<long long>(index));
        l.on = 1;
    }
    // Older lights store two integers and no height. Reading three floats there would take four
    // bytes too many.
    if (version < FloatLightVersion) {
        l.x = static_cast<float>(buffer.readInt32());
        l.y = static_cast<float>(buffer.readInt32());
        l.z = OldLightHeight;
    } else {
        l.x = buffer.readFloat32();
        l.y = buffer.readFloat32();
        l.z = buffer.readFloat32();
    }
    l.radius = buffer.readInt32();
    l.angleStart = buffer.readFloat32();
    l.angleEnd = buffer.readFloat32();
    // Older angles are in degrees: 180 becomes HalfTurn and 90 half of it. The writer stores the
    // converted values, so they must not be converted again.
    if (version < RadianAngleVersion) {
        l.angleStart = l.angleStart * HalfTurn / 180.0f;
        l.angleEnd = l.angleEnd * HalfTurn / 180.0f;
    }
    l.falloff = buffer.readFloat32();
    l.red = buffer.readByte();
    l.green = buffer.readByte();
    l.blue = buffer.readByte();
    l.subtractive = buffer.readByte();
    if (version >= FlickerVersion) {
        buffer.readBytes(l.flickerPattern);
        l.flickerPeriodMs = buffer.readInt32();
    } else {
        // Lights from before flickering get a uniform pattern, so each step has the same value
        // whatever the period.
        l.flickerPattern.fill(255);
        l.flickerPeriodMs = OldFlickerPeriodMs;
    }
    // Brightness is not part of the stream, so each light starts at 1 after loading, from a save
    // as well.
    l.brightness = 1.0f;
}

void writeLight(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool, const MapContext&) {
    Light& l = listEntry(maps[map].lights, index);
    buffer.appendString(l.name);
    buffer.appendByte(l.on);
    for (float v : {l.x, l.y, l.z}) buffer.appendFloat32(v);
    buffer.appendInt32(l.radius);
    buffer.appendFloat32(l.angleStart);
    buffer.appendFloat32(l.angleEnd);
    buffer.appendFloat32(l.falloff);
    for (std::uint8_t b : {l.red, l.green, l.blue, l.subtractive}) buffer.appendByte(b);
    buffer.appendBytes(l.flickerPattern);
    buffer.appendInt32(l.flickerPeriodMs);
}

// The layout is the same for all versions, which is why the version goes unused. A new field would
// need the first version check here.
void readWallBlock(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t, std::int32_t index, bool,
                   const MapContext&) {
    WallBlock& w = listEntry(maps[map].wallBlocks, index);
    w = WallBlock{};
    w.x = buffer.readInt32();
    w.y = buffer.readInt32();
    w.sideColumn = buffer.readByte();
    w.sideRow = buffer.readByte();
    w.topColumn = buffer.readByte();
    w.topRow = buffer.readByte();
    w.doorBelow = buffer.readByte();
    w.height = buffer.readInt32();
    w.drawnHeight = buffer.readInt32();
    // The rectangle covers one cell from the block's position. Neither height enters into it, and
    // writeWallBlock leaves it out because it is derived here.
    w.rect = sizedRect(buffer, w.x, w.y, CellSize, CellSize);
}

void writeWallBlock(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool, const MapContext&) {
    WallBlock& w = listEntry(maps[map].wallBlocks, index);
    buffer.appendInt32(w.x);
    buffer.appendInt32(w.y);
    for (std::uint8_t b : {w.sideColumn, w.sideRow, w.topColumn, w.topRow, w.doorBelow}) buffer.appendByte(b);
    buffer.appendInt32(w.height);
    buffer.appendInt32(w.drawnHeight);
}

}  // namespace yeb
