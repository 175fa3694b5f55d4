#pragma once
// The objects placed on a map besides its characters, one record per entry of the map's lists. Fields the
// world, the lighting or the renderer give their meaning to are kept as read; run-time fields start in the
// state a load leaves them in.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/variant.h"
#include "data/record_id.h"
#include "game/inventory.h"
#include "game/type_common.h"
#include "script/script_records.h"

namespace yeb {

// Text laid out for a bitmap font: glyph index 0 to 223, LineBreakCode a line break.
using GlyphCodes = std::vector<std::uint8_t>;
inline constexpr std::uint8_t LineBreakCode = 234;

// The colour fields every placed object has, stored together in this order.
struct ObjectTint {
    std::uint8_t face = 0;  // non-zero: drawn in its own colour, not lit by the map
    std::int32_t color = 0;
    std::int32_t specular = 0;
};

// The shadow an object casts, stored together in this order.
struct ObjectShadow {
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0;
    std::int32_t shadowSecondColour = 0;
};

struct DynamicObject : ObjectTint, ObjectShadow {
    std::u16string name;
    std::uint8_t flipX = 0;
    std::uint8_t flipY = 0;
    float rotation = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaleZ = 1.0f;
    std::uint8_t placement = 0;    // bit 0: the position is the corner; bit 1: lifted by -z
    std::int32_t anchor = 0;       // screen edges: 1 left, 2 top, 4 right, 8 bottom
    std::int32_t look = NoRecord;  // DynamicObjectTypes
    RecordId lookId;
    std::int32_t animationTime = 0;
    std::uint8_t noDraw = 0;
    std::uint8_t noRect = 0;
    std::array<Script, 8> scripts;
};

// Door events, the index of a door's script for each.
inline constexpr std::int32_t DoorActionEvent = 0;     // Action pressed with the door in front
inline constexpr std::int32_t DoorOperatedEvent = 1;   // something set it moving
inline constexpr std::int32_t DoorFullyOpenEvent = 2;  // it arrived at an open position

struct Door : ObjectTint, ObjectShadow {
    std::u16string name;
    std::int32_t doorType = NoRecord;  // DoorTypes
    RecordId doorTypeId;
    std::uint8_t tileX = 0;  // cell of the door type's picture sheet
    std::uint8_t tileY = 0;
    std::uint8_t flipX = 0;
    std::uint8_t flipY = 0;
    float x = 0.0f;  // hinge
    float y = 0.0f;
    float z = 0.0f;
    std::uint8_t openStyle = 0;  // 0 none to 20
    float openAmount = 0.0f;     // -1 to 1
    std::uint8_t noDraw = 0;
    std::uint8_t noRect = 0;
    std::array<Script, 10> scripts;
    std::u16string accessCode;        // empty: none
    std::int32_t keyItem = NoRecord;  // ItemTypes
    RecordId keyItemId;
    float openFuture = 0.0f;  // the opening the door moves toward
    Rect rect;

