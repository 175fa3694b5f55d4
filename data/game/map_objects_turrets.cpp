// Turrets, spawns and fields.
#include "data/game/map_io.h"
#include "data/game/map_objects.h"
#include "data/stored_variant.h"

namespace yeb {

namespace {

constexpr std::int32_t TurretRangeVersion = 100342;  // up to this version the range is always 500
constexpr std::int32_t OldTurretRange = 500;
constexpr std::int32_t TurretCanMoveVersion = 100407;
// The pair is recognised by exact comparison of both values, so it has to be stored and kept
// unchanged.
constexpr float NoLimitFrom = -1.0f;  // the turning-range pair that means no limits
constexpr float NoLimitTo = -2.0f;

// Only x and y are shifted for these spawns; z is taken as stored.
constexpr std::int32_t CellCornerSpawnUntil = 100401;  // older spawns stand at a cell centre
constexpr float SpawnCornerOffset = 16.0f;
constexpr std::int32_t SpawnCountsVersion = 100441;

constexpr std::int32_t FieldLaterVersion = 100434;
constexpr std::int32_t GaugeStyleVersion = 100435;
constexpr std::int32_t GaugeArcVersion = 100440;
constexpr std::int32_t FieldAlignVersion = 100436;
constexpr std::int32_t FieldAnchorVersion = 100445;

// Fills the run-time part of a spawn from a saved game. readSpawn must have read delay, interval
// and count before, as the derivation for older saves uses them.
void readSpawnCounts(ByteBuffer& buffer, std::int32_t version, Spawn& s) {
    s.linkedCharacter = buffer.readInt32();
    s.time = buffer.readInt32();
    if (version >= SpawnCountsVersion) {
        s.born = buffer.readInt32();
        s.died = buffer.readInt32();
        return;
    }
    // Older saves kept no count of the characters born: derive it from the time that has run. Without an
    // interval nothing can be derived, and none are counted.
    if (s.interval == 0) return;
    // The first birth falls at delay and one more after each interval. With delay 100, interval 50
    // and time 230 this gives 130 / 50 + 1 = 3, for the births at 100, 150 and 200. The
    // subtraction is done in 64 bits so that it cannot overflow.
    const std::int64_t due = (static_cast<std::int64_t>(s.time) - s.delay) / s.interval + 1;
    // A count of 0 means no limit. With 8 due, a count of 5 gives 5 born and a count of 0 gives 8.
    // As due is 64 bits wide, it goes through checkedSum instead of a plain assignment.
    if (s.born < due && (s.count == 0 || s.born < s.count)) {
        s.born = s.count != 0 && s.count < due ? s.count : checkedSum(buffer, due, 0);
    }
}

}  // namespace

// Reads the stored fields in order, then derives two things from them: the rectangle, from the
// turret type and the position, and an upper turning limit that is not below the lower one by mere
// wrap-around.
void readTurret(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                bool fromSave, const MapContext& context) {
    const GameData& data = context.data;
    Turret& t = listEntry(maps[map].turrets, index);
    t = Turret{};
    t.name = buffer.readString();
    readTint(buffer, t);
    // The slot order is the one doors use, with 1 to 3 last, and writeTurret has to keep to it.
    readScripts(buffer, t.scripts, {0, 4, 5, 6, 7, 8, 9, 1, 2, 3}, fromSave);
    t.direction = buffer.readFloat32();
    t.turFlagA = buffer.readByte();
    t.turFlagB = buffer.readByte();
    t.turValueB = buffer.readInt32();
    t.turValueC = buffer.readInt32();
    t.x = buffer.readInt32();
    t.y = buffer.readInt32();
    t.z = buffer.readInt32();
    readShadow(buffer, t);
    readReference(buffer, version, IdentifierReferencesVersion, t.turretType, t.turretTypeId, data.turretTypes,
                  u"Turret type");
    t.rotationSpeed = buffer.readFloat32();
    readReference(buffer, version, IdentifierReferencesVersion, t.weapon, t.weaponId, data.itemTypes, u"Weapon");
    t.angleMin = buffer.readFloat32();
    t.angleMax = buffer.readFloat32();
    t.trackTolerance = buffer.readFloat32();
    t.sweepState = buffer.readByte();
    t.noDraw = buffer.readByte();
    t.noRect = buffer.readByte();
    t.automatic = buffer.readByte();
    t.playerUsable = buffer.readByte();
    t.team = buffer.readInt32();
    // Three cases follow: below version 100342 no range is stored, at exactly 100342 one is stored
    // but ignored, and above it the stored one counts. The first two end with 500; the middle one
    // must still read the integer to keep the offset right.
    t.range = OldTurretRange;
    if (version >= TurretRangeVersion) {
        const std::int32_t range = buffer.readInt32();
        if (version > TurretRangeVersion) t.range = range;
    }
    // A turret from a map file starts with -1 for both its user and its target and is able to
    // move. Saves from before version 100407 have no canMove byte and get the same 1.
    if (fromSave) {
        t.mannedBy = buffer.readInt32();
        t.turretTarget = buffer.readInt32();
        t.canMove = version >= TurretCanMoveVersion ? buffer.readByte() : 1;
    } else {
        t.mannedBy = -1;
        t.turretTarget = -1;
        t.canMove = 1;
    }
    // The type's rectangle is relative to the turret, so it is shifted by x and y. An unresolved
    // type is negative and must not be used as an index; the rectangle then keeps its default.
    if (t.turretType >= 0) {
        t.rect = movedRect(buffer, data.turretTypes[static_cast<std::size_t>(t.turretType)].rect, t.x, t.y);
    }
    // A lower limit above the upper one means that the range passes the zero direction, so 300 to
    // 60 becomes 300 to 60 + FullTurn. The pair -1, -2 would meet the same test and is left out,
    // or it would lose its meaning. Once the limits are in order, writing and reading them again
    // changes nothing.
    if (t.angleMin > t.angleMax && !(t.angleMin == NoLimitFrom && t.angleMax == NoLimitTo)) t.angleMax += FullTurn;
}

void writeTurret(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                 const MapContext& context) {
    Turret& t = listEntry(maps[map].turrets, index);
    buffer.appendString(t.name);
    appendTint(buffer, t);
    writeScripts(buffer, t.scripts, {0, 4, 5, 6, 7, 8, 9, 1, 2, 3}, withState);
    buffer.appendFloat32(t.direction);
    buffer.appendByte(t.turFlagA);
    buffer.appendByte(t.turFlagB);
    for (std::int32_t v : {t.turValueB, t.turValueC, t.x, t.y, t.z}) buffer.appendInt32(v);
    appendShadow(buffer, t);
    writeReference(buffer, t.turretType, t.turretTypeId, context.data.turretTypes);
    buffer.appendFloat32(t.rotationSpeed);
    writeReference(buffer, t.weapon, t.weaponId, context.data.itemTypes);
    for (float v : {t.angleMin, t.angleMax, t.trackTolerance}) buffer.appendFloat32(v);
    for (std::uint8_t b : {t.sweepState, t.noDraw, t.noRect, t.automatic, t.playerUsable}) buffer.appendByte(b);
    buffer.appendInt32(t.team);
    buffer.appendInt32(t.range);
    // The state fields come last, so the map form is the saved form cut off here, apart from the
    // scripts.
    if (!withState) return;
    buffer.appendInt32(t.mannedBy);
    buffer.appendInt32(t.turretTarget);
    buffer.appendByte(t.canMove);
}

void readSpawn(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
               bool fromSave, const MapContext&) {
    Spawn& s = listEntry(maps[map].spawns, index);
    s = Spawn{};
    s.name = buffer.readString();
    s.x = buffer.readFloat32();
    s.y = buffer.readFloat32();
    s.z = buffer.readFloat32();
    // Older positions are rounded to whole numbers and moved from the centre to the corner: 48.3
    // becomes 48 and then 32.
    if (version < CellCornerSpawnUntil) {
        s.x = static_cast<float>(roundToInt32(buffer, s.x)) - SpawnCornerOffset;
        s.y = static_cast<float>(roundToInt32(buffer, s.y)) - SpawnCornerOffset;
    }
    readScripts(buffer, s.scripts, {0, 1, 2, 3}, fromSave);
    s.paused = buffer.readByte();
    s.delay = buffer.readInt32();
    s.interval = buffer.readInt32();
    s.count = buffer.readInt32();
    s.simultaneous = buffer.readInt32();
    s.activationRadius = buffer.readInt32();
    // This comes last because the counts may be derived from delay, interval and count. A spawn
    // from a map file keeps the defaults of its run-time fields.
    if (fromSave) readSpawnCounts(buffer, version, s);
}

void writeSpawn(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                const MapContext&) {
    Spawn& s = listEntry(maps[map].spawns, index);
    buffer.appendString(s.name);
    for (float v : {s.x, s.y, s.z}) buffer.appendFloat32(v);
    writeScripts(buffer, s.scripts, {0, 1, 2, 3}, withState);
    buffer.appendByte(s.paused);
    for (std::int32_t v : {s.delay, s.interval, s.count, s.simultaneous, s.activationRadius}) buffer.appendInt32(v);
    if (!withState) return;
    // The order must match readSpawnCounts. born and died are both written, so a save in the
    // current form needs no derivation.
    for (std::int32_t v : {s.linkedCharacter, s.time, s.born, s.died}) buffer.appendInt32(v);
}

// Later additions sit between older fields rather than at the end, so each version check has to
// stay at its place in the sequence. The form of the file matters only to the scripts.
void readField(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
               bool fromSave, const MapContext& context) {
    const GameData& data = context.data;
    Field& f = listEntry(maps[map].fields, index);
    f = Field{};
    f.name = buffer.readString();
    f.face = buffer.readByte();
    f.color1 = buffer.readInt32();
    f.color2 = buffer.readInt32();
    f.x = buffer.readFloat32();
    f.y = buffer.readFloat32();
    f.z = buffer.readFloat32();
    f.width = buffer.readInt32();
    f.height = buffer.readInt32();
    f.fieldValue = buffer.readInt32();
    f.shadow = buffer.readByte();
    f.shadowColor = buffer.readInt32();
    f.noDraw = buffer.readByte();
    readScripts(buffer, f.scripts, {0}, fromSave);
    // Slot 1 follows slot 0 directly, which lets writeField write both with one list.
    if (version >= FieldLaterVersion) readScripts(buffer, f.scripts, {1}, fromSave);
    f.value = readVariant(buffer);
    if (version >= FieldLaterVersion) f.maximum = readVariant(buffer);
    f.kind = buffer.readByte();
    readResolvedReference(buffer, f.font, f.fontId, data.fonts);
    if (version >= FieldLaterVersion) {
        readResolvedReference(buffer, f.fullLook, f.fullLookId, data.dynamicObjectTypes);
        readResolvedReference(buffer, f.emptyLook, f.emptyLookId, data.dynamicObjectTypes);
        f.fillMode = buffer.readByte();
    }
    if (version >= GaugeStyleVersion) f.gaugeStyle = buffer.readByte();
    // Gauges from before version 100440 store no arc and end at a full turn; newer ones overwrite
    // this at once.
    f.gaugeEnd = FullTurn;
    if (version >= GaugeArcVersion) {
        f.gaugeStart = buffer.readFloat32();
        f.gaugeEnd = buffer.readFloat32();
    }
    f.alignX = buffer.readByte();
    // alignX is stored in all versions, its vertical counterpart and the direction only from
    // 100436 on.
    if (version >= FieldAlignVersion) {
        f.alignY = buffer.readByte();
        f.direction = buffer.readByte();
    }
    if (version >= FieldAnchorVersion) f.anchor = buffer.readInt32();
    // Glyphs and line count are not stored but rebuilt here, after kind, value, font and width
    // have been read.
    wrapFieldText(maps, map, index, context);
}

// Writes each field that readField knows at the newest version, in its order. The laid-out glyphs
// and the line count are left out, since reading produces them again.
void writeField(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                const MapContext& context) {
    Field& f = listEntry(maps[map].fields, index);
    buffer.appendString(f.name);
    buffer.appendByte(f.face);
    buffer.appendInt32(f.color1);
    buffer.appendInt32(f.color2);
    for (float v : {f.x, f.y, f.z}) buffer.appendFloat32(v);
    for (std::int32_t v : {f.width, f.height, f.fieldValue}) buffer.appendInt32(v);
    buffer.appendByte(f.shadow);
    buffer.appendInt32(f.shadowColor);
    buffer.appendByte(f.noDraw);
    writeScripts(buffer, f.scripts, {0, 1}, withState);
    writeVariant(buffer, f.value);
    writeVariant(buffer, f.maximum);
    buffer.appendByte(f.kind);
    writeReference(buffer, f.font, f.fontId, context.data.fonts);
    writeReference(buffer, f.fullLook, f.fullLookId, context.data.dynamicObjectTypes);
    writeReference(buffer, f.emptyLook, f.emptyLookId, context.data.dynamicObjectTypes);
    buffer.appendByte(f.fillMode);
    buffer.appendByte(f.gaugeStyle);
    buffer.appendFloat32(f.gaugeStart);
    buffer.appendFloat32(f.gaugeEnd);
    for (std::uint8_t b : {f.alignX, f.alignY, f.direction}) buffer.appendByte(b);
    buffer.appendInt32(f.anchor);
}

// The layout depends on value, font and width, so it goes stale when one of them changes and has
// to be made again by a call to this function.
void wrapFieldText(Maps& maps, std::int32_t map, std::int32_t index, const MapContext& context) {
    Field& f = listEntry(maps[map].fields, index);
    if (f.kind != TextField) return;
    // Clearing comes before the early returns, so that none of them leaves glyphs of an earlier
    // text behind.
    f.glyphs.clear();
    if (f.value.isArray() || f.font < 0) return;
    std::u16string text;
    // A failed conversion counts as nothing to show, so that one such value does not stop the
    // whole map from loading.
    try {
        text = f.value.toText();
    } catch (const Error&) {
        return;  // a value with no text (Null, say) shows none
    }
    // Leaving here means the layout service is asked for only when there is text to lay out.
    if (text.empty()) return;
    LaidOutText laidOut = boundService(context.services.layoutText, u"layoutText")(f.font, text, f.width);
    f.glyphs = std::move(laidOut.glyphs);
    f.lineCount = laidOut.lineCount;
}

}  // namespace yeb
