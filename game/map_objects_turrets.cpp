// Turrets, spawns and fields.
#include <array>

#include "base/bounded_text.h"
#include "game/map_io.h"
#include "game/map_objects.h"

namespace yeb {

// The names of references pass as views whose length is known when compiled: a view made from a bare literal
// counts its characters at run time, on every entry read.
using namespace std::string_view_literals;

namespace {

// The numbers below are thresholds for sync.stores(), which holds for a form of that version or
// newer. A plain test marks the first version with a field, and a negated one picks out whatever
// is older. Since entries are read field after field, a wrong threshold shifts everything behind
// it.
constexpr std::int32_t TurretRangeVersion = 100342;  // up to this version the range is always 500
constexpr std::int32_t OldTurretRange = 500;
constexpr std::int32_t TurretCanMoveVersion = 100407;

constexpr std::int32_t CellCornerSpawnUntil = 100401;  // older spawns stand at a cell centre
constexpr float SpawnCornerOffset = 16.0f;
constexpr std::int32_t SpawnCountsVersion = 100441;

constexpr std::int32_t FieldLaterVersion = 100434;
constexpr std::int32_t GaugeStyleVersion = 100435;
constexpr std::int32_t GaugeArcVersion = 100440;
constexpr std::int32_t FieldAlignVersion = 100436;
constexpr std::int32_t FieldAnchorVersion = 100445;

// The entries do not rise in order: 1, 2 and 3 stand after 9. This is the order handed to
// syncScripts, so keep it when editing the table.
constexpr std::array<StoredScript, 10> TurretScripts{{{0}, {4}, {5}, {6}, {7}, {8}, {9}, {1}, {2}, {3}}};
constexpr std::array<StoredScript, 4> SpawnScripts{{{0}, {1}, {2}, {3}}};
// The second script carries the same threshold as the maximum and the two looks in syncField.
constexpr std::array<StoredScript, 2> FieldScripts{{{0}, {1, FieldLaterVersion}}};

// One walk serves reading, writing and describing: Sync is the reader, writer or describer, and T
// is Turret or const Turret. The order of the calls is the order of the stored fields, so moving
// one, or adding one without a version test, breaks entries already stored.
template <class Sync, class T>
void syncTurret(Sync& sync, T& t, const MapContext& context) {
    sync.field("name", t.name);
    syncTint(sync, t);
    syncScripts(sync, t.scripts, TurretScripts);
    sync.field("direction", t.direction, Heading);
    sync.field("turFlagA", t.turFlagA);
    sync.field("turFlagB", t.turFlagB);
    sync.field("turValueB", t.turValueB, AnyValue);
    sync.field("turValueC", t.turValueC, AnyValue);
    sync.field("x", t.x, Quantity::Coordinate);
    sync.field("y", t.y, Quantity::Coordinate);
    sync.field("z", t.z, Quantity::Coordinate);
    syncShadow(sync, t);
    // readTurret later indexes turretTypes with the result and tests only for a negative value, so
    // this call has to leave either a valid index or a negative one.
    syncReference(sync, "turretType", IdentifierReferencesVersion, t.turretType, t.turretTypeId,
                  context.data.turretTypes, u"Turret type"sv, context);
    sync.field("rotationSpeed", t.rotationSpeed, Quantity::Speed);
    syncReference(sync, "weapon", IdentifierReferencesVersion, t.weapon, t.weaponId, context.data.itemTypes,
                  u"Weapon"sv, context);
    sync.field("angleMin", t.angleMin, Quantity::Angle);
    sync.field("angleMax", t.angleMax, Quantity::Angle);
    sync.field("trackTolerance", t.trackTolerance, Quantity::Angle);
    sync.field("sweepState", t.sweepState);
    sync.field("noDraw", t.noDraw);
    sync.field("noRect", t.noRect);
    sync.field("automatic", t.automatic);
    sync.field("playerUsable", t.playerUsable);
    sync.field("team", t.team, AnyValue);
    // The version that brought the range stored it without meaning.
    if (sync.stores(TurretRangeVersion + 1)) {
        sync.field("range", t.range, Quantity::Size);
    } else if (sync.stores(TurretRangeVersion)) {
        // Only version 100342 comes here: 100343 and newer read the range above, and older forms
        // have no bytes for it. Skipping the four bytes keeps the following fields in place, and
        // the reader keeps the 500 that readTurret set beforehand.
        sync.unused(4);
    }
    // A map form ends here. The fields below belong to saved games, and readTurret fills them in
    // itself when they were not stored.
    if (!sync.saved()) return;
    sync.field("mannedBy", t.mannedBy, AnyValue);
    sync.field("turretTarget", t.turretTarget, AnyValue);
    if (sync.stores(TurretCanMoveVersion)) sync.field("canMove", t.canMove);
}

template <class Sync, class S>
void syncSpawn(Sync& sync, S& s) {
    sync.field("name", s.name);
    sync.field("x", s.x, Quantity::Coordinate);
    sync.field("y", s.y, Quantity::Coordinate);
    sync.field("z", s.z, Quantity::Coordinate);
    syncScripts(sync, s.scripts, SpawnScripts);
    sync.field("paused", s.paused);
    sync.field("delay", s.delay, Quantity::Time);
    sync.field("interval", s.interval, Quantity::Time);
    sync.field("count", s.count, Quantity::Count);
    sync.field("simultaneous", s.simultaneous, Quantity::Count);
    sync.field("activationRadius", s.activationRadius, Quantity::Size);
    if (!sync.saved()) return;
    sync.field("linkedCharacter", s.linkedCharacter, AnyValue);
    sync.field("time", s.time, Quantity::Time);
    // For saves without these two counts readSpawn calls deriveSpawnCounts, which fills in born
    // but leaves died alone.
    if (sync.stores(SpawnCountsVersion)) {
        sync.field("born", s.born, Quantity::Count);
        sync.field("died", s.died, Quantity::Count);
    }
}

// Older saves kept no count of the characters born: derive it from the time that has run. Without an
// interval nothing can be derived, and none are counted.
void deriveSpawnCounts(const ByteBuffer& buffer, Spawn& s) {
    // This also keeps the division below from dividing by zero.
    if (s.interval == 0) return;
    // The first character is due as soon as the delay has passed, hence the added one. With a
    // delay of 1000, an interval of 500 and a time of 2200, 1200 / 500 gives 2, so 3 are due: at
    // 1000, 1500 and 2000. The subtraction is done in 64 bits so that it cannot overflow.
    const std::int64_t due = (static_cast<std::int64_t>(s.time) - s.delay) / s.interval + 1;
    // A count of 0 means no limit. With 3 due, a count of 2 gives 2 born and a count of 0 gives 3.
    // The test only lets born rise.
    if (s.born < due && (s.count == 0 || s.born < s.count)) {
        // checkedSum adds nothing here: it takes the place of a bare cast from the 64-bit number.
        s.born = s.count != 0 && s.count < due ? s.count : checkedSum(buffer, due, 0);
    }
}

template <class Sync, class F>
void syncField(Sync& sync, F& f, const MapContext& context) {
    sync.field("name", f.name);
    sync.field("face", f.face);
    sync.field("color1", f.color1, AnyValue);
    sync.field("color2", f.color2, AnyValue);
    sync.field("x", f.x, Quantity::Coordinate);
    sync.field("y", f.y, Quantity::Coordinate);
    sync.field("z", f.z, Quantity::Coordinate);
    sync.field("width", f.width, Quantity::Size);
    sync.field("height", f.height, Quantity::Size);
    sync.field("fieldValue", f.fieldValue, AnyValue);
    sync.field("shadow", f.shadow);
    sync.field("shadowColor", f.shadowColor, AnyValue);
    sync.field("noDraw", f.noDraw);
    syncScripts(sync, f.scripts, FieldScripts);
    sync.field("value", f.value);
    if (sync.stores(FieldLaterVersion)) sync.field("maximum", f.maximum);
    sync.field("kind", f.kind);
    const GameData& data = context.data;
    syncIdentifierReference(sync, "font", f.font, f.fontId, data.fonts);
    if (sync.stores(FieldLaterVersion)) {
        syncIdentifierReference(sync, "fullLook", f.fullLook, f.fullLookId, data.dynamicObjectTypes);
        syncIdentifierReference(sync, "emptyLook", f.emptyLook, f.emptyLookId, data.dynamicObjectTypes);
        sync.field("fillMode", f.fillMode);
    }
    if (sync.stores(GaugeStyleVersion)) sync.field("gaugeStyle", f.gaugeStyle);
    if (sync.stores(GaugeArcVersion)) {
        // A reader that skips this block keeps the full turn readField put in gaugeEnd.
        sync.field("gaugeStart", f.gaugeStart, Quantity::Angle);
        sync.field("gaugeEnd", f.gaugeEnd, Quantity::Angle);
    }
    sync.field("alignX", f.alignX);
    if (sync.stores(FieldAlignVersion)) {
        sync.field("alignY", f.alignY);
        sync.field("direction", f.direction);
    }
    if (sync.stores(FieldAnchorVersion)) sync.field("anchor", f.anchor, AnyValue);
}

}  // namespace

void readTurret(ByteBuffer& buffer, StoredForm form, Turret& t, const MapContext& context) {
    // Starting from a fresh turret matters because the walk skips what the form does not store;
    // those fields would otherwise keep values from an earlier read.
    t = Turret{};
    // Set before the walk, which overwrites it when the form holds a range.
    t.range = OldTurretRange;
    FieldReader sync(buffer, form);
    syncTurret(sync, t, context);
    if (!form.saved) {
        // -1 stands for nobody, as 0 would name the first record.
        t.mannedBy = -1;
        t.turretTarget = -1;
    }
    // Neither a map form nor a save older than 100407 stores canMove, so both get 1. Otherwise the
    // stored value stands, even 0.
    if (!form.saved || !sync.stores(TurretCanMoveVersion)) t.canMove = 1;
    // The rectangle is not stored: it is the type's own, moved to the turret's position, so it has
    // to wait until the walk has read both.
    if (t.turretType >= 0) {
        t.rect = movedRect(buffer, context.data.turretTypes[static_cast<std::size_t>(t.turretType)].rect, t.x, t.y);
    }
    // A range that passes through zero is stored with its end below its start: 5 to 1 becomes 5 to
    // 1 + FullTurn, so later code can compare the two directly.
    if (t.angleMin > t.angleMax && !turnsWithoutLimits(t)) t.angleMax += FullTurn;
}

void writeTurret(ByteBuffer& buffer, const Turret& t, StoredForm form, const MapContext& context) {
    FieldWriter sync(buffer, form);
    syncTurret(sync, t, context);
}

void describeTurret(FieldDescriber& sync, const Turret& t, const MapContext& context) {
    syncTurret(sync, t, context);
}

void readSpawn(ByteBuffer& buffer, StoredForm form, Spawn& s, const MapContext&) {
    s = Spawn{};
    FieldReader sync(buffer, form);
    syncSpawn(sync, s);
    if (!sync.stores(CellCornerSpawnUntil)) {
        // The position is rounded before the shift from centre to corner: 48.3 becomes 48, then
        // 32.
        s.x = static_cast<float>(roundToInt32(buffer, s.x)) - SpawnCornerOffset;
        s.y = static_cast<float>(roundToInt32(buffer, s.y)) - SpawnCornerOffset;
    }
    // This has to follow the walk, since it works from the time, delay, interval and count read
    // there. Map forms store no time, so they are left out.
    if (form.saved && !sync.stores(SpawnCountsVersion)) deriveSpawnCounts(buffer, s);
}

void writeSpawn(ByteBuffer& buffer, const Spawn& s, StoredForm form, const MapContext&) {
    FieldWriter sync(buffer, form);
    syncSpawn(sync, s);
}

void describeSpawn(FieldDescriber& sync, const Spawn& s, const MapContext&) {
    syncSpawn(sync, s);
}

void readField(ByteBuffer& buffer, StoredForm form, Field& f, const MapContext& context) {
    f = Field{};
    f.gaugeEnd = FullTurn;
    FieldReader sync(buffer, form);
    syncField(sync, f, context);
    // The glyphs are not stored, so they are laid out anew on each read, once kind, font, value
    // and width are known.
    wrapFieldText(f, context);
}

void writeField(ByteBuffer& buffer, const Field& f, StoredForm form, const MapContext& context) {
    FieldWriter sync(buffer, form);
    syncField(sync, f, context);
}

void describeField(FieldDescriber& sync, const Field& f, const MapContext& context) {
    syncField(sync, f, context);
}

void wrapFieldText(Field& f, const MapContext& context) {
    if (f.kind != TextField) return;
    // Cleared before the early returns below, so a text field whose value no longer gives a text
    // does not go on showing the old one.
    f.glyphs.clear();
    // A negative font means none, and layoutText is not asked for it.
    if (f.value.isArray() || f.font < 0) return;
    std::u16string text;
    try {
        // Kept to the bound of a shown text: a line drawn to the right or centred is walked whole each frame.
        text = boundedText(f.value.toText());
    } catch (const Error&) {
        return;  // a value with no text (Null, say) shows none
    }
    if (text.empty()) return;
    LaidOutText laidOut = context.services.layoutText(f.font, text, f.width);
    f.glyphs = std::move(laidOut.glyphs);
    f.lineCount = laidOut.lineCount;
}

}  // namespace yeb