    // Run time only.
    std::int32_t operatedBy = -1;  // characters index of the last operator
};

// Zone events, the index of a zone's script for each.
inline constexpr std::int32_t ZoneActionInFrontEvent = 0;  // Action pressed with the zone in front
inline constexpr std::int32_t ZoneActionInsideEvent = 1;   // Action pressed inside the zone
inline constexpr std::int32_t PartyEntersZoneEvent = 2;
inline constexpr std::int32_t OtherEntersZoneEvent = 3;
inline constexpr std::int32_t PartyLeavesZoneEvent = 4;
inline constexpr std::int32_t OtherLeavesZoneEvent = 5;
inline constexpr std::int32_t ZoneLocalVehicleEntersEvent = 6;  // the local player's vehicle
inline constexpr std::int32_t ZoneVehicleEntersEvent = 7;       // any other vehicle
inline constexpr std::int32_t ZoneLocalVehicleLeavesEvent = 8;
inline constexpr std::int32_t ZoneVehicleLeavesEvent = 9;
inline constexpr std::int32_t ZoneHitByPartyEvent = 10;  // an area strike of a party character
inline constexpr std::int32_t ZoneHitByOtherEvent = 11;

struct Zone {
    std::u16string name;
    std::uint8_t noRect = 0;
    std::uint8_t block = 0;
    Rect rect;
    std::array<Script, 12> scripts;
};

struct BlockingRect {
    Rect rect;
    float height = 0.0f;
};

// Vehicle events, the index of a vehicle's script for each.
inline constexpr std::int32_t VehicleActionEvent = 0;  // Action pressed with the vehicle in front
inline constexpr std::int32_t DriverLeftEvent = 1;     // the driver got out
inline constexpr std::int32_t VehicleDestroyedEvent = 2;
inline constexpr std::int32_t VehicleHitByPartyEvent = 7;
inline constexpr std::int32_t VehicleHitByOtherEvent = 8;

// The map a moved character, vehicle or light went to, kept on the slot its move left behind so that the object,
// coming back, takes that slot again; NotMoved on every other slot (the party's slot is -1).
inline constexpr std::int32_t NotMoved = -2;
// The first saved lists that keep it.
inline constexpr std::int32_t SavedMovesVersion = 100447;

struct Vehicle : ObjectTint, ObjectShadow {
    std::u16string name;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;  // heading, radians
    std::uint8_t flipX = 0;
    std::uint8_t flipY = 0;
    std::int32_t vehicleType = NoRecord;  // VehicleTypes
    RecordId vehicleTypeId;
    std::uint8_t nonExistent = 0;
    std::uint8_t noDraw = 0;
    std::uint8_t noRect = 0;
    std::uint8_t canMove = 0;
    std::int32_t driver = -1;       // characters index
    std::int32_t vehicleZone = -1;  // zones index
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
    float gas = 0.0f;
    float maxGas = 0.0f;
    std::int16_t steer = 0;  // held inputs: -1, 0, 1
    std::int16_t throttle = 0;
    std::int16_t climb = 0;
    std::int32_t wrecked = 0;
    std::int32_t movedByScript = 0;  // bit 0: a script set the position
    std::int32_t movedToMap = NotMoved;
    std::int32_t movedToIndex = -1;  // the copy's index on movedToMap
    std::array<Script, 9> scripts;
    std::int32_t keyItem = NoRecord;  // ItemTypes
    RecordId keyItemId;
    std::uint8_t extensionActive = 0;

    // Run time only.
    std::int32_t hurtTimer = 0;   // ms of the hurt display
    float velocity = 0.0f;        // signed pixels per ms
    double extensionSpeed = 0.0;  // spin of the rotor or extension, radians per ms; written by the drawing
    double extensionAngle = 0.0;  // kept within one turn
};

struct Scenery {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t sceneryType = NoRecord;  // SceneryTypes
    RecordId sceneryTypeId;
    Rect rect;
};

struct MapItem : ObjectTint, ObjectShadow {
    std::int32_t x = 0;  // centre
    std::int32_t y = 0;
    std::uint8_t passable = 0;
    std::uint8_t noDraw = 0;
    std::uint8_t flipX = 0;
    std::uint8_t flipY = 0;
    std::int32_t respawnMs = 0;  // 0: never returns
    std::int32_t respawnCounter = 0;
    std::array<InventoryEntry, 2> items;  // the item given and, for a weapon, its ammunition
    Currency money;
    std::int32_t experience = 0;
    std::int32_t look = NoRecord;  // DynamicObjectTypes; -1: drawn as the item's icon
    RecordId lookId;
    std::int32_t lookClock = 0;  // 0 at rest; 1 or more: opened, its look's animation running
    Rect rect;                   // pick-up rectangle
    // 1: dropped by a dying character, with the loot's own pick-up rectangle and no ammunition slot.
    std::uint8_t dropped = 0;
};

// The pick-up rectangle of loot: LootHalfWidth and LootHalfHeight either side of its centre.
inline constexpr std::int32_t LootHalfWidth = 32;
inline constexpr std::int32_t LootHalfHeight = 16;

inline constexpr int FlickerSteps = 128;

struct Light {
    std::u16string name;
    std::uint8_t on = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t radius = 0;
    float angleStart = 0.0f;  // radians
    float angleEnd = 0.0f;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::array<std::uint8_t, FlickerSteps> flickerPattern{};  // brightness over time, 255 full
    float brightness = 1.0f;
    std::int32_t flickerPeriodMs = 0;  // one pass of the pattern; below 1: no flicker
    float falloff = 0.0f;              // share of the light left at the radius
    std::uint8_t subtractive = 0;
    std::int32_t movedToMap = NotMoved;
    std::int32_t movedToIndex = -1;  // the copy's index on movedToMap

