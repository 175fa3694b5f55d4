/*
 * Advances a character's vertical motion, weapon cooldown, hurt and damage-number timers, and its
 * presence in zones. The cooldown step reports a melee swing with its rectangle, and
 * strikeCharacterSwing later turns that report into damage. Falling ends in land, whether on the
 * floor or on top of something solid, and land settles both damage and state. Damage and script
 * events may change the world, so characters and zones are looked up again by index after them.
 */
#include "world/update/character_physics.h"

#include <cmath>

#include "data/held_sums.h"
#include "data/numeric.h"
#include "game/map_objects.h"
#include "world/area_strikes.h"
#include "world/character_steps.h"
#include "world/collision_queries.h"
#include "world/combat_access.h"
#include "world/damage.h"
#include "world/gravity.h"
#include "world/spatial_index.h"
#include "world/world_objects.h"

namespace yeb {
namespace {

constexpr double CharacterGravity = 4.0;
// An eighth of the normal pull; land also spares this state any fall damage.
constexpr double SoftFallGravity = 0.5;
constexpr float FigureGravity = 2 * SingleGravity;
constexpr std::int32_t LiftStep = 16;  // a lift ends on a multiple of this height
constexpr std::int32_t SwingPhases = 8;
constexpr std::int32_t StrikePhase = 4;

// What the character sees ahead of it when it swings: the amounts added to its box's edges, by facing.
Rect swingRect(const Rect& box, std::int32_t direction) {
    Rect by{};
    if (direction == 0) {
        by = makeRect(-48, -32, 4, 32);
    } else if (direction >= 1 && direction <= 3) {
        by = makeRect(-32, -48, 32, 4);
    } else if (direction == 4) {
        by = makeRect(-4, -32, 48, 32);
    } else {
        by = makeRect(-32, -4, 32, 48);
    }
    return makeRect(wholeSum(box.left, by.left), wholeSum(box.top, by.top), wholeSum(box.right, by.right),
                    wholeSum(box.bottom, by.bottom));
}

// Gives null for an empty equipment list, an item that is no weapon and a weapon of another kind;
// the cooldown then still runs but yields no swing.
const ItemType* meleeWeaponOf(const WorldContext& world, const Character& c) {
    if (c.equipment.empty()) return nullptr;
    const ItemType* type = entryOrNull(world.data.itemTypes, c.equipment[WeaponSlot].itemType);
    if (type == nullptr || type->kind != WeaponItem || type->weaponKind != MeleeWeapon) return nullptr;
    return type;
}

// Whether the cooldown passed the striking point of the swing on its way from old to now.
bool swingStrikes(std::int32_t interval, std::int32_t old, std::int32_t now) {
    // An interval of 0 would divide by zero below, so the strike falls on the moment the cooldown
    // runs out.
    if (interval == 0) return old > 0 && now <= 0;
    const auto phase = [interval](std::int32_t cooldown) {
        return std::floor((static_cast<double>(interval) - cooldown) / interval * SwingPhases);
    };
    // The strike comes halfway through the interval. With interval 800, a cooldown going from 410
    // to 390 passes from phase 3 to phase 4 and strikes. Comparing both ends means a long frame
    // cannot jump over the point, and the frames after it do not strike again.
    return phase(old) < StrikePhase && phase(now) >= StrikePhase;
}

// Whether the character's box meets anything solid at height z; met gets the character it meets, -1 none.
bool boxBlocked(const WorldContext& world, std::int32_t map, std::int32_t character, float z, std::int32_t& met) {
    const Rect box = characterOf(world, map, character).collisionBox;
    const QueryHit found = findRectCollision(world, map, box, z, {.character = character});
    met = found.character;
    return found.hit;
}

// Floating holds just in the normal state, so a character with such a body falls like any other
// once it is dying.
bool floats(const WorldContext& world, const Character& c) {
    const CharacterPiece* body = bodyPieceOf(world.data, c);
    return body != nullptr && (body->bodyFlags & FloatingBody) != 0 && c.state == CharacterNormal;
}

std::int32_t hitPoints(const Character& c) {
    return c.stats.empty() ? 0 : c.stats[HitPoints].current;
}

// The fall damage of a landing at speed (pixels per ms, upward positive); a fall too fast to count kills.
std::int32_t fallDamage(double speed) {
    // Example: a speed of -0.5 gives 3 points of damage, and -1.2 gives 10.
    const double amount = std::nearbyint((speed + 0.2) * -10.0);
    // The comparison is made as double because converting a value too large for 32 bits would be
    // undefined.
    return amount >= static_cast<double>(Unlimited) ? Unlimited : static_cast<std::int32_t>(amount);
}

void land(const WorldContext& world, std::int32_t map, std::int32_t character, double speed) {
    // Damage comes before the state is written: the soft-fall test needs the old state, and the
    // damage may itself change the state or hit points that the next step reads.
    if (characterOf(world, map, character).state != CharacterSoftFall && speed < HarmlessLandingSpeed) {
        damageCharacter(world, map, character, fallDamage(speed), {.character = character});
    }
    Character& c = characterOf(world, map, character);
    // A landing ends any falling state. Just a dying character without hit points becomes dead;
    // one that still has some returns to normal.
    c.state = c.state == CharacterDying && hitPoints(c) <= 0 ? CharacterDead : CharacterNormal;
    notePlaced(world, map, IndexedKind::Character, character);
}

// The event belongs to the character underneath, with the one that landed as the related
// character; which event it is depends on whether the lander belongs to a player.
void raiseLandedOn(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t below) {
    const bool party = characterOf(world, map, character).playerIndex >= 0;
    ScriptRun run;
    run.ownerKind = ScriptOwnerKind::character;
    run.ownerIndex = below;
    run.event = party ? TouchedByPartyEvent : TouchedByOtherEvent;
    run.map = map;
    run.relateCharacter = character;
    raiseEvent(world, run);
}

bool hasLines(const Zone& zone, std::int32_t event) {
    return !zone.scripts[static_cast<std::size_t>(event)].lines.empty();
}

void raiseZoneEvent(const WorldContext& world, std::int32_t map, std::int32_t zone, std::int32_t event,
                    std::int32_t character) {
    ScriptRun run;
    run.ownerKind = ScriptOwnerKind::zone;
    run.ownerIndex = zone;
    run.event = event;
    run.map = map;
    run.relateCharacter = character;
    raiseEvent(world, run);
}

}  // namespace

// The rectangle is taken from the box and facing at this moment and returned, not struck here. The
// cooldown may end below zero, which the first test treats as ready.
MeleeSwing coolCharacterWeapon(const WorldContext& world, std::int32_t map, std::int32_t character,
                               std::int32_t frameElapsedMs) {
    Character& c = characterOf(world, map, character);
    if (c.weaponCooldown <= 0) return {};
    const std::int32_t old = c.weaponCooldown;
    c.weaponCooldown = wholeDifference(old, frameElapsedMs);
    const ItemType* weapon = meleeWeaponOf(world, c);
    if (weapon == nullptr || !swingStrikes(weapon->interval, old, c.weaponCooldown)) return {};
    return {true, swingRect(c.collisionBox, c.direction)};
}

void fallAndLandCharacter(const WorldContext& world, std::int32_t map, std::int32_t character,
                          std::int32_t frameElapsedMs) {
    std::int32_t met = -1;
    // A character already caught in something solid at its height gets neither gravity nor a lift
    // in this frame.
    if (boxBlocked(world, map, character, characterOf(world, map, character).z, met)) return;
    bool landed = false;
    double landingSpeed = 0.0;
    {
        Character& c = characterOf(world, map, character);
        if (!floats(world, c)) {
            const double k = c.state == CharacterSoftFall ? SoftFallGravity : CharacterGravity;
            // The speed is updated first and the height then uses the new speed; a floating
            // character skips both.
            c.verticalSpeed = c.verticalSpeed - k * (frameElapsedMs * Gravity);
            c.z = static_cast<float>(c.z + frameElapsedMs * c.verticalSpeed);
        }
        if (c.z < c.floorHeight) {
            // Kept before the speed is cleared, since land works out the damage from it.
            landingSpeed = c.verticalSpeed;
            c.z = c.floorHeight;
            c.verticalSpeed = 0.0;
            landed = true;
            land(world, map, character, landingSpeed);
        }
    }
    // The lift: up to the next multiple of 16 while the box still meets something. A box caught in what
    // has no top (a border wall) is put back where the lift began and waits there.
    const float before = characterOf(world, map, character).z;
    for (std::int32_t lifts = 0;; ++lifts) {
        if (!boxBlocked(world, map, character, characterOf(world, map, character).z, met)) return;
        if (lifts == MostLifts) {
            characterOf(world, map, character).z = before;
            return;
        }
        // True just on the first lift of a character that did not reach the floor: meeting
        // something solid ends its fall, and the speed is kept for land. Later lifts, or a floor
        // landing before, do not count as another landing.
        if (!landed) {
            Character& c = characterOf(world, map, character);
            landingSpeed = c.verticalSpeed;
            c.verticalSpeed = 0.0;
        }
        // Raised before the lift, and once for each lift that still meets a character; the script
        // may move things, hence the fresh lookup after it.
        if (met >= 0) raiseLandedOn(world, map, character, met);
        Character& c = characterOf(world, map, character);
        // The added 1 makes a height already on a multiple rise too: 32 becomes 48, while 20.5
        // becomes 32 and 15.5 becomes 16. Without it the loop would test the same height again.
        c.z = static_cast<float>(wholeProduct(LiftStep, ceilingInt((std::floor(c.z) + 1.0) / LiftStep)));
        if (!landed) {
            landed = true;
            land(world, map, character, landingSpeed);
        }
    }
}

// A negative timer means nothing is running, so each timer stops by itself after passing zero.
void advanceCharacterTimers(Character& c, std::int32_t frameElapsedMs) {
    if (c.hurtTimer >= 0) c.hurtTimer -= frameElapsedMs;
    if (c.damageNumberTimer < 0) return;
    const auto elapsed = static_cast<float>(frameElapsedMs);
    c.damageNumberTimer -= frameElapsedMs;
    c.damageNumberSpeed = c.damageNumberSpeed - elapsed * FigureGravity;
    c.damageNumberHeight = c.damageNumberHeight + c.damageNumberSpeed * elapsed;
    if (c.damageNumberHeight <= 0.0f) {
        c.damageNumberHeight = 0.0f;
        // The figure bounces with half its speed: falling at -0.2 it goes up again at 0.1. The
        // test for a downward speed keeps a figure already rising from being turned back.
        if (c.damageNumberSpeed < 0.0f) c.damageNumberSpeed = c.damageNumberSpeed * -0.5f;
    }
}

void strikeCharacterSwing(const WorldContext& world, std::int32_t map, std::int32_t character,
                          const MeleeSwing& swing) {
    if (!swing.due) return;
    // Uses the rectangle stored in the swing, so movement since the cooldown step does not shift
    // the blow; the striker itself is left out.
    strikeArea(world, map, swing.rect, 0.0f, {.character = character}, 0.0f, 0, -1, false);
}

void trackCharacterZones(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const bool party = characterOf(world, map, character).playerIndex >= 0;
    // Cleared before the events, so that a flag set again while they run survives this call.
    characterOf(world, map, character).characterFlags &= ~BoxChanged;
    const std::int32_t enter = party ? PartyEntersZoneEvent : OtherEntersZoneEvent;
    const std::int32_t leave = party ? PartyLeavesZoneEvent : OtherLeavesZoneEvent;
    // The events may change the zones: each is looked up again, and the list may end early.
    for (std::int32_t z = 0; static_cast<std::size_t>(z) < world.state.maps[map].zones.size(); ++z) {
        const Zone& zone = world.state.maps[map].zones[static_cast<std::size_t>(z)];
        // Zones with neither script are passed over entirely and do not become the character's
        // zoneInside.
        if (!hasLines(zone, enter) && !hasLines(zone, leave)) continue;
        Character& c = characterOf(world, map, character);
        const bool inside = zone.noRect == 0 && rectsMeet(zone.rect, c.collisionBox);
        if (inside && c.zoneInside != z) {
            // Written before the event, so the script already sees the new zone. The local zone
            // reference is not used after the event, which may have changed the list.
            c.zoneInside = z;
            // A zone with noRect set counts as outside, so one that loses its rectangle while the
            // character is in it raises the leave event on the next pass.
            raiseZoneEvent(world, map, z, enter, character);
        } else if (!inside && c.zoneInside == z) {
            c.zoneInside = -1;
            raiseZoneEvent(world, map, z, leave, character);
        }
    }
}

}  // namespace yeb
