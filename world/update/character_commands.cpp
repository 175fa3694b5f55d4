#include "world/update/character_commands.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "data/door_open_style.h"
#include "data/held_sums.h"
#include "data/numeric.h"
#include "world/character_steps.h"
#include "world/combat_access.h"
#include "world/command_word.h"
#include "world/doors.h"
#include "world/inventories.h"
#include "world/path_requests.h"
#include "world/spatial_index.h"
#include "world/update/local_character.h"

namespace yeb {
namespace {

constexpr float StepLength = 32.0f;
// A followed character closer than this on both axes is near enough: the follower stops stepping.
constexpr float FollowDistance = 48.0f;
// The door rule: a character that walks into a door that swings toward it backs off this many cells.
constexpr std::int32_t BackOffCells = 3;
constexpr std::int32_t NorthOnly = (1 << (2 + 2)) | command::Walk;  // 17: walk north, keep facing
constexpr std::int32_t SouthOnly = (1 << (6 + 2)) | command::Walk;  // 257: walk south, keep facing

enum class Source { None, Queue, Route };

struct ChosenCommand {
    std::int32_t word = 0;
    Source source = Source::None;
};

std::int32_t turned(std::int32_t direction, std::int32_t by) {
    return ((direction + by) % 8 + 8) % 8;
}

std::int32_t wholePixel(float v) {
    return static_cast<std::int32_t>(std::nearbyint(v));
}

std::int32_t facingToward(float x, float y, float tx, float ty) {
    return angleToFacing(angleBetween(wholePixel(x), wholePixel(y), wholePixel(tx), wholePixel(ty)));
}

bool actionRunning(const Character& c) {
    return c.scripts[CharacterActionEvent].running != 0;
}

ChosenCommand chooseCommand(const Character& c) {
    if (c.commandQueueTop >= 0) return {element(c.commandQueue, c.commandQueueTop), Source::Queue};
    if (c.canMove != 1 || actionRunning(c)) return {};
    if (c.aiBehaviour != 0) return {c.aiBehaviour, Source::None};
    if (c.autoMoveStyle != 0) return {c.autoMoveStyle, Source::None};
    if (!c.movePath.empty()) return {element(c.movePath, c.movePathIndex), Source::Route};
    return {};
}

std::int32_t randomFacing(const WorldContext& world) {
    return 2 * static_cast<std::int32_t>(std::floor(4.0f * drawRandom(world)));
}

// Bit 15: drawn again until the draw differs from where the character faces.
std::int32_t randomNewFacing(const WorldContext& world, std::int32_t current) {
    std::int32_t facing = randomFacing(world);
    while (facing == current) facing = randomFacing(world);
    return facing;
}

// The turns every word shares, in their precedence; nullopt when the word has none of them. withAhead:
// walking words read bit 12, face words pass over it.
std::optional<std::int32_t> plainTurn(const WorldContext& world, std::int32_t word, std::int32_t direction,
                                      bool withAhead) {
    if ((word & command::AbsoluteDirections) != 0) return absoluteDirection(word);
    if ((word & command::TurnLeft) != 0) return turned(direction, 6);
    if ((word & command::TurnRight) != 0) return turned(direction, 2);
    if (withAhead && (word & command::Ahead) != 0) return direction;
    if ((word & command::Back) != 0) return turned(direction, 4);
    if ((word & command::RandomFacing) != 0) return randomFacing(world);
    if ((word & command::RandomNewFacing) != 0) return randomNewFacing(world, direction);
    return std::nullopt;
}

// The character a follow step heads for: an armed character's attack target at any distance, else the
// followed character while it is farther than FollowDistance, else (following no one) the player's.
std::int32_t walkTarget(const WorldContext& world, std::int32_t map, const Character& c) {
    const auto& characters = world.state.maps[map].characters;
    const bool armed = !c.equipment.empty() && c.equipment[WeaponSlot].itemType >= 0;
    if (c.attackTarget >= 0 && armed) {
        return entryOrNull(characters, c.attackTarget) != nullptr ? c.attackTarget : -1;
    }
    if (c.followTarget < 0) return localCharacterOn(world, map);
    const Character* followed = entryOrNull(characters, c.followTarget);
    if (followed == nullptr) return -1;
    const bool near = std::fabs(followed->x - c.x) <= FollowDistance && std::fabs(followed->y - c.y) <= FollowDistance;
    return near ? -1 : c.followTarget;
}

std::int32_t stepToward(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const std::int32_t target = walkTarget(world, map, characterOf(world, map, character));
    if (target < 0) return NoStep;
    const std::int32_t vehicle = characterOf(world, map, target).vehicleIndex;
    const std::int32_t next = vehicle >= 0 ? stepTowardVehicle(world, map, character, vehicle)
                                           : stepTowardCharacter(world, map, character, target);
    if (next == NoStep) characterOf(world, map, character).aiTimer = PathRetryDelayMs;
    return next;
}

// The direction a walking word asks for, NoStep when it names none (the path calls may rebuild the grid
// and move the character to its cell centre).
std::int32_t walkDirection(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t word) {
    const Character& c = characterOf(world, map, character);
    if (const auto turn = plainTurn(world, word, c.direction, true)) return *turn;
    if ((word & command::TowardTarget) != 0) return stepToward(world, map, character);
    if ((word & command::AwayFromPlayer) != 0) {
        const std::int32_t player = localCharacterOn(world, map);
        if (player < 0) return NoStep;
        const Character& p = characterOf(world, map, player);
        return turned(facingToward(c.x, c.y, p.x, p.y), 4);
    }
    if ((word & command::Home) != 0) {
        const std::int32_t next =
            walkCharacterTo(world, map, character, true, c.homeCellX, c.homeCellY, NoFinalFacing, false);
        if (next == NoStep) characterOf(world, map, character).aiTimer = PathRetryDelayMs;
        return next;
    }
    return NoStep;
}

// A door that swings toward a character walking north (down only) or south (up only) would press it: the
// character backs off three cells and walks back, with these words on top of its queue.
void queueBackOff(Character& c, std::int32_t direction, std::int32_t openStyle) {
    using enum DoorOpenStyle;
    const auto style = static_cast<DoorOpenStyle>(openStyle);
    const bool pressedNorth = direction == 2 && (style == RotateLeftDownOnly || style == RotateRightDownOnly);
    const bool pressedSouth = direction == 6 && (style == RotateLeftUpOnly || style == RotateRightUpOnly);
    if (!pressedNorth && !pressedSouth) return;
    const std::int32_t away = pressedSouth ? NorthOnly : SouthOnly;
    const std::int32_t back = pressedSouth ? SouthOnly : NorthOnly;
    const std::int32_t top = wholeSum(c.commandQueueTop, 2 * BackOffCells);
    c.commandQueue.resize(static_cast<std::size_t>(top) + 1);
    for (std::int32_t i = 0; i < BackOffCells; ++i) {
        c.commandQueue[static_cast<std::size_t>(top - i)] = away;
        c.commandQueue[static_cast<std::size_t>(top - BackOffCells - i)] = back;
    }
    c.commandQueueTop = top;
}

// Starts a step of length pixels in direction: the walker reserves the box it walks to.
void beginStep(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t direction,
               float length, const Rect& rect) {
    Character& c = characterOf(world, map, character);
    c.stepDirection = direction;
    c.stepDistance = length;
    c.reservedBox = rect;
    notePlaced(world, map, IndexedKind::Character, character);
}

// A step begun: its direction (NoStep none), and whether it only takes the walker aside round a corner, the
// word's own step still to come.
struct StepStart {
    std::int32_t direction = NoStep;
    bool aside = false;
};

// Tries the step; a word that searches (bits 14, 15, 17) goes round clockwise from the refused direction,
// the first once more at the end. A walker that neither searches nor keeps to a leash, stopped by something
// other than a character whose end lies within a few pixels of its side, steps that far aside first, as the
// player's walk slides round a corner.
StepStart startStep(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t word,
                    std::int32_t direction) {
    const bool searches = (word & (command::RandomFacing | command::RandomNewFacing | command::AwayFromPlayer)) != 0;
    const bool leash = (word & command::Leash) != 0;
    const bool forced = (word & command::Force) != 0;
    std::int32_t firstTried = NoStep;
    Rect rect{};
    QueryHit found;
    for (;;) {
        characterOf(world, map, character).stepDirection = direction;
        found = testCharacterStep(world, map, character, direction, StepLength, rect, leash);
        if (!found.hit || forced) {
            beginStep(world, map, character, direction, StepLength, rect);
            return {direction};
        }
        if (!searches) break;
        if (firstTried == NoStep) {
            firstTried = direction;
        } else if (direction == firstTried) {
            break;
        }
        direction = turned(direction, 1);
    }
    const std::int32_t door = found.door;
    // A walker has no keypad: it opens only a door whose lock its keys undo.
    if (door >= 0 &&
        doorLock(element(world.state.maps[map].doors, door), inventoryOf(world, map, character)) == DoorLock::None) {
        setDoorMotion(world, map, door, direction, character);
        const std::uint8_t style = element(world.state.maps[map].doors, door).openStyle;
        queueBackOff(characterOf(world, map, character), direction, style);
        return {};
    }
    if (searches || leash || found.character >= 0) return {};
    const std::int32_t shift = cornerSlide(world, map, character, direction, StepLength, 0.0f);
    if (shift == 0) return {};
    // Along x for a step north or south, along y for one east or west.
    const bool across = direction == 2 || direction == 6;
    const Character& c = characterOf(world, map, character);
    const auto pixels = static_cast<float>(shift);
    rect = across ? characterBox(c.x + pixels, c.y) : characterBox(c.x, c.y + pixels);
    beginStep(world, map, character, across ? (shift < 0 ? 0 : 4) : (shift < 0 ? 2 : 6),
              static_cast<float>(std::abs(shift)), rect);
    return {direction, true};
}

// A walker inside solids steps out its way (wayOut) before the word's own step, which is still to come (a path
// cannot start inside a post).
StepStart stepOutOfSolid(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const Character& c = characterOf(world, map, character);
    const StepShift out = wayOut(world, map, character, characterBox(c.x, c.y), 0.0f);
    if (!out) return {};
    const std::int32_t direction = out.x != 0 ? (out.x < 0 ? 0 : 4) : (out.y < 0 ? 2 : 6);
    const std::int32_t pixels = std::abs(out.x != 0 ? out.x : out.y);
    const Rect rect = characterBox(c.x + static_cast<float>(out.x), c.y + static_cast<float>(out.y));
    beginStep(world, map, character, direction, static_cast<float>(pixels), rect);
    return {direction, true};
}

// A face word's turn: its plain turns without bit 12, then toward the attack target or the player's
// character, away from the player's character, or toward the home cell.
std::int32_t faceDirection(const WorldContext& world, std::int32_t map, const Character& c, std::int32_t word) {
    if (const auto turn = plainTurn(world, word, c.direction, false)) return *turn;
    const auto& characters = world.state.maps[map].characters;
    if ((word & command::TowardTarget) != 0) {
        const std::int32_t target = c.attackTarget >= 0 ? c.attackTarget : localCharacterOn(world, map);
        const Character* t = entryOrNull(characters, target);
        if (t == nullptr) return c.direction;
        const Vehicle* v = entryOrNull(world.state.maps[map].vehicles, t->vehicleIndex);
        return v != nullptr ? facingToward(c.x, c.y, v->x, v->y) : facingToward(c.x, c.y, t->x, t->y);
    }
    if ((word & command::AwayFromPlayer) != 0) {
        const Character* p = entryOrNull(characters, localCharacterOn(world, map));
        return p != nullptr ? turned(facingToward(c.x, c.y, p->x, p->y), 4) : c.direction;
    }
    if ((word & command::Home) != 0) {
        return angleToFacing(angleBetween(wholePixel(c.x - 16.0f), wholePixel(c.y - 16.0f),
                                          wholeProduct(c.homeCellX, CellSize), wholeProduct(c.homeCellY, CellSize)));
    }
    return c.direction;
}

void useUp(Character& c, Source source) {
    if (source == Source::Queue) {
        c.commandQueueTop -= 1;
        c.commandQueue.resize(static_cast<std::size_t>(c.commandQueueTop + 1));
    } else if (source == Source::Route && !c.movePath.empty()) {
        c.movePathIndex = (c.movePathIndex + 1) % static_cast<std::int32_t>(c.movePath.size());
    }
}

}  // namespace

void runCharacterCommand(const WorldContext& world, std::int32_t map, std::int32_t character,
                         std::int32_t frameElapsedMs) {
    ChosenCommand command = chooseCommand(characterOf(world, map, character));
    const std::int32_t word = command.word;
    std::int32_t chosen = NoStep;
    {
        Character& c = characterOf(world, map, character);
        if (c.aiTimer > 0) {
            c.aiTimer -= frameElapsedMs;
            chosen = c.direction;
        }
    }
    if ((word & command::Walk) != 0 && chosen == NoStep) {
        const std::int32_t wanted = walkDirection(world, map, character, word);
        // A walker inside solids steps out first: the word's step, tested only where it ends, could begin across
        // a wall into free ground that the walk there cannot cross, and the walker would stand against it for good.
        StepStart start = stepOutOfSolid(world, map, character);
        if (start.direction == NoStep && wanted != NoStep) start = startStep(world, map, character, word, wanted);
        chosen = start.direction;
        // A step aside leaves the word to be used when its own step is taken.
        if (start.aside) command.source = Source::None;
        if (chosen == NoStep) {
            // No step: the word stays where it is and is tried again next frame.
            Character& c = characterOf(world, map, character);
            c.walkFrame = 0;
            chosen = c.direction;
            command.source = Source::None;
        }
    }
    Character& c = characterOf(world, map, character);
    const bool face = (word & command::Face) != 0;
    if (face && (word & command::Walk) != 0) {
        c.direction = chosen;
    } else if (face) {
        c.direction = faceDirection(world, map, c, word);
        c.walkFrame = 0;
    }
    useUp(c, command.source);
}

}  // namespace yeb