    // Run time only.
    std::int32_t flickerClockMs = 0;  // where the pattern stands, kept within flickerPeriodMs
};

struct WallBlock {
    std::int32_t x = 0;  // top-left corner of its cell
    std::int32_t y = 0;
    Rect rect;
    std::int32_t height = 0;       // storeys of 32 pixels
    std::int32_t drawnHeight = 0;  // storeys, from the top, whose south face the block draws
    std::uint8_t sideColumn = 0;   // tiles of the wall sheet
    std::uint8_t sideRow = 0;
    std::uint8_t topColumn = 0;
    std::uint8_t topRow = 0;
    std::uint8_t doorBelow = 0;
};

inline constexpr std::int32_t TurretActionEvent = 0;  // Action pressed with the turret in front

struct Turret : ObjectTint, ObjectShadow {
    std::u16string name;
    float direction = 0.0f;  // barrel, radians
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    Rect rect;
    std::uint8_t turFlagA = 0;
    std::uint8_t turFlagB = 0;
    std::int32_t turretType = NoRecord;  // TurretTypes
    RecordId turretTypeId;
    std::uint8_t noDraw = 0;
    std::uint8_t noRect = 0;
    std::uint8_t canMove = 0;
    std::int32_t turValueB = 0;
    std::int32_t turValueC = 0;
    std::int32_t weapon = NoRecord;  // ItemTypes
    RecordId weaponId;
    std::int32_t range = 0;  // pixels an unmanned automatic turret looks along its direction
    std::uint8_t sweepState = 0;
    float rotationSpeed = 0.0f;  // radians per ms
    float angleMin = 0.0f;
    float angleMax = 0.0f;
    float trackTolerance = 0.0f;  // radians
    std::uint8_t automatic = 0;
    std::uint8_t playerUsable = 0;
    std::int32_t team = 0;
    std::array<Script, 10> scripts;
    std::int32_t mannedBy = -1;      // characters index
    std::int32_t turretTarget = -1;  // characters index

    // Run time only.
    std::int32_t cooldown = 0;  // ms until it may fire again
};

// The limits (angleMin, angleMax) of a turret that turns round and round: map files and saved games store this
// pair for it, which no turning range could be.
inline constexpr float UnlimitedTurnFrom = -1.0f;
inline constexpr float UnlimitedTurnTo = -2.0f;
inline bool turnsWithoutLimits(const Turret& t) {
    return t.angleMin == UnlimitedTurnFrom && t.angleMax == UnlimitedTurnTo;
}

struct Spawn {
    std::u16string name;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint8_t paused = 0;
    std::int32_t delay = 0;
    std::int32_t interval = 0;
    std::int32_t count = 0;
    std::int32_t activationRadius = 0;  // pixels
    std::int32_t simultaneous = 0;
    std::array<Script, 4> scripts;
    std::int32_t born = 0;
    std::int32_t died = 0;
    std::int32_t linkedCharacter = -1;  // characters index
    std::int32_t time = 0;
};

// A character stands on a spawn at the same whole-pixel x and y and a height less than 64 away; the spawn copies
// the first of its map's characters that does. Takes any two placed things with float x, y and z, so the tools
// that write maps hold their sources to the same rule.
template <class Standing, class Spot>
bool standsOnSpawn(const Standing& character, const Spot& spawn) {
    constexpr double SpawnReach = 64.0;
    return std::nearbyint(double{character.x}) == std::nearbyint(double{spawn.x}) &&
           std::nearbyint(double{character.y}) == std::nearbyint(double{spawn.y}) &&
           std::fabs(double{character.z} - double{spawn.z}) < SpawnReach;
}

// Field kinds.
inline constexpr std::uint8_t TextField = 0;
inline constexpr std::uint8_t IconRowField = 1;
inline constexpr std::uint8_t GaugeField = 2;
inline constexpr std::uint8_t LookMeterField = 3;
// A text field whose value is an array draws a picture, the array's element 0 saying which.
inline constexpr std::int32_t PortraitPicture = 10;  // a character's portrait; elements 5 and 6 its map and index
inline constexpr std::int32_t ItemPicture = 20;      // an item type's picture; element 5 its index

struct Field {
    std::u16string name;
    std::uint8_t face = 0;
    std::int32_t color1 = 0;
    std::int32_t color2 = 0;
    float x = 0.0f;  // screen pixels
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t width = 0;  // also the wrap width; 0: no wrapping
    std::int32_t height = 0;
    std::int32_t fieldValue = 0;
    std::uint8_t shadow = 0;
    std::int32_t shadowColor = 0;
    std::uint8_t noDraw = 0;
    Variant value;
    Variant maximum;
    std::uint8_t kind = TextField;  // 0 text or picture, 1 icon bar, 2 gauge, 3 look
    std::int32_t font = NoRecord;   // Fonts
    RecordId fontId;
    GlyphCodes glyphs;
    std::int32_t lineCount = 0;
    std::uint8_t fillMode = 0;
    std::uint8_t gaugeStyle = 0;
    float gaugeStart = 0.0f;  // radians
    float gaugeEnd = 0.0f;
    std::int32_t fullLook = NoRecord;  // DynamicObjectTypes
    std::int32_t emptyLook = NoRecord;
    RecordId fullLookId;
    RecordId emptyLookId;
    std::uint8_t alignX = 0;
    std::uint8_t alignY = 0;
    std::uint8_t direction = 0;
    std::int32_t anchor = 0;
    std::array<Script, 2> scripts;

