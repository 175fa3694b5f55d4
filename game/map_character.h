#pragma once
// Characters: the people of a map, the party members of the game information (slot -1 of Maps) and the
// characters of a saved game share one record and one stored form.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/variant.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/record_id.h"
#include "game/character_piece_file.h"
#include "game/inventory.h"
#include "game/map_records.h"
#include "game/type_common.h"
#include "script/script_records.h"

namespace yeb {

class Maps;
struct MapContext;

struct StatValue {
    std::int32_t maximum = 0;
    std::int32_t current = 0;
    friend bool operator==(const StatValue&, const StatValue&) = default;
};

inline constexpr int CharacterScriptCount = 11;

// Character events, the index of a character's script for each.
inline constexpr std::int32_t CharacterActionEvent = 0;  // Action pressed at a living character
inline constexpr std::int32_t GainedTargetEvent = 1;     // its AI took an attack target
inline constexpr std::int32_t LostTargetEvent = 2;       // its AI gave its attack target up
inline constexpr std::int32_t CharacterDiedEvent = 3;
inline constexpr std::int32_t CorpseActionEvent = 4;    // Action pressed at a dead character
inline constexpr std::int32_t TouchedByPartyEvent = 5;  // a party character walked into it or came down onto it
inline constexpr std::int32_t TouchedByOtherEvent = 6;  // another character came down onto it
inline constexpr std::int32_t HurtByPartyEvent = 9;
inline constexpr std::int32_t HurtByOtherEvent = 10;

// Bits of Character::aiEnabled.
inline constexpr std::int32_t AiDrivenBit = 1;  // driven by its automatic behaviour
inline constexpr std::int32_t AiLeashBit = 2;   // gives a target up when it strays too far from home

// Values of Character::direction, a PathDirection in eighths of a turn clockwise from west: 0 to FacingCount - 1.
inline constexpr std::int32_t FacingWest = 0;
inline constexpr std::int32_t FacingNorth = 2;
inline constexpr std::int32_t FacingEast = 4;
inline constexpr std::int32_t FacingSouth = 6;
inline constexpr std::int32_t FacingCount = 8;
inline constexpr std::int32_t WalkFrames = 8;  // Character::walkFrame counts through these
inline constexpr std::int32_t HitPoints = 0;   // the statistic of Character::stats a character lives by
inline constexpr std::int32_t WeaponSlot = 0;  // the equipment area of Character::equipment that holds the weapon

// The values of Character::state.
enum CharacterState : std::int32_t {
    CharacterNormal = 0,
    CharacterSoftFall = 1,  // half gravity, no fall damage, drawn under a canopy
    CharacterDying = 2,
    CharacterDead = 3,
    CharacterChangingStatistic = 4,  // while system script 2 runs for it
};

struct Character : ObjectShadow {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::int32_t direction = 0;  // PathDirection 0 to 7
    float speed = 0.0f;          // pixels per ms
    std::uint8_t flipX = 0;
    std::uint8_t flipY = 0;
    std::array<std::int32_t, PieceKindCount> pieces;  // CharacterPieces of each kind; -1 none, -2 unresolved
    std::uint8_t nonExistent = 0;
    std::int32_t state = CharacterNormal;  // a CharacterState
    std::int32_t characterFlags = 0;       // bit 0: the collision box changed
    std::uint8_t noDraw = 0;
    std::uint8_t noRect = 0;
    std::uint8_t canMove = 0;
    std::int32_t vehicleIndex = -1;
    std::int32_t turretIndex = -1;
    std::int32_t spawnIndex = -1;  // on a slot a move left behind: the copy's index on movedToMap
    std::int32_t playerIndex = -1;
    std::int32_t member = -1;        // its place in that player's party
    std::int32_t autoMoveStyle = 0;  // the configured command word
    std::int32_t followTarget = -1;
    std::int32_t stepDirection = 0;
    float stepDistance = 0.0f;
    std::int32_t commandQueueTop = -1;
    std::vector<std::int32_t> movePath;
    std::int32_t movePathIndex = 0;
    std::vector<InventoryEntry> equipment;  // one per equipment area
    std::vector<StatValue> stats;           // one per statistic definition; 0 the hit points
    std::int32_t hurtTimer = 0;
    std::int32_t team = 0;
    std::int32_t aiEnabled = 0;  // AiDrivenBit, AiLeashBit
    std::int32_t aiState = 0;
    std::int32_t aiBehaviour = 0;  // the command word in force
    std::int32_t homeCellX = 0;
    std::int32_t homeCellY = 0;
    std::int32_t homeDirection = 0;
    float fireIntervalFactor = 0.0f;
    Rect collisionBox;
    Rect reservedBox;  // the box of the cell being stepped into; the collision box when no step runs
    std::int32_t attackTarget = -1;
    std::int32_t zoneInside = -1;
    float floorHeight = 0.0f;

    // Run time only: the world keeps these while a game runs; map files do not hold them.
    double verticalSpeed = 0.0;          // upward pixels per ms; gravity acts on it
    std::int32_t weaponCooldown = 0;     // ms until the character may fire again
    std::int32_t aiTimer = 0;            // ms during which no walking step starts
    std::int32_t damageNumberTimer = 0;  // the floating damage figure
    float damageNumberSpeed = 0.0f;
    float damageNumberHeight = 0.0f;
    std::int32_t damageNumberValue = 0;
    std::int32_t walkFrame = 0;  // 0-7, slice of the pose picture

    // Read by few of a frame's steps: after the fields every character's update reads, so that those share a few
    // cache lines of a record this large.
    std::u16string name;
    std::array<RecordId, PieceKindCount> pieceIds{};
    std::uint8_t face = 0;
    std::array<std::int32_t, PieceKindCount> pieceColors{};
    std::int32_t specular = 0;
    Rect startArea;
    std::vector<std::int32_t> commandQueue;  // consumed from commandQueueTop down
    std::vector<InventoryEntry> inventory;
    std::int32_t experienceValue = 0;  // given to its killer's party
    Currency moneyValue;
    std::int32_t movedToMap = NotMoved;
    std::array<Script, CharacterScriptCount> scripts;

    Character() { pieces.fill(NoRecord); }
};

// Reads one stored character in the given form; for the party's characters (slot -1) the context names no
// map. Piece, inventory and equipment identifiers are only stored (index -2), for the reference pass;
// statistics and equipment areas are matched by identifier at once. The saved form adds the home cell and
// the run-time state. Errors name the buffer's source, the offset and its open scope.
void readCharacter(ByteBuffer& buffer, StoredForm form, Character& entry, const MapContext& context);
// The same into a character just made (Character{}, as a list appends it), which is filled without being
// cleared first: clearing a character takes as long as reading one.
void readNewCharacter(ByteBuffer& buffer, StoredForm form, Character& entry, const MapContext& context);

// Appends the character in the form given (the runtime writes the current version's saved form), with every
// statistic and equipment area of the game.
void writeCharacter(ByteBuffer& buffer, const Character& entry, StoredForm form, const MapContext& context);

// Tells the describer the stored fields of the character in its form, by the description its reader and
// writer follow.
void describeCharacter(FieldDescriber& sync, const Character& entry, const MapContext& context);

}  // namespace yeb
