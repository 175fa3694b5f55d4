/*
 * Builds door, vehicle, scenery and turret types, each from the bytes of one file. The overload
 * taking a byte vector wraps it in a buffer that carries the entry's name and passes it on with no
 * held numbers; the other overload opens the data file and does the reading. The identifier,
 * pictures and name come first, then the door bytes or the numbers of the type. Raw reads through
 * the buffer and named reads through the field reader move along the same bytes, so the two may
 * alternate but no read may change its place.
 */
#include "game/object_type_files.h"

#include <cstddef>
#include <tuple>
#include <utility>

#include "game/data_file.h"

namespace yeb {

namespace {

// A stored rectangle may have its edges the wrong way round; the solid part is the same either way.
Rect readNormalisedRect(FieldReader& in) {
    // Each axis is put in order on its own, so callers can rely on left <= right and top <=
    // bottom. A stored left of 40 and right of 10 come back as 10 and 40; equal edges stay as they
    // are.
    Rect rect;
    in.field("rect", rect, Quantity::Coordinate);
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    return rect;
}

// The picture's size in pixels and the share of its texture it fills.
template <class Type>
void readPictureSize(FieldReader& in, Type& type) {
    // Type needs these four members. Vehicles, scenery and turrets store them alike; a door file
    // has no such part.
    in.field("width", type.width, Quantity::Size);
    in.field("height", type.height, Quantity::Size);
    in.field("textureU", type.textureU, Quantity::Amount);
    in.field("textureV", type.textureV, Quantity::Amount);
}

}  // namespace

DoorType readDoorTypeFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readDoorTypeFile(buffer, nullptr);
}

DoorType readDoorTypeFile(ByteBuffer& file, HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    DoorType door;
    door.id = buffer.readIdentifier();
    readBlobInto(buffer, door.shadowImage);
    readBlobInto(buffer, door.bodyImage);
    readBlobInto(buffer, door.overlayImage);
    buffer.readString(door.name);
    // Stored frame by frame, kept direction by direction. The bytes are checked at once; a file that ends
    // among them is read byte by byte, so that its error names the byte it lacks.
    constexpr std::size_t DoorByteCount = 8 * 4 * 3;
    // The loops below write up to element 3 * 24 + 7 * 3 + 2 = 95, so the array and the stored run
    // must both be 96 bytes.
    static_assert(std::tuple_size_v<decltype(door.doorBytes)> == DoorByteCount);
    const bool whole = buffer.remaining() >= DoorByteCount;
    // Stays null when the run is cut short; the loop tests whole before it touches the pointer.
    const std::uint8_t* stored = whole ? buffer.readRun(DoorByteCount).data() : nullptr;
    for (int frame = 0; frame < 8; ++frame) {
        for (int direction = 0; direction < 4; ++direction) {
            for (int b = 0; b < 3; ++b) {
                // The file gives 12 bytes to a frame, so frame 1, direction 2, byte 0 is stored at
                // 18 and lands at 2 * 24 + 1 * 3 = 51. Frame must stay the outer loop, because the
                // source is only ever stepped forward.
                door.doorBytes[static_cast<std::size_t>(direction * 24 + frame * 3 + b)] =
                    whole ? *stored++ : buffer.readByte();
            }
        }
    }
    return door;
}

VehicleType readVehicleTypeFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readVehicleTypeFile(buffer, nullptr);
}

VehicleType readVehicleTypeFile(ByteBuffer& file, HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    VehicleType vehicle;
    vehicle.id = buffer.readIdentifier();
    readBlobInto(buffer, vehicle.shadowImage);
    readBlobInto(buffer, vehicle.bodyImage);
    readBlobInto(buffer, vehicle.overlayImage);
    readBlobInto(buffer, vehicle.extensionImage);
    buffer.readString(vehicle.name);
    FieldReader& in = data.in;
    readPictureSize(in, vehicle);
    // The file's order, not that of the members in VehicleType, decides here: acceleration comes
    // before both limits.
    in.field("acceleration", vehicle.acceleration, Quantity::Speed);
    in.field("reverseLimit", vehicle.reverseLimit, Quantity::Speed);
    in.field("forwardLimit", vehicle.forwardLimit, Quantity::Speed);
    in.field("turnRate", vehicle.turnRate, Quantity::Angle);
    in.field("exitSides", vehicle.exitSides, AnyValue);
    in.field("movementFlags", vehicle.movementFlags, AnyValue);
    in.field("extensionKind", vehicle.extensionKind, AnyValue);
    in.field("extensionPivotX", vehicle.extensionPivotX, Quantity::Coordinate);
    in.field("extensionPivotY", vehicle.extensionPivotY, Quantity::Coordinate);
    // The points are read through the field reader, not through the buffer handed to the lambda,
    // and x must be taken before y.
    vehicle.outline = buffer.readArray<PolyPoint>(8, [&in](ByteBuffer&) {
        PolyPoint point;
        in.field("outline.x", point.x, Quantity::Coordinate);
        in.field("outline.y", point.y, Quantity::Coordinate);
        return point;
    });
    return vehicle;
}

SceneryType readSceneryTypeFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readSceneryTypeFile(buffer, nullptr);
}

SceneryType readSceneryTypeFile(ByteBuffer& file, HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    SceneryType scenery;
    scenery.id = buffer.readIdentifier();
    readBlobInto(buffer, scenery.image);
    buffer.readString(scenery.name);
    readPictureSize(data.in, scenery);
    scenery.rect = readNormalisedRect(data.in);
    return scenery;
}

TurretType readTurretTypeFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readTurretTypeFile(buffer, nullptr);
}

TurretType readTurretTypeFile(ByteBuffer& file, HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    TurretType turret;
    turret.id = buffer.readIdentifier();
    readBlobInto(buffer, turret.topImage);
    readBlobInto(buffer, turret.baseImage);
    buffer.readString(turret.name);
    FieldReader& in = data.in;
    readPictureSize(in, turret);
    in.field("pivotX", turret.pivotX, Quantity::Coordinate);
    in.field("pivotZ", turret.pivotZ, Quantity::Coordinate);
    in.field("muzzleOffset", turret.muzzleOffset, Quantity::Coordinate);
    // The top's size has to be read although resource initialisation replaces it, because the
    // rectangle follows it in the file.
    in.field("topWidth", turret.topWidth, Quantity::Size);
    in.field("topHeight", turret.topHeight, Quantity::Size);
    turret.rect = readNormalisedRect(in);
    return turret;
}

}  // namespace yeb
