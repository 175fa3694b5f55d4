#pragma once
// Door, vehicle, scenery and turret types: the pictures and fixed geometry that the objects placed on maps
// refer to by identifier. None of the four formats changes with the file version.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/record_id.h"
#include "game/type_common.h"

namespace yeb {

struct DoorType {
    TextureRef shadowTexture;
    TextureRef bodyTexture;
    TextureRef overlayTexture;
    ImageBytes shadowImage;
    ImageBytes bodyImage;
    ImageBytes overlayImage;
    RecordId id;
    std::u16string name;
    // 4 directions x 8 frames x 3 bytes; element (d, f, b) at d * 24 + f * 3 + b. Kept as stored.
    std::array<std::uint8_t, 96> doorBytes{};
};

struct VehicleType {
    TextureRef shadowTexture;
    TextureRef bodyTexture;
    TextureRef overlayTexture;
    TextureRef extensionTexture;
    ImageBytes shadowImage;
    ImageBytes bodyImage;
    ImageBytes overlayImage;
    ImageBytes extensionImage;
    RecordId id;
    std::u16string name;
    std::int32_t width = 0;  // picture size in pixels
    std::int32_t height = 0;
    float textureU = 0.0f;  // the share of the texture the picture fills
    float textureV = 0.0f;
    float reverseLimit = 0.0f;
    float forwardLimit = 0.0f;
    float acceleration = 0.0f;  // speed change per millisecond
    float turnRate = 0.0f;
    std::int32_t exitSides = 0;  // 1 left, 2 front, 4 right, 8 back, 16 drop from height
    std::int32_t movementFlags = 0;
    std::vector<PolyPoint> outline;  // the collision polygon; empty: none
    std::int32_t extensionKind = 0;
    std::int32_t extensionPivotX = 0;
    std::int32_t extensionPivotY = 0;
    std::int32_t extensionWidth = 0;  // set with the extension texture
    std::int32_t extensionHeight = 0;
};

struct SceneryType {
    TextureRef texture;
    ImageBytes image;
    RecordId id;
    std::u16string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float textureU = 0.0f;
    float textureV = 0.0f;
    Rect rect;  // the solid part, relative to the picture's top-left corner
};

struct TurretType {
    TextureRef topTexture;
    TextureRef baseTexture;
    ImageBytes topImage;
    ImageBytes baseImage;
    RecordId id;
    std::u16string name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float textureU = 0.0f;
    float textureV = 0.0f;
    std::int32_t pivotX = 0;
    std::int32_t pivotZ = 0;
    std::int32_t muzzleOffset = 0;
    std::int32_t topWidth = 0;  // replaced at resource initialisation
    std::int32_t topHeight = 0;
    Rect rect;
};

// One file each (entries "<index>.ydo", ".yve", ".yro", ".ytu"); errors name the entry. The file's numbers are
// read as game/data_file.h says.
DoorType readDoorTypeFile(std::vector<std::uint8_t> file, std::u16string name);
DoorType readDoorTypeFile(ByteBuffer& file, HeldNumbers* held);
VehicleType readVehicleTypeFile(std::vector<std::uint8_t> file, std::u16string name);
VehicleType readVehicleTypeFile(ByteBuffer& file, HeldNumbers* held);
SceneryType readSceneryTypeFile(std::vector<std::uint8_t> file, std::u16string name);
SceneryType readSceneryTypeFile(ByteBuffer& file, HeldNumbers* held);
TurretType readTurretTypeFile(std::vector<std::uint8_t> file, std::u16string name);
TurretType readTurretTypeFile(ByteBuffer& file, HeldNumbers* held);

}  // namespace yeb
