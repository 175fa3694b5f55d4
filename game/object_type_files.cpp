#include "game/object_type_files.h"

#include <cstddef>
#include <tuple>
#include <utility>

#include "game/data_file.h"

namespace yeb {

namespace {

// A stored rectangle may have its edges the wrong way round; the solid part is the same either way.
Rect readNormalisedRect(ByteBuffer& buffer) {
    Rect rect = readRect(buffer);
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    return rect;
}

// The picture's size in pixels and the share of its texture it fills.
template <class Type>
void readPictureSize(ByteBuffer& buffer, Type& type) {
    type.width = buffer.readInt32();
    type.height = buffer.readInt32();
    type.textureU = buffer.readFloat32();
    type.textureV = buffer.readFloat32();
}

}  // namespace

DoorType readDoorTypeFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readDoorTypeFile(buffer);
}

DoorType readDoorTypeFile(ByteBuffer& file) {
    DataFile data = openDataFile(file);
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
    static_assert(std::tuple_size_v<decltype(door.doorBytes)> == DoorByteCount);
    const bool whole = buffer.remaining() >= DoorByteCount;
    const std::uint8_t* stored = whole ? buffer.readRun(DoorByteCount).data() : nullptr;
    for (int frame = 0; frame < 8; ++frame) {
        for (int direction = 0; direction < 4; ++direction) {
            for (int b = 0; b < 3; ++b) {
                door.doorBytes[static_cast<std::size_t>(direction * 24 + frame * 3 + b)] =
                    whole ? *stored++ : buffer.readByte();
            }
        }
    }
    return door;
}

VehicleType readVehicleTypeFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readVehicleTypeFile(buffer);
}

VehicleType readVehicleTypeFile(ByteBuffer& file) {
    DataFile data = openDataFile(file);
    ByteBuffer& buffer = data.buffer;
    VehicleType vehicle;
    vehicle.id = buffer.readIdentifier();
    readBlobInto(buffer, vehicle.shadowImage);
    readBlobInto(buffer, vehicle.bodyImage);
    readBlobInto(buffer, vehicle.overlayImage);
    readBlobInto(buffer, vehicle.extensionImage);
    buffer.readString(vehicle.name);
    readPictureSize(buffer, vehicle);
    vehicle.acceleration = buffer.readFloat32();
    vehicle.reverseLimit = buffer.readFloat32();
    vehicle.forwardLimit = buffer.readFloat32();
    vehicle.turnRate = buffer.readFloat32();
    vehicle.exitSides = buffer.readInt32();
    vehicle.movementFlags = buffer.readInt32();
    vehicle.extensionKind = buffer.readInt32();
    vehicle.extensionPivotX = buffer.readInt32();
    vehicle.extensionPivotY = buffer.readInt32();
    vehicle.outline = buffer.readArray<PolyPoint>(8, [](ByteBuffer& b) {
        PolyPoint point;
        point.x = b.readInt32();
        point.y = b.readInt32();
        return point;
    });
    return vehicle;
}

SceneryType readSceneryTypeFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readSceneryTypeFile(buffer);
}

SceneryType readSceneryTypeFile(ByteBuffer& file) {
    DataFile data = openDataFile(file);
    ByteBuffer& buffer = data.buffer;
    SceneryType scenery;
    scenery.id = buffer.readIdentifier();
    readBlobInto(buffer, scenery.image);
    buffer.readString(scenery.name);
    readPictureSize(buffer, scenery);
    scenery.rect = readNormalisedRect(buffer);
    return scenery;
}

TurretType readTurretTypeFile(std::vector<std::uint8_t> file, std::u16string name) {
    ByteBuffer buffer(std::move(file), std::move(name));
    return readTurretTypeFile(buffer);
}

TurretType readTurretTypeFile(ByteBuffer& file) {
    DataFile data = openDataFile(file);
    ByteBuffer& buffer = data.buffer;
    TurretType turret;
    turret.id = buffer.readIdentifier();
    readBlobInto(buffer, turret.topImage);
    readBlobInto(buffer, turret.baseImage);
    buffer.readString(turret.name);
    readPictureSize(buffer, turret);
    turret.pivotX = buffer.readInt32();
    turret.pivotZ = buffer.readInt32();
    turret.muzzleOffset = buffer.readInt32();
    turret.topWidth = buffer.readInt32();
    turret.topHeight = buffer.readInt32();
    turret.rect = readNormalisedRect(buffer);
    return turret;
}

}  // namespace yeb
