// Dynamic objects, doors, zones and blocking rectangles.
#include "data/game/map_io.h"
#include "data/game/map_objects.h"

namespace yeb {

namespace {

// A constant named Until gates versions below its number, one named Version the versions from its
// number on. So an object of version 100389 still has the unused bytes and one of 100390 has none.
constexpr std::int32_t ObjectFillerUntil = 100390;  // older objects carry unused bytes
// One version changes several places of the layout: from here on z and scaleZ are floats beside
// their x and y, while older objects have an extra byte after the flips and two integers after the
// shadow.
constexpr std::int32_t ObjectHeightVersion = 100421;
constexpr std::int32_t ObjectScaleUntil = 100396;  // older objects are sized by their look's first frame
constexpr std::int32_t PlacementVersion = 100401;
constexpr std::int32_t AnchorVersion = 100445;
// Placement values are bits that combine: 1 | 2 = 3 is what objects from before the stored
// placement byte get.
constexpr std::uint8_t CornerPlacement = 1;
constexpr std::uint8_t LiftedPlacement = 2;

constexpr std::int32_t FloatDoorVersion = 100352;
constexpr std::int32_t DoorTypeIdentifierVersion = 100389;
constexpr std::int32_t DoorLockVersion = 100360;

constexpr std::int32_t ZoneBlockVersion = 100413;
constexpr std::int32_t ZoneLaterScriptsVersion = 100424;
constexpr std::int32_t ZoneNoRectVersion = 100412;

// The stored rectangle is four edges without a height, so readBlockingRect has to supply one.
constexpr float BlockingRectHeight = 32.0f;

// The edge order is part of the stored form, four 32-bit integers making 16 bytes. writeZone and
// writeBlockingRect both depend on it.
void appendRect(ByteBuffer& buffer, const Rect& rect) {
    for (std::int32_t edge : {rect.left, rect.top, rect.right, rect.bottom}) buffer.appendInt32(edge);
}

}  // namespace

// Fields are taken strictly in stored order, because each read moves the offset. A value that a
// version stores but the object no longer uses must still be read and dropped, or everything after
// it is misread.
void readDynamicObject(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
                       bool fromSave, const MapContext& context) {
    const auto& looks = context.data.dynamicObjectTypes;
    DynamicObject& o = listEntry(maps[map].dynamicObjects, index);
    // Starting from a fresh object leaves the defaults in the fields that an older version does
    // not store, such as scaleZ or anchor.
    o = DynamicObject{};
    o.name = buffer.readString();
    readReference(buffer, version, IdentifierReferencesVersion, o.look, o.lookId, looks, u"Look");
    if (version < ObjectFillerUntil) buffer.readInt32();
    readTint(buffer, o);
    o.flipX = buffer.readByte();
    o.flipY = buffer.readByte();
    if (version < ObjectHeightVersion) buffer.readByte();
    o.x = buffer.readFloat32();
    o.y = buffer.readFloat32();
    if (version >= ObjectHeightVersion) o.z = buffer.readFloat32();
    o.scaleX = buffer.readFloat32();
    o.scaleY = buffer.readFloat32();
    if (version >= ObjectHeightVersion) o.scaleZ = buffer.readFloat32();
    o.rotation = buffer.readFloat32();
    readShadow(buffer, o);
    // Older objects keep their height here as a whole number, so a stored 48 becomes z = 48.0. The
    // second integer is dropped.
    if (version < ObjectHeightVersion) {
        o.z = static_cast<float>(buffer.readInt32());
        buffer.readInt32();
    }
    if (version < ObjectFillerUntil) buffer.readInt32();
    // The slot list gives the order in which the scripts are stored; writeDynamicObject must use
    // the same one.
    readScripts(buffer, o.scripts, {0, 1, 2, 3, 4, 5, 6, 7}, fromSave);
    o.noDraw = buffer.readByte();
    o.noRect = buffer.readByte();
    o.placement = CornerPlacement | LiftedPlacement;
    if (version >= PlacementVersion) o.placement = buffer.readByte();
    // Versions 100401 to 100420 store the byte, but their objects count as lifted whatever it
    // says: a stored 1 becomes 3. From 100421 on the byte is taken as it stands.
    if (version >= PlacementVersion && version < ObjectHeightVersion) o.placement |= LiftedPlacement;
    if (version >= AnchorVersion) o.anchor = buffer.readInt32();

    // The scales read above only moved the offset for these versions and are replaced here. A
    // first frame of 64 by 32 gives 1/64 and 1/32; without a look, or with a look that has no
    // frames, both stay 1. This needs the look to be resolved already.
    if (version < ObjectScaleUntil) {
        o.scaleX = 1.0f;
        o.scaleY = 1.0f;
        if (o.look >= 0 && !looks[static_cast<std::size_t>(o.look)].frames.empty()) {
            const DynamicObjectFrame& frame = looks[static_cast<std::size_t>(o.look)].frames.front();
            // A frame side of zero or less leaves the scale at 1 and avoids a division by zero.
            if (frame.width > 0) o.scaleX = 1.0f / static_cast<float>(frame.width);
            if (frame.height > 0) o.scaleY = 1.0f / static_cast<float>(frame.height);
        }
    }
}

// The layout matches what readDynamicObject expects from version 100445 on: no dropped values, z
// and scaleZ among the floats, placement and anchor at the end. withState changes only the form of
// the scripts.
void writeDynamicObject(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
                        const MapContext& context) {
    DynamicObject& o = listEntry(maps[map].dynamicObjects, index);
    buffer.appendString(o.name);
    writeReference(buffer, o.look, o.lookId, context.data.dynamicObjectTypes);
    appendTint(buffer, o);
    buffer.appendByte(o.flipX);
    buffer.appendByte(o.flipY);
    for (float v : {o.x, o.y, o.z, o.scaleX, o.scaleY, o.scaleZ, o.rotation}) buffer.appendFloat32(v);
    appendShadow(buffer, o);
    writeScripts(buffer, o.scripts, {0, 1, 2, 3, 4, 5, 6, 7}, withState);
    buffer.appendByte(o.noDraw);
    buffer.appendByte(o.noRect);
    buffer.appendByte(o.placement);
    buffer.appendInt32(o.anchor);
}

void readDoor(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
              bool fromSave, const MapContext& context) {
    Door& d = listEntry(maps[map].doors, index);
    d = Door{};
    d.name = buffer.readString();
    readTint(buffer, d);
    d.flipX = buffer.readByte();
    d.flipY = buffer.readByte();
    d.openAmount = buffer.readFloat32();
    d.storedOpenAmount = d.openAmount;
    // A map file's door stands still; a saved one goes on moving toward its target.
    d.openFuture = fromSave ? buffer.readFloat32() : d.openAmount;
    d.openStyle = buffer.readByte();
    // Old doors store whole coordinates and no height, so z keeps its default.
    if (version < FloatDoorVersion) {
        d.x = static_cast<float>(buffer.readInt32());
        d.y = static_cast<float>(buffer.readInt32());
    } else {
        d.x = buffer.readFloat32();
        d.y = buffer.readFloat32();
        d.z = buffer.readFloat32();
    }
    readShadow(buffer, d);
    readReference(buffer, version, DoorTypeIdentifierVersion, d.doorType, d.doorTypeId, context.data.doorTypes,
                  u"Door type");
    d.tileX = buffer.readByte();
    d.tileY = buffer.readByte();
    // Slots 1 to 3 are stored after slots 4 to 9. writeDoor repeats this order, and changing it in
    // one place alone would put scripts into the wrong slots.
    readScripts(buffer, d.scripts, {0, 4, 5, 6, 7, 8, 9, 1, 2, 3}, fromSave);
    d.noDraw = buffer.readByte();
    d.noRect = buffer.readByte();
    if (version >= DoorLockVersion) {
        d.accessCode = buffer.readString();
        readResolvedReference(buffer, d.keyItem, d.keyItemId, context.data.itemTypes);
    }
    // The service gets the maps and the index, not the door, so it runs once all fields are in
    // place. Its result goes into a local and the door is looked up afresh, so nothing relies on d
    // after the call. With no service bound the rectangle keeps its default.
    if (context.services.computeDoorRect) {
        Rect rect;
        context.services.computeDoorRect(maps, map, index, d.openAmount, rect);
        maps[map].doors[static_cast<std::size_t>(index)].rect = rect;
    }
}

void writeDoor(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
               const MapContext& context) {
    Door& d = listEntry(maps[map].doors, index);
    buffer.appendString(d.name);
    appendTint(buffer, d);
    buffer.appendByte(d.flipX);
    buffer.appendByte(d.flipY);
    buffer.appendFloat32(d.openAmount);
    // readDoor expects this float only with fromSave. If the two flags disagree, every later field
    // is read four bytes off.
    if (withState) buffer.appendFloat32(d.openFuture);
    buffer.appendByte(d.openStyle);
    for (float v : {d.x, d.y, d.z}) buffer.appendFloat32(v);
    appendShadow(buffer, d);
    writeReference(buffer, d.doorType, d.doorTypeId, context.data.doorTypes);
    buffer.appendByte(d.tileX);
    buffer.appendByte(d.tileY);
    writeScripts(buffer, d.scripts, {0, 4, 5, 6, 7, 8, 9, 1, 2, 3}, withState);
    buffer.appendByte(d.noDraw);
    buffer.appendByte(d.noRect);
    buffer.appendString(d.accessCode);
    writeReference(buffer, d.keyItem, d.keyItemId, context.data.itemTypes);
}

// The version and the form decide separately what is present: at version 100410 a map file has
// neither block nor noRect, while a saved game has noRect alone.
void readZone(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t version, std::int32_t index,
              bool fromSave, const MapContext&) {
    Zone& z = listEntry(maps[map].zones, index);
    z = Zone{};
    z.name = buffer.readString();
    z.rect = readRect(buffer);
    if (version >= ZoneBlockVersion) z.block = buffer.readByte();
    readScripts(buffer, z.scripts, {0, 1, 2, 3, 6, 7, 10, 11}, fromSave);
    // These four slots follow the first eight as a second group, so older zones simply end their
    // scripts sooner. writeZone writes both groups through one list in the same order.
    if (version >= ZoneLaterScriptsVersion) readScripts(buffer, z.scripts, {4, 5, 8, 9}, fromSave);
    // Saved games carry the byte whatever their version.
    if (version >= ZoneNoRectVersion || fromSave) z.noRect = buffer.readByte();
}

void writeZone(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool withState,
               const MapContext&) {
    Zone& z = listEntry(maps[map].zones, index);
    buffer.appendString(z.name);
    appendRect(buffer, z.rect);
    buffer.appendByte(z.block);
    writeScripts(buffer, z.scripts, {0, 1, 2, 3, 6, 7, 10, 11, 4, 5, 8, 9}, withState);
    buffer.appendByte(z.noRect);
}

// The height comes from the index, not from the buffer: entry 3 is still a border wall, entry 4 is
// the first stored rectangle and gets 32. A wrong offset in the caller would therefore change
// heights without any error.
void readBlockingRect(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t, std::int32_t index, bool,
                      const MapContext&) {
    BlockingRect& b = listEntry(maps[map].blockingRects, index);
    b.rect = readRect(buffer);
    b.height = index < BorderWallCount ? BorderWallHeight : BlockingRectHeight;
}

void writeBlockingRect(Maps& maps, std::int32_t map, ByteBuffer& buffer, std::int32_t index, bool,
                       const MapContext&) {
    appendRect(buffer, listEntry(maps[map].blockingRects, index).rect);
}

}  // namespace yeb
