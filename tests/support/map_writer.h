#pragma once
// Writes map headers and map-list entries as map files and saved games store them, at any version, straight
// from the record layouts: each plan holds the values as stored, and the writer leaves out what the version
// (or the form) does not carry. Scripts are given by event number; the writer puts them in the owner's stored
// order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/script_records.h"
#include "support/buffer_writer.h"
#include "support/container_writer.h"

namespace yeb::test {

struct MapFormat {
    std::int32_t version = 100445;
    bool fromSave = false;  // the saved-game form: state fields, scripts with their running flag
};

// A reference: the index old versions store, or the identifier newer ones do.
struct RefSpec {
    std::int32_t index = -1;
    Identifier id{};
};
inline RefSpec refTo(const Identifier& id, std::int32_t index = -1) {
    return RefSpec{index, id};
}

struct LayerSpec {
    std::vector<RefSpec> slots;
    Bytes slotGrid;  // (W + 1) x (H + 1), column fastest
    Bytes tileGrid;
};
struct MapHeaderSpec {
    std::int32_t width = 1;  // the last column and row: -1 on interface maps
    std::int32_t height = 1;
    std::array<LayerSpec, 3> layers;  // grids default to zeros of the right size
    std::uint8_t shown = 0;
    std::int16_t isInterface = 0;
    std::array<std::uint8_t, 3> ambient{};
    Identifier musicId{};
    std::u16string musicName;
    float cloudDirection = 0.0f;
    float cloudDensity = 0.0f;    // from 100429
    std::int32_t cloudCount = 0;  // before 100429
    std::array<RefSpec, 3> cloudLooks;
    float cloudSpeedMin = 0.0f, cloudSpeedMax = 0.0f, cloudVariation = 0.0f;
    std::array<std::uint8_t, 4> cloudBytes{};  // alpha min, alpha max, flip V, flip H
    float rainDensity = 0.0f;
    std::int32_t rainCount = 0;
    Identifier rainLook{};
    float rainSpeedMin = 0.0f, rainSpeedMax = 0.0f, rainVariation = 0.0f;
    std::array<std::uint8_t, 2> rainAlpha{};
    std::uint8_t fogOn = 0;
    std::int32_t fogColour = 0;
    float fogStart = 0.0f, fogEnd = 0.0f;
    Script mapScript;
    std::uint8_t alarm = 0;
};
void writeMapHeader(BufferWriter& out, const MapHeaderSpec& plan, const MapFormat& format);

struct DynamicObjectSpec {
    std::u16string name = u"Object";
    RefSpec look;
    std::uint8_t face = 0;
    std::int32_t color = -1, specular = 0;
    std::uint8_t flipX = 0, flipY = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // z: float from 100421, else an int32 after the shadow fields
    float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
    float rotation = 0.0f;
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0, shadowSecondColour = 0;
    std::array<Script, 8> scripts;
    std::uint8_t noDraw = 0, noRect = 0, placement = 0;
    std::int32_t anchor = 0;
};
void writeDynamicObjectEntry(BufferWriter& out, const DynamicObjectSpec& plan, const MapFormat& format);

struct DoorSpec {
    std::u16string name = u"Door";
    std::uint8_t face = 0;
    std::int32_t color = -1, specular = 0;
    std::uint8_t flipX = 0, flipY = 0;
    float openAmount = 0.0f, openFuture = 0.0f;
    std::uint8_t openStyle = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // whole numbers before 100352
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0, shadowSecondColour = 0;
    RefSpec doorType;
    std::uint8_t tileX = 0, tileY = 0;
    std::array<Script, 10> scripts;
    std::uint8_t noDraw = 0, noRect = 0;
    std::u16string accessCode;
    Identifier keyItem{};
};
void writeDoorEntry(BufferWriter& out, const DoorSpec& plan, const MapFormat& format);

struct ZoneSpec {
    std::u16string name = u"Zone";
    std::array<std::int32_t, 4> rect{};
    std::uint8_t block = 0;
    std::array<Script, 12> scripts;
    std::uint8_t noRect = 0;
};
void writeZoneEntry(BufferWriter& out, const ZoneSpec& plan, const MapFormat& format);

struct VehicleSpec {
    std::u16string name = u"Car";
    std::uint8_t face = 0;
    std::int32_t color = -1, specular = 0;
    std::array<Script, 9> scripts;
    float angle = 0.0f;
    std::uint8_t flipX = 0, flipY = 0;
    std::int32_t hp = 10, maxHp = 10;
    std::uint8_t hasFuel = 1;  // before 100352
    float gas = 0.0f, maxGas = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0, shadowSecondColour = 0;
    RefSpec vehicleType;
    std::uint8_t noDraw = 0, noRect = 0, nonExistent = 0;
    Identifier keyItem{};
    // Saved games.
    std::int32_t driver = -1, zone = -1;
    std::uint8_t canMove = 1;
    std::array<std::int16_t, 3> keyMoves{};
    std::uint8_t extensionActive = 0;
    std::int32_t wrecked = 0, movedByScript = 0;
    std::int32_t movedToMap = -2, movedToIndex = -1;  // from 100447
};
void writeVehicleEntry(BufferWriter& out, const VehicleSpec& plan, const MapFormat& format);

struct ScenerySpec {
    RefSpec sceneryType;
    std::int32_t x = 0, y = 0;
};
void writeSceneryEntry(BufferWriter& out, const ScenerySpec& plan, const MapFormat& format);

struct MapItemSpec {
    std::int32_t x = 0, y = 0;
    std::uint8_t face = 0;
    std::int32_t color = -1, specular = 0;
    std::array<std::uint8_t, 4> flags{};  // as stored: D, C, B, A
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0, shadowSecondColour = 0;
    Identifier look{};
    RefSpec item;
    std::int32_t count = 1, ammunitionCount = 0;
    std::int64_t currencyCount = 0;  // 100306 and 100307
    std::int32_t respawn = 0;        // a byte of 50 s units before 100370
    std::int64_t money = 0;
    std::int32_t experience = 0;
    // Saved games.
    std::int32_t respawnCounter = 0, lookClock = 0;
    std::uint8_t dropped = 0;  // from 100446
};
void writeMapItemEntry(BufferWriter& out, const MapItemSpec& plan, const MapFormat& format);

struct LightSpec {
    std::u16string name = u"Lamp";
    std::uint8_t on = 1;
    float x = 0.0f, y = 0.0f, z = 0.0f;  // whole numbers before 100352, and no z
    std::int32_t radius = 100;
    float angleA = 0.0f, angleB = 0.0f;
    float falloff = 0.0f;
    std::array<std::uint8_t, 4> colour{};  // red, green, blue, subtractive
    std::array<std::uint8_t, 128> pattern{};
    std::int32_t periodMs = 0;
    // Saved games.
    std::int32_t movedToMap = -2, movedToIndex = -1;  // from 100447
};
void writeLightEntry(BufferWriter& out, const LightSpec& plan, const MapFormat& format);

struct WallBlockSpec {
    std::int32_t x = 0, y = 0;
    std::array<std::uint8_t, 4> style{};
    std::uint8_t doorBelow = 0;
    std::int32_t height = 0, drawnHeight = 0;
};
void writeWallBlockEntry(BufferWriter& out, const WallBlockSpec& plan, const MapFormat& format);

struct TurretSpec {
    std::u16string name = u"Gun";
    std::uint8_t face = 0;
    std::int32_t color = -1, specular = 0;
    std::array<Script, 10> scripts;
    float direction = 0.0f;
    std::uint8_t flagA = 0, flagB = 0;
    std::int32_t valueB = 0, valueC = 0;
    std::int32_t x = 0, y = 0, z = 0;
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0, shadowSecondColour = 0;
    RefSpec turretType;
    float rotationSpeed = 0.0f;
    RefSpec weapon;
    float angleMin = 0.0f, angleMax = 0.0f, trackTolerance = 0.0f;
    std::array<std::uint8_t, 5> flags{};  // sweep, noDraw, noRect, automatic, player-usable
    std::int32_t team = 0, range = 0;
    // Saved games.
    std::int32_t mannedBy = -1, target = -1;
    std::uint8_t canMove = 1;
};
void writeTurretEntry(BufferWriter& out, const TurretSpec& plan, const MapFormat& format);

struct SpawnSpec {
    std::u16string name = u"Spawn";
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::array<Script, 4> scripts;
    std::uint8_t paused = 0;
    std::int32_t delay = 0, interval = 0, count = 0, simultaneous = 0, radius = 0;
    // Saved games.
    std::int32_t linked = -1, time = 0, born = 0, died = 0;
};
void writeSpawnEntry(BufferWriter& out, const SpawnSpec& plan, const MapFormat& format);

// A stored variant written by the caller (tagged), kept as bytes.
struct FieldSpec {
    std::u16string name = u"Field";
    std::uint8_t face = 0;
    std::int32_t color1 = -1, color2 = -1;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::int32_t width = 0, height = 0, fieldValue = 0;
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0;
    std::uint8_t noDraw = 0;
    std::array<Script, 2> scripts;
    Bytes value = {0, 0, 0, 0, 0};    // tagged: the empty string
    Bytes maximum = {0, 0, 0, 0, 0};  // from 100434
    std::uint8_t kind = 0;
    Identifier font{};
    Identifier fullLook{}, emptyLook{};
    std::uint8_t fillMode = 0, gaugeStyle = 0;
    float gaugeStart = 0.0f, gaugeEnd = 0.0f;
    std::array<std::uint8_t, 3> align{};  // align X, align Y, direction
    std::int32_t anchor = 0;
};
void writeFieldEntry(BufferWriter& out, const FieldSpec& plan, const MapFormat& format);

struct ProjectileSpec {
    float x = 0.0f, y = 0.0f, z = 0.0f, angle = 0.0f, verticalSpeed = 0.0f;
    std::int32_t shooter = -1, weapon = -1;
    float range = 0.0f, speed = 0.0f;
    std::int32_t lastZone = -1, look = -1, explosionLook = -1;
    std::uint8_t kind = 0, trigger = 0;
    std::int32_t damage = 0, repeatMs = 0;
    std::uint8_t hitMode = 0, loop = 0;
    std::int32_t ageMs = 0, turret = -1;
    float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
    std::uint8_t state = 0;
};
void writeProjectileEntry(BufferWriter& out, const ProjectileSpec& plan, std::int32_t version);

struct CharacterStatSpec {
    Identifier id{};
    std::int32_t current = 0, maximum = 0;
};
struct InventorySpec {
    RefSpec item;
    std::int32_t count = 1;         // from 100341
    std::uint8_t dropChance = 100;  // from 100359
};
struct CharacterSpec {
    std::u16string name = u"Hero";
    std::uint8_t face = 0;
    std::array<std::int32_t, 12> pieceColors{};
    std::int32_t specular = 0, autoMoveStyle = 0;
    std::array<Script, 11> scripts;
    std::int32_t direction = 6;
    std::uint8_t flipX = 0, flipY = 0;
    std::array<std::int32_t, 4> oldStats{};  // before 100367: current and maximum of stats 0 and 1
    std::vector<CharacterStatSpec> stats;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::array<std::int32_t, 3> home{};  // saved games: cell x, cell y, direction
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0, shadowSecondColour = 0;
    float speed = 0.1f;
    std::array<RefSpec, 12> pieces;  // kinds 9 and 10 stored before 100357 only
    std::int32_t aiEnabled = 0;
    float fireIntervalFactor = 1.0f;
    std::vector<InventorySpec> inventory;
    std::optional<std::int32_t> inventoryUpper;        // in place of inventory.size() - 1
    std::vector<std::int32_t> legacyAmounts;           // up to 100305
    std::vector<std::array<Identifier, 2>> equipment;  // area, item; from 100382
    std::vector<std::int32_t> movePath;
    std::uint8_t nonExistent = 0, noDraw = 0, noRect = 0;
    std::int32_t team = 0, experienceValue = 0;
    std::int64_t moneyValue = 0;
    // Saved games.
    std::int32_t vehicle = -1, turret = -1;
    std::uint8_t canMove = 1;
    std::int32_t hurtTimer = 0, state = 0, flags = 0, aiState = 0, aiBehaviour = 0, stepDirection = 0;
    float stepDistance = 0.0f;
    std::vector<std::int32_t> commandQueue;
    std::int32_t movePathIndex = 0;
    std::array<std::int32_t, 4> startArea{};
    std::int32_t attackTarget = -1, zoneInside = -1, followTarget = -1, player = -1, member = -1, spawn = -1;
    std::int32_t movedToMap = -2;  // from 100447
};
void writeCharacterEntry(BufferWriter& out, const CharacterSpec& plan, const MapFormat& format);

// A script that tells which stored slot it came from: one STATIC variable named after the event.
Script taggedScript(int event);

}  // namespace yeb::test