    // Run time only.
    std::int32_t animationTime = 0;  // ms of its looks' animation, advanced on the field refresh frames
};

// Projectile::kind: an entry that only plays its look (an explosion, a script's effect), a placed charge;
// every other kind is a moving shot.
inline constexpr std::uint8_t EffectProjectileKind = 99;
inline constexpr std::uint8_t PlacedChargeKind = 4;

// When an entry strikes (its triggerMode); for a placed charge the same byte says what sets it off.
inline constexpr std::uint8_t StrikesAlways = 0;
inline constexpr std::uint8_t StrikesInFlight = 1;
inline constexpr std::uint8_t StrikesAsEffect = 2;
inline constexpr std::uint8_t ProximityCharge = 0;
inline constexpr std::uint8_t RemoteCharge = 1;
inline constexpr std::uint8_t FuseCharge = 2;

// What a shot does on meeting something (its passMode); any other value stops like StopsAtFirstHit.
inline constexpr std::uint8_t StopsAtFirstHit = 0;
inline constexpr std::uint8_t TurnsBack = 1;
inline constexpr std::uint8_t FliesThroughCharacters = 2;
inline constexpr std::uint8_t PassesThroughAll = 3;

// How a charge went off (its hitState).
inline constexpr std::uint8_t SetOffNearby = 1;  // by proximity or its fuse
inline constexpr std::uint8_t SetOffByOwner = 2;

// A shot, a placed weapon or an effect (kind 99). Its indices are plain numbers: the type tables do not
// change while a game runs.
struct Projectile {
    float speed = 0.0f;                     // pixels per ms along the angle
    std::int32_t look = NoRecord;           // DynamicObjectTypes
    std::int32_t explosionLook = NoRecord;  // DynamicObjectTypes
    std::uint8_t kind = 0;
    std::uint8_t triggerMode = 0;
    std::int32_t weapon = NoRecord;  // ItemTypes
    std::int32_t damage = 0;
    std::int32_t hitInterval = 0;  // ms between hits of the same entry
    std::uint8_t passMode = 0;     // 3 passes through everything it touches
    std::uint8_t holdLastFrame = 0;
    std::int32_t ageMs = 0;
    float angle = 0.0f;
    std::int32_t shooter = 0;  // characters index
    std::int32_t turret = 0;   // turrets index
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    float scaleZ = 0.0f;
    std::uint8_t hitState = 0;  // 0 active, 1 went off, 2 set off by its owner
    std::int32_t lastZone = 0;
    float range = 0.0f;  // the entry ends once it is no longer above 0
    float verticalSpeed = 0.0f;
};

}  // namespace yeb
