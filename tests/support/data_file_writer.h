#pragma once
// Writes every kind of data file from its layout, at any stored version, for fixtures; and a minimal game's
// worth of them in one container. Specs describe what goes into the file, including the fields that only
// old versions store, so a fixture can sit on either side of each version threshold.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/script_records.h"
#include "support/buffer_writer.h"
#include "support/container_writer.h"

namespace yeb::test {

inline constexpr std::int32_t CurrentVersion = 100445;

// Tile sets (".yt0" to ".yt2").
struct TileSpec {
    std::u16string name;
    std::uint8_t shape = 0;
    std::uint8_t collision = 0;
    std::uint8_t wallHeight = 0;
    float sinkDivisor = 0.0f;
    Bytes image;  // written from version 100356
};
struct TileAnimationSpec {
    std::int32_t frameMs = 0;
    Bytes frames;
};
struct LegacyTilePictureSpec {  // written before version 100356
    Bytes picture;
    std::uint8_t tile = 0;
};
struct TilesetSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(1);
    Bytes image;
    std::u16string name = u"Tiles";
    std::uint8_t flags = 0;
    std::array<TileSpec, 64> tiles;
    std::vector<TileAnimationSpec> animations;
    std::vector<LegacyTilePictureSpec> legacyPictures;
};
Bytes writeTilesetFile(const TilesetSpec& plan);

// Character pieces (".yc0" to ".yc8", ".yc11").
struct FramePointSpec {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float angle = 0.0f;
};
struct PieceFrameSpec {
    Bytes image;
    std::array<FramePointSpec, 8> points{};
};
struct PiecePicturesSpec {
    Bytes portrait;         // from version 100346
    Bytes portraitOverlay;  // from version 100348
    // Frames per facing; up to version 100302 exactly the first two are written, uncounted.
    std::array<std::vector<PieceFrameSpec>, 4> directions{
        std::vector<PieceFrameSpec>(3), std::vector<PieceFrameSpec>(3), std::vector<PieceFrameSpec>(3),
        std::vector<PieceFrameSpec>(3)};
};
struct WearableSpec {
    Identifier body;
    std::uint8_t flag = 1;  // as stored: before 100357 the stored flag is inverted
};
struct CharacterPieceSpec {
    std::int32_t version = CurrentVersion;
    int kind = 0;
    Identifier id = makeIdentifier(2);
    std::u16string name = u"Piece";
    std::vector<WearableSpec> wearables;  // kinds other than 0, from version 100307
    std::uint8_t bodyFlags = 0;           // bodies from version 100372
    std::int32_t shadowOffset = 0;        // bodies from version 100375: a byte, from 100439 an int32
    PiecePicturesSpec pictures;
    PiecePicturesSpec trailing;  // arms (kind 0) or sleeves (kind 8), from version 100357
};
Bytes writeCharacterPieceFile(const CharacterPieceSpec& plan);

// Door, vehicle, scenery and turret types (".ydo", ".yve", ".yro", ".ytu").
struct DoorTypeSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(3);
    std::array<Bytes, 3> images;
    std::u16string name = u"Door";
    std::array<std::uint8_t, 96> doorBytesInFileOrder{};  // frame by frame, four directions of three bytes each
};
Bytes writeDoorTypeFile(const DoorTypeSpec& plan);

struct VehicleTypeSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(4);
    std::array<Bytes, 4> images;
    std::u16string name = u"Vehicle";
    std::int32_t width = 64;
    std::int32_t height = 32;
    // In file order.
    float textureU = 1.0f;
    float textureV = 1.0f;
    float acceleration = 0.001f;
    float reverseLimit = -0.1f;
    float forwardLimit = 0.3f;
    float turnRate = 0.002f;
    std::int32_t exitSides = 1;
    std::int32_t movementFlags = 0;
    std::array<std::int32_t, 3> extension{};
    std::vector<std::array<std::int32_t, 2>> outline;
    std::optional<std::int32_t> outlineUpper;  // in place of outline.size() - 1
};
Bytes writeVehicleTypeFile(const VehicleTypeSpec& plan);

struct RectSpec {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};
struct SceneryTypeSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(5);
    Bytes image;
    std::u16string name = u"Scenery";
    std::int32_t width = 32;
    std::int32_t height = 64;
    float textureU = 1.0f;
    float textureV = 1.0f;
    RectSpec rect;
};
Bytes writeSceneryTypeFile(const SceneryTypeSpec& plan);

struct TurretTypeSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(6);
    std::array<Bytes, 2> images;
    std::u16string name = u"Turret";
    std::int32_t width = 32;
    std::int32_t height = 32;
    float textureU = 1.0f;
    float textureV = 1.0f;
    std::array<std::int32_t, 5> geometry{};
    RectSpec rect;
};
Bytes writeTurretTypeFile(const TurretTypeSpec& plan);

// Fonts and sounds (".yfo", ".yso").
struct FontSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(7);
    Bytes image;
    std::u16string name = u"Font";
    std::u16string face = u"Arial";
    std::int32_t size = 12;
    std::array<std::uint8_t, 4> singleStyleBytes{};  // the four one-byte style fields in file order
    std::array<std::uint8_t, 4> styleField{};        // the four-byte field after them
    std::array<std::array<float, 224>, 4> glyphs{};  // u, v, width, height
};
Bytes writeFontFile(const FontSpec& plan);

