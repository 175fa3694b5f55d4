// Dynamic objects, doors, zones and blocking rectangles.
#include <array>

#include "game/map_io.h"
#include "game/map_objects.h"

namespace yeb {

// The names of references pass as views whose length is known when compiled: a view made from a bare literal
// counts its characters at run time, on every entry read.
using namespace std::string_view_literals;

namespace {

// Versions named Until are the first ones without the older feature, as the checks below are
// negated: an object of version 100389 still carries the filler, one of 100390 does not.
constexpr std::int32_t ObjectFillerUntil = 100390;  // older objects carry unused bytes
constexpr std::int32_t ObjectHeightVersion = 100421;
constexpr std::int32_t ObjectScaleUntil = 100396;  // older objects are sized by their look's first frame
constexpr std::int32_t PlacementVersion = 100401;
constexpr std::int32_t AnchorVersion = 100445;
// Placement is a set of bits, so both together are stored as 3.
constexpr std::uint8_t CornerPlacement = 1;
constexpr std::uint8_t LiftedPlacement = 2;

constexpr std::int32_t FloatDoorVersion = 100352;
constexpr std::int32_t DoorTypeIdentifierVersion = 100389;
constexpr std::int32_t DoorLockVersion = 100360;

constexpr std::int32_t ZoneBlockVersion = 100413;
constexpr std::int32_t ZoneLaterScriptsVersion = 100424;
constexpr std::int32_t ZoneNoRectVersion = 100412;

constexpr float BlockingRectHeight = 32.0f;

// The stored order of each owner's event scripts.
constexpr std::array<StoredScript, 8> DynamicObjectScripts{{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}};
// The position in the table is the place in the file and the number is the slot in memory: the
// second stored script fills slot 4, and slots 1 to 3 come last. Sorting the table would put
// scripts into the wrong slots.
constexpr std::array<StoredScript, 10> DoorScripts{{{0}, {4}, {5}, {6}, {7}, {8}, {9}, {1}, {2}, {3}}};
// Before version 100424 a zone stores eight scripts. The four later ones follow those eight rather
// than sitting in slot order, so the older layout is an unchanged beginning of the newer one.
constexpr std::array<StoredScript, 12> ZoneScripts{{{0},
                                                    {1},
                                                    {2},
                                                    {3},
                                                    {6},
                                                    {7},
                                                    {10},
                                                    {11},
                                                    {4, ZoneLaterScriptsVersion},
                                                    {5, ZoneLaterScriptsVersion},
                                                    {8, ZoneLaterScriptsVersion},
                                                    {9, ZoneLaterScriptsVersion}}};

// One description serves the reader, the writer and the describer; the type of sync picks the
// overloads, and Object is const for the last two. The order of the calls is the order of the
// bytes, so a field added for a new version needs a check at its exact place.
template <class Sync, class Object>
void syncDynamicObject(Sync& sync, Object& o, const MapContext& context) {
    sync.field("name", o.name);
    syncReference(sync, "look", IdentifierReferencesVersion, o.look, o.lookId, context.data.dynamicObjectTypes,
                  u"Look"sv, context);
    if (!sync.stores(ObjectFillerUntil)) sync.unused(4);
    syncTint(sync, o);
    sync.field("flipX", o.flipX);
    sync.field("flipY", o.flipY);
    if (!sync.stores(ObjectHeightVersion)) sync.unused(1);
    sync.field("x", o.x, Quantity::Coordinate);
    sync.field("y", o.y, Quantity::Coordinate);
    // From version 100421 the height follows y. Older forms keep it as an integer after the shadow
    // group, so one of the two places applies to a given version.
    if (sync.stores(ObjectHeightVersion)) sync.field("z", o.z, Quantity::Coordinate);
    sync.field("scaleX", o.scaleX, Quantity::Size);
    sync.field("scaleY", o.scaleY, Quantity::Size);
    if (sync.stores(ObjectHeightVersion)) sync.field("scaleZ", o.scaleZ, Quantity::Size);
    sync.field("rotation", o.rotation, Heading);
    syncShadow(sync, o);
    if (!sync.stores(ObjectHeightVersion)) {
        sync.integerField("z", o.z, Quantity::Coordinate);
        sync.unused(4);
    }
    if (!sync.stores(ObjectFillerUntil)) sync.unused(4);
    syncScripts(sync, o.scripts, DynamicObjectScripts);
    sync.field("noDraw", o.noDraw);
    sync.field("noRect", o.noRect);
    if (sync.stores(PlacementVersion)) sync.field("placement", o.placement);
    if (sync.stores(AnchorVersion)) sync.field("anchor", o.anchor, AnyValue);
}

template <class Sync, class D>
void syncDoor(Sync& sync, D& d, const MapContext& context) {
    sync.field("name", d.name);
    syncTint(sync, d);
    sync.field("flipX", d.flipX);
    sync.field("flipY", d.flipY);
    sync.field("openAmount", d.openAmount, Quantity::Amount);
    // Map files lack this value, and readNewDoor fills it in from openAmount.
    if (sync.saved()) sync.field("openFuture", d.openFuture, Quantity::Amount);
    sync.field("openStyle", d.openStyle);
    if (sync.stores(FloatDoorVersion)) {
        sync.field("x", d.x, Quantity::Coordinate);
        sync.field("y", d.y, Quantity::Coordinate);
        sync.field("z", d.z, Quantity::Coordinate);
    } else {
        // This older form has no z, so a door being read keeps the height it started with.
        sync.integerField("x", d.x, Quantity::Coordinate);
        sync.integerField("y", d.y, Quantity::Coordinate);
    }
    syncShadow(sync, d);
    // Doors changed to identifiers later than objects did: a door of version 100360 still holds
    // its type as a plain index, while an object of that version holds its look as an identifier.
    syncReference(sync, "doorType", DoorTypeIdentifierVersion, d.doorType, d.doorTypeId, context.data.doorTypes,
                  u"Door type"sv, context);
    sync.field("tileX", d.tileX);
    sync.field("tileY", d.tileY);
    syncScripts(sync, d.scripts, DoorScripts);
    sync.field("noDraw", d.noDraw);
    sync.field("noRect", d.noRect);
    if (sync.stores(DoorLockVersion)) {
        sync.field("accessCode", d.accessCode);
        // The enclosing check uses the same version, so the key item is stored as an identifier
        // wherever it is stored at all.
        syncReference(sync, "keyItem", DoorLockVersion, d.keyItem, d.keyItemId, context.data.itemTypes, u"Key item"sv,
                      context);
    }
}

// Takes no context, since a zone holds no references to resolve.
template <class Sync, class Z>
void syncZone(Sync& sync, Z& z) {
    sync.field("name", z.name);
    sync.field("rect", z.rect, Quantity::Coordinate);
    if (sync.stores(ZoneBlockVersion)) sync.field("block", z.block);
    syncScripts(sync, z.scripts, ZoneScripts);
    // Saved games carry the byte whatever their version.
    if (sync.stores(ZoneNoRectVersion) || sync.saved()) sync.field("noRect", z.noRect);
}

template <class Sync, class B>
void syncBlockingRect(Sync& sync, B& b) {
    sync.field("rect", b.rect, Quantity::Coordinate);
}

}  // namespace

void readDynamicObject(ByteBuffer& buffer, StoredForm form, DynamicObject& o, const MapContext& context) {
    // Fields that the stored version lacks, such as z's scale or the anchor, are not assigned
    // below and must not keep values from an earlier use of the entry.
    o = DynamicObject{};
    FieldReader sync(buffer, form);
    syncDynamicObject(sync, o, context);
    // Versions before 100401 store no placement, so both bits are set here, after the description
    // has run.
    if (!sync.stores(PlacementVersion)) o.placement = CornerPlacement | LiftedPlacement;
    // Versions 100401 to 100420 store a placement but still need the lifted bit: a stored 1
    // becomes 3. From 100421 on the stored value stands.
    if (sync.stores(PlacementVersion) && !sync.stores(ObjectHeightVersion)) o.placement |= LiftedPlacement;
    if (!sync.stores(ObjectScaleUntil)) {
        // Older objects are sized by their look's first frame.
        const auto& looks = context.data.dynamicObjectTypes;
        // The stored scales had to be read to move the offset past them, but are replaced here.
        // Without a look or a frame the scale stays 1.
        o.scaleX = 1.0f;
        o.scaleY = 1.0f;
        if (o.look >= 0 && !looks[static_cast<std::size_t>(o.look)].frames.empty()) {
            const DynamicObjectFrame& frame = looks[static_cast<std::size_t>(o.look)].frames.front();
            // A frame 64 wide gives 1/64, or 0.015625. A width of zero or less keeps 1, which also
            // avoids dividing by zero.
            if (frame.width > 0) o.scaleX = 1.0f / static_cast<float>(frame.width);
            if (frame.height > 0) o.scaleY = 1.0f / static_cast<float>(frame.height);
        }
    }
}

// Writes the fields as they stand in memory, so a placement or scale worked out while reading an
// older file is stored as an ordinary value.
void writeDynamicObject(ByteBuffer& buffer, const DynamicObject& o, StoredForm form, const MapContext& context) {
    FieldWriter sync(buffer, form);
    syncDynamicObject(sync, o, context);
}

void describeDynamicObject(FieldDescriber& sync, const DynamicObject& o, const MapContext& context) {
    syncDynamicObject(sync, o, context);
}

void readDoor(ByteBuffer& buffer, StoredForm form, Door& d, const MapContext& context) {
    d = Door{};
    readNewDoor(buffer, form, d, context);
}

// The caller must pass a fresh door: z, the access code and the key item are left untouched when
// the version does not store them.
void readNewDoor(ByteBuffer& buffer, StoredForm form, Door& d, const MapContext& context) {
    FieldReader sync(buffer, form);
    syncDoor(sync, d, context);
    // A map file's door stands still; a saved one goes on moving toward its target.
    if (!form.saved) d.openFuture = d.openAmount;
    // The rectangle is not stored but derived, so this must follow the reading of the door's
    // fields. It uses the current opening, not the target, so a saved door caught in motion gets
    // the rectangle for where it is now.
    d.rect = context.services.computeDoorRect(d, contextMap(context), d.openAmount);
}

void writeDoor(ByteBuffer& buffer, const Door& d, StoredForm form, const MapContext& context) {
    FieldWriter sync(buffer, form);
    syncDoor(sync, d, context);
}

void describeDoor(FieldDescriber& sync, const Door& d, const MapContext& context) {
    syncDoor(sync, d, context);
}

void readZone(ByteBuffer& buffer, StoredForm form, Zone& z, const MapContext&) {
    // Clearing first leaves the block value, the later scripts and noRect at their defaults when
    // the form lacks them.
    z = Zone{};
    FieldReader sync(buffer, form);
    syncZone(sync, z);
}

void writeZone(ByteBuffer& buffer, const Zone& z, StoredForm form, const MapContext&) {
    FieldWriter sync(buffer, form);
    syncZone(sync, z);
}

void describeZone(FieldDescriber& sync, const Zone& z, const MapContext&) {
    syncZone(sync, z);
}

// The form is ignored because the rectangle has the same layout in every version, hence the empty
// form given to the reader.
void readBlockingRect(ByteBuffer& buffer, StoredForm, BlockingRect& b, std::int32_t index, const MapContext&) {
    FieldReader sync(buffer, {});
    syncBlockingRect(sync, b);
    // The height comes from the entry's position: index 3 is still a border wall, index 4 is the
    // first to get 32. A wrong index would therefore change what the rectangle stops.
    b.height = index < BorderWallCount ? BorderWallHeight : BlockingRectHeight;
}

// The height is not written, as reading sets it again from the index; the order of the list must
// therefore be kept.
void writeBlockingRect(ByteBuffer& buffer, const BlockingRect& b, StoredForm, const MapContext&) {
    FieldWriter sync(buffer, {});
    syncBlockingRect(sync, b);
}

void describeBlockingRect(FieldDescriber& sync, const BlockingRect& b, const MapContext&) {
    syncBlockingRect(sync, b);
}

}  // namespace yeb
