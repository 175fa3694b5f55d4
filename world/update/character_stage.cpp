/*
 * Takes each character of a map through one frame. The step in progress moves first. Once no
 * distance is left, the AI and the next command get their turn, followed by weapon cooldown and
 * falling. All of that happens under a hold on the character list, while timers, the melee strike
 * and zone events follow after the hold is released. The swing found during the held part is
 * carried out as a value, and a moved flag decides whether zones are looked at.
 */
#include "world/update/character_stage.h"

#include "world/character_steps.h"
#include "world/combat_access.h"
#include "world/spatial_index.h"
#include "world/update/character_ai.h"
#include "world/update/character_commands.h"
#include "world/update/character_physics.h"
#include "world/update/local_character.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

constexpr std::int32_t NoAi = 5;

// Directions run from 0 to 7 in eighths of a turn, the odd ones being diagonals. A diagonal
// applies the full move to both axes, so direction 3 with move 2 gives x + 2 and y - 2. Any other
// value leaves the point alone.
void shift(float& x, float& y, std::int32_t direction, float move) {
    switch (direction) {
        case 0:
            x -= move;
            break;
        case 1:
            x -= move;
            y -= move;
            break;
        case 2:
            y -= move;
            break;
        case 3:
            x += move;
            y -= move;
            break;
        case 4:
            x += move;
            break;
        case 5:
            x += move;
            y += move;
            break;
        case 6:
            y += move;
            break;
        case 7:
            x -= move;
            y += move;
            break;
        default:
            break;
    }
}

bool hasSomethingToDo(const Character& c) {
    return c.stepDistance > 0.0f || c.commandQueueTop >= 0 || c.autoMoveStyle != 0 || c.aiBehaviour != 0 ||
           !c.movePath.empty();
}

// A character that walks its route and nothing else makes the cell it reached its home.
void recordHome(Character& c) {
    if (c.commandQueueTop >= 0 || c.autoMoveStyle != 0 || c.aiBehaviour != 0 || c.movePath.empty()) return;
    c.homeDirection = c.direction;
    c.homeCellX = cellOf(c.x);
    c.homeCellY = cellOf(c.y);
}

// The AI stays out while the character's own action event script is still running.
bool aiGatePasses(const Character& c) {
    return c.canMove == 1 && (c.aiEnabled & AiDrivenBit) != 0 && c.scripts[CharacterActionEvent].running == 0 &&
           c.aiState != NoAi;
}

// The part of a character's update that runs while the map's characters are held; gives the melee swing
// that is due and whether the character moved.
MeleeSwing updateHeld(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t frameElapsedMs,
                      std::int32_t frameTicks, bool& moved) {
    const std::int32_t life = characterOf(world, map, character).state;
    if (life == CharacterDead) return {};
    // A dying character still falls, because the landing is what turns it dead; it neither walks,
    // thinks nor strikes.
    if (life == CharacterDying) {
        fallAndLandCharacter(world, map, character, frameElapsedMs);
        return {};
    }
    if (advanceCharacterStep(world, map, character, frameElapsedMs, frameTicks)) moved = true;
    Character& c = characterOf(world, map, character);
    if (c.stepDistance <= 0.0f) {
        // With no distance left, nothing ahead needs reserving, so the reservation shrinks back to
        // the box the character occupies. A standing character passes here every frame.
        c.reservedBox = c.collisionBox;
        notePlaced(world, map, IndexedKind::Character, character);
        recordHome(c);
        if (aiGatePasses(c)) runCharacterAi(world, map, character);
        runCharacterCommand(world, map, character, frameElapsedMs);
    }
    // The swing is fixed before the fall below and struck by the caller only after the hold ends.
    const MeleeSwing swing = coolCharacterWeapon(world, map, character, frameElapsedMs);
    fallAndLandCharacter(world, map, character, frameElapsedMs);
    return swing;
}

}  // namespace

bool advanceCharacterStep(const WorldContext& world, std::int32_t map, std::int32_t character,
                          std::int32_t frameElapsedMs, std::int32_t frameTicks) {
    const Character& before = characterOf(world, map, character);
    if (before.stepDistance <= 0.0f) return false;
    float move = before.speed * static_cast<float>(frameElapsedMs);
    const float rest = before.stepDistance - move;
    // Cuts the move to what is left: with 1.0 to go and a move of 1.6, rest is -0.6 and the move
    // becomes 1.0.
    if (rest < 0.0f) move = move + rest;
    float toX = before.x;
    float toY = before.y;
    shift(toX, toY, before.stepDirection, move);
    if (!withinWorld(toX, toY, before.z)) {
        // The edge of the world: the step ends where the walker stands.
        Character& c = characterOf(world, map, character);
        c.stepDistance = 0.0f;
        c.walkFrame = 0;
        return false;
    }
    Rect rect{};
    // The distance is kept, unlike at the world's edge, so the same step is tried again next
    // frame.
    if (testCharacterStep(world, map, character, before.stepDirection, move, rect, false).hit) {
        characterOf(world, map, character).walkFrame = 0;
        return false;
    }
    Character& c = characterOf(world, map, character);
    // May go negative on the final move; every reader here takes zero or less as finished.
    c.stepDistance = rest;
    c.x = toX;
    c.y = toY;
    c.walkFrame = hasSomethingToDo(c) ? (c.walkFrame + frameTicks) % WalkFrames : 0;
    updateCharacterFloor(world.state.maps, map, character);
    Character& placed = characterOf(world, map, character);
    // Only raises the character onto higher ground; going down is left to the fall.
    if (placed.z < placed.floorHeight) placed.z = placed.floorHeight;
    updateCameraFor(world, map, character);
    return true;
}

void updateMapCharacters(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs,
                         std::int32_t frameTicks) {
    const std::int32_t upper = upperBound(world.state.maps[map].characters);
    for (std::int32_t i = 0; i <= upper; ++i) {
        const Character& c = characterOf(world, map, i);
        if (c.nonExistent != 0 || c.turretIndex != -1 || c.vehicleIndex != -1) continue;
        // A box changed by something other than this frame's step still gets its zone check.
        bool moved = (c.characterFlags & BoxChanged) != 0;
        MeleeSwing swing;
        {
            const ListHoldScope hold(world.state, map, HeldList::Characters);
            swing = updateHeld(world, map, i, frameElapsedMs, frameTicks, moved);
        }
        advanceCharacterTimers(characterOf(world, map, i), frameElapsedMs);
        strikeCharacterSwing(world, map, i, swing);
        if (moved) trackCharacterZones(world, map, i);
    }
}

}  // namespace yeb