struct SoundSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(8);
    Bytes data = {'R', 'I', 'F', 'F'};
    std::u16string name = u"Sound";
    std::uint8_t kind = 0;
    std::int32_t maxPlaybacks = 4;
    std::uint8_t loop = 0;
    std::uint8_t positional = 0;
};
Bytes writeSoundFile(const SoundSpec& plan);

// Dynamic object types (".ydy").
struct DynamicObjectFrameSpec {
    Bytes image;
    std::int32_t width = 32;
    std::int32_t height = 32;
    std::uint8_t columns = 1;
    std::uint8_t rows = 1;
    std::uint8_t cells = 1;
    std::int32_t cellMs = 100;
};
struct AnimationStepSpec {
    std::int32_t track = 0;
    std::int32_t tweenFlags = -1;  // from version 100399
    std::int32_t frameIndex = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t colour = -1;                                  // from version 100399
    float scale = 1.0f;                                        // from version 100400
    std::array<float, 4> orientation{0.0f, 0.0f, 0.0f, 1.0f};  // x, y, z, w; from version 100422
};
struct DynamicObjectTypeSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(9);
    std::u16string name = u"Look";
    std::vector<DynamicObjectFrameSpec> frames{DynamicObjectFrameSpec{}};  // before 100390 only the first
    std::vector<std::vector<AnimationStepSpec>> keyframes;                 // from version 100390
    std::int32_t frameMs = 100;                                            // from version 100390
};
Bytes writeDynamicObjectTypeFile(const DynamicObjectTypeSpec& plan);

// Item types (".yit"). Fields that only some versions store are written where the version has them.
struct BodyPiecesSpec {
    Identifier body;
    std::array<Identifier, 10> pieces{};  // kinds 0 to 11 without 9 and 10
};
struct StatModifierSpec {
    Identifier stat;
    std::int32_t value = 0;
};
struct ItemTypeSpec {
    std::int32_t version = CurrentVersion;
    Identifier id = makeIdentifier(10);
    Bytes leadingBlob;  // up to 100380
    Bytes image;
    Bytes secondImage;
    std::u16string name = u"Item";
    std::u16string description;
    std::array<Script, 3> scripts;  // equipped, used, unequipped; written where the version stores them
    std::int64_t price = 0;
    std::int32_t itemValueA = 0;
    std::int32_t kind = 0;  // bytes before 100384
    std::int32_t weaponKind = 0;
    Identifier soundId{};      // from 100405
    std::u16string soundName;  // 100378 to 100404
    std::int32_t shots = 1;
    std::int32_t bulletLookIndex = -1;  // before 100309
    Identifier bulletLookId{};          // from 100309
    std::array<std::uint8_t, 4> itemValueB{};
    float projectileSpeed = 0.5f;
    std::int32_t range = 100;
    std::int32_t ammunitionIndex = -1;  // before 100309
    Identifier ammunitionId{};          // from 100309
    std::uint8_t silenced = 0;
    std::uint8_t passMode = 0;  // from 100398
    float verticalSpeed = 0.0f;
    Identifier explosionLookId{};  // from 100393
    float accuracy = 1.0f;
    std::int32_t interval = 500;
    std::int32_t oldStatValue = 0;  // before 100384
    std::uint8_t triggerMode = 0;
    std::int32_t hitInterval = 0;                                                               // from 100395
    std::array<std::int32_t, 12> pieceColours{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // from 100383
    std::array<Identifier, 12> legacyPieceIds{};  // 100383 to 100402, kinds other than 9 and 10
    std::vector<BodyPiecesSpec> bodyPieces;       // from 100403
    std::vector<StatModifierSpec> statModifiers;  // from 100384
    std::int32_t itemFlags = 1;                   // from 100384
    std::int32_t useFlags = 0;                    // from 100385
};
Bytes writeItemTypeFile(const ItemTypeSpec& plan);

// "STATS.ydt".
struct StatSpec {
    Identifier id;
    Bytes icon;
    std::u16string name;
    std::u16string secondText;
};
struct StatsSpec {
    std::int32_t version = CurrentVersion;
    std::vector<StatSpec> stats;
    Script statChangeScript;
    Script damageScript;
};
Bytes writeStatsFile(const StatsSpec& plan);
// Statistics named "S0", "S1", ... with identifiers from seed 100 up.
StatsSpec statsNamed(int count);

// A script with one compiled line calling name; what item and statistics fixtures store.
Script scriptCalling(const std::u16string& name);

// The bytes of a small BMP-like picture, distinct per seed.
Bytes pictureBytes(std::uint8_t seed, std::size_t size = 24);

// A minimal game: one sound, one tile set per layer, one piece of every kind with files (a body whose shirt
// carries sleeves and which carries arms), one door, vehicle, scenery and turret type, a weapon (0.yit) with
// its ammunition (1.yit), the stock explosion look (0.ydy), one font and "STATS.ydt" with three statistics.
ContainerSpec minimalGame();

// The stock look old weapons use for explosions, as stored.
Identifier stockLookAId();

}  // namespace yeb::test
