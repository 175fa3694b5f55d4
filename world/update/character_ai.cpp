/*
 * Runs a state machine on aiState: idle and homeward characters search, a found target starts the
 * chase, and chase, approach and attack in place hand over to one another by distance and line of
 * fire until loseTarget ends the fight. attackTarget is the memory between frames, and aiBehaviour
 * is the command word left for the command step, which does the walking. Changes of target raise
 * script events that may alter the world, so characters travel as indices and are looked up again
 * after such calls.
 */
#include "world/update/character_ai.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/geometry.h"
#include "data/numeric.h"
#include "world/character_steps.h"
#include "world/collision_queries.h"
#include "world/combat_access.h"
#include "world/command_word.h"
#include "world/death.h"
#include "world/projectiles.h"
#include "world/spatial_index.h"
#include "world/team_relations.h"
#include "world/update/local_character.h"
#include "world/weapons.h"

namespace yeb {
namespace {

constexpr std::int32_t IdleAi = 0;
constexpr std::int32_t ApproachAi = 2;
constexpr std::int32_t AttackInPlaceAi = 3;

constexpr float SightRadius = 640.0f;
constexpr std::int64_t SightSquared = 409600;  // 640 squared: a target must be nearer
constexpr float IdleCone = EighthTurn;         // either side of the facing
constexpr float HomewardCone = 1.0519888f;
constexpr float LineHeight = 38.0f;
// The leash is measured twice, once as a length and once squared; LeashSquared is 960 squared and
// has to change together with this value.
constexpr double LeashDistance = 960.0;
constexpr std::int64_t LeashSquared = 921600;
// The two melee reaches differ: at 50 pixels a character attacking in place goes back to
// approaching, while an approaching one is not yet sent back to the chase, which takes 64.
constexpr double MeleeStartReach = 64.0;
constexpr double MeleeKeepReach = 48.0;

// The line from the character to its target (or the vehicle the target sits in), its squared length in
// whole pixels, and the distance the states compare with their reach.
struct Sight {
    MathYebLineSegment segment{};
    // Measured between the two centres even for a target in a vehicle; the search for the nearest
    // target compares this one, not distance.
    std::int64_t squared = 0;
    // Reduced by half the vehicle type's height when the target rides, so it can drop below zero
    // close to a large vehicle.
    double distance = 0.0;
    // Handed to the line test as the vehicle to pass through; otherwise the target's own vehicle
    // would shield it. It stays -1 for a target on foot.
    std::int32_t targetVehicle = -1;
};

const std::vector<Character>& charactersOf(const WorldContext& world, std::int32_t map) {
    return world.state.maps[map].characters;
}

// The target is resolved before anything else is read, so an index without an entry simply gives
// false. Hostility is asked from the character's team towards the target's, in that direction.
bool validTarget(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t target) {
    const Character* t = entryOrNull(charactersOf(world, map), target);
    if (t == nullptr) return false;
    const Character& c = characterOf(world, map, character);
    return hostileTowards(world.state.teams, c.team, t->team) && t->nonExistent == 0 &&
           (t->state == 0 || t->state == 1);
}

// Both indices must name existing characters. Example: a target 30 pixels across and 40 down gives
// squared 2500 and distance 50; if it sits in a vehicle whose type is 40 high, distance becomes 30
// and squared stays 2500.
Sight targetDistance(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t target) {
    const Character& c = characterOf(world, map, character);
    const Character& t = characterOf(world, map, target);
    Sight sight;
    float px = t.x;
    float py = t.y;
    double shortenedBy = 0.0;
    if (const Vehicle* v = entryOrNull(world.state.maps[map].vehicles, t.vehicleIndex)) {
        px = v->x;
        py = v->y;
        sight.targetVehicle = t.vehicleIndex;
        if (const VehicleType* type = entryOrNull(world.data.vehicleTypes, v->vehicleType)) {
            shortenedBy = type->height / 2.0;
        }
    }
    sight.segment = {roundPixel(c.x), roundPixel(c.y), roundPixel(px), roundPixel(py)};
    // Widened to 64 bits before subtracting, so that neither the difference nor its square can
    // overflow for far-apart positions.
    const std::int64_t dx = static_cast<std::int64_t>(sight.segment.x2) - sight.segment.x1;
    const std::int64_t dy = static_cast<std::int64_t>(sight.segment.y2) - sight.segment.y1;
    sight.squared = dx * dx + dy * dy;
    sight.distance = std::sqrt(static_cast<double>(sight.squared)) - shortenedBy;
    return sight;
}

float aimOf(const Sight& sight) {
    return angleBetween(sight.segment.x1, sight.segment.y1, sight.segment.x2, sight.segment.y2);
}

// Whether anything but the skipped characters, the skipped team and the target's vehicle stops the line at
// the height of a shot; zones do not.
bool lineBlocked(const WorldContext& world, std::int32_t map, const Sight& sight, std::int32_t skipCharacter,
                 std::int32_t skipCharacter2, std::int32_t skipTeam) {
    return findLineCollision(world, map, sight.segment, LineHeight,
                             {.character = skipCharacter,
                              .otherCharacter = skipCharacter2,
                              .team = skipTeam,
                              .vehicle = sight.targetVehicle})
        .hit;
}

bool lineOfFireBlocked(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t target,
                       const Sight& sight) {
    // Shooter and target are passed over but no team is, so a comrade standing between them blocks
    // the shot.
    return lineBlocked(world, map, sight, character, target, -1);
}

void raiseAiEvent(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t event,
                  std::int32_t related) {
    raiseEvent(world, {.ownerKind = ScriptOwnerKind::character,
                       .ownerIndex = character,
                       .event = event,
                       .map = map,
                       .relateCharacter = related});
}

// The events of a change of target; the scripts still see the old attackTarget.
void takeTarget(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t target) {
    // Keeping the same target raises nothing. Coming from -1 raises just the gained event;
    // replacing a target raises lost for the old one first, then gained for the new one.
    const std::int32_t old = characterOf(world, map, character).attackTarget;
    if (old == target) return;
    if (old >= 0) raiseAiEvent(world, map, character, LostTargetEvent, old);
    raiseAiEvent(world, map, character, GainedTargetEvent, target);
    characterOf(world, map, character).attackTarget = target;
}

void acquireTarget(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t target) {
    takeTarget(world, map, character, target);
    Character& c = characterOf(world, map, character);
    // Set even when the target was already held, so the call also restarts the chase. It comes
    // after the events, which makes these values win over what a script wrote to the two fields.
    c.aiBehaviour = command::Follow;
    c.aiState = ChaseAiState;
}

void loseTarget(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const std::int32_t old = characterOf(world, map, character).attackTarget;
    if (old != -1) {
        if (old >= 0) raiseAiEvent(world, map, character, LostTargetEvent, old);
        characterOf(world, map, character).attackTarget = -1;
    }
    // Looked up after the event, so a followTarget changed by the script already counts: a
    // character with someone to follow idles and follows, one without walks home.
    Character& c = characterOf(world, map, character);
    const bool follows = c.followTarget >= 0;
    c.aiState = follows ? IdleAi : ReturnHomeAiState;
    c.aiBehaviour = follows ? command::Follow : command::ReturnHome;
}

// The controlled character, when the map's alarm is on and it is a target for this character; -1 otherwise.
std::int32_t alarmTarget(const WorldContext& world, std::int32_t map, std::int32_t character) {
    if (world.state.maps[map].alarm == 0) return -1;
    const std::int32_t controlled = localCharacterOn(world, map);
    return controlled >= 0 && validTarget(world, map, character, controlled) ? controlled : -1;
}

// Every character that may stand within sight, in ascending index and above `after`: those whose box the
// index finds near the character, and those sitting in a vehicle (seen where the vehicle is): its driver and
// the riders of the driving party.
std::vector<std::int32_t> sightCandidates(const WorldContext& world, std::int32_t map, std::int32_t character,
                                          std::int32_t after) {
    Map& m = world.state.maps[map];
    const Character& c = characterOf(world, map, character);
    const QueryReach reach = around(roundPixel(c.x), roundPixel(c.y), SightRadius);
    // The box is a coarse filter; scanForTarget does the exact distance test.
    std::vector<std::int32_t> list = candidates(m, IndexedKind::Character, reach);
    for (const Vehicle& v : m.vehicles) {
        if (v.driver >= 0) list.push_back(v.driver);
    }
    for (const Player& p : world.state.players) {
        if (p.mapIndex != map) continue;
        for (const PartyMember& member : p.party) {
            const Character* rider = entryOrNull(m.characters, member.character);
            if (rider != nullptr && rider->vehicleIndex >= 0) list.push_back(member.character);
        }
    }
    // Passing -1 keeps every index from 0 up; passing the last accepted target keeps just those
    // not yet examined.
    std::erase_if(list, [after](std::int32_t t) { return t <= after; });
    std::sort(list.begin(), list.end());
    // A driver or rider can be found by the index and by the vehicle or party loop as well;
    // sorting first brings such doubles together for unique.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// Picks the nearest valid target inside the cone with a clear line. Each candidate nearer than the
// best so far is taken at once, with its events: with character 5 at 300 pixels and character 9 at
// 200, the scan takes 5, then drops it for 9. The comparison is strict, so of two equally distant
// ones the lower index stays.
void scanForTarget(const WorldContext& world, std::int32_t map, std::int32_t character, float cone, bool skipOwnTeam) {
    std::int64_t best = SightSquared;
    // Read once before the events: characters above this bound are not considered in this scan,
    // and because the list is sorted the loop can stop at the first of them.
    const std::int32_t upper = upperBound(charactersOf(world, map));
    std::vector<std::int32_t> list = sightCandidates(world, map, character, -1);
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::int32_t t = list[k];
        if (t > upper) break;
        if (t == character || !validTarget(world, map, character, t)) continue;
        const Sight sight = targetDistance(world, map, character, t);
        if (sight.squared >= best) continue;
        const Character& c = characterOf(world, map, character);
        if (!angleWithinDirection(aimOf(sight), c.direction, cone)) continue;
        // With skipOwnTeam, comrades in between do not hide the target, and the looking character
        // is passed over as a member of that team. Without it, just the two ends are skipped and a
        // comrade does block the view.
        const bool blocked = skipOwnTeam ? lineBlocked(world, map, sight, t, -1, c.team)
                                         : lineBlocked(world, map, sight, character, t, -1);
        if (blocked) continue;
        best = sight.squared;
        acquireTarget(world, map, character, t);
        // The events may have moved anyone: the rest of the list is looked up afresh.
        list = sightCandidates(world, map, character, t);
        // The unsigned wrap is intended: the loop's increment brings k back to 0. The new list
        // holds just indices above t, so the restarts come to an end.
        k = static_cast<std::size_t>(-1);
    }
}

const ItemType* weaponOf(const WorldContext& world, const Character& c) {
    if (c.equipment.empty()) return nullptr;
    return entryOrNull(world.data.itemTypes, c.equipment[WeaponSlot].itemType);
}

// Called on each frame in which a state finds its shot clear; the AI holds no timer of its own
// between shots.
void fireAt(const WorldContext& world, std::int32_t map, std::int32_t character, const Sight& sight) {
    fireCharacterWeapon(world, map, character, aimOf(sight), false,
                        characterOf(world, map, character).fireIntervalFactor);
}

void setState(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t state,
              std::int32_t behaviour) {
    Character& c = characterOf(world, map, character);
    c.aiState = state;
    c.aiBehaviour = behaviour;
    // Attacking in place is done standing, so the walk animation goes back to its first frame.
    if (state == AttackInPlaceAi) c.walkFrame = 0;
}

// The target a closing or attacking character keeps, -1 (after losing it) when it has no more reason to.
std::int32_t keptTarget(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const Character& c = characterOf(world, map, character);
    const std::int32_t t = c.attackTarget;
    // Having no weapon ends the fight here, unlike in chase, where such a character keeps its
    // target and goes on chasing.
    if (t == -1 || weaponOf(world, c) == nullptr || !validTarget(world, map, character, t)) {
        loseTarget(world, map, character);
        return -1;
    }
    return t;
}

// Works in distance bands. For an ordinary weapon of range 200, a target at 250 sends the
// character back to the chase, one at 150 is fired at while the character keeps closing in, and
// one at 80 makes it stop and attack in place.
void approach(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const std::int32_t t = keptTarget(world, map, character);
    if (t < 0) return;
    const Sight sight = targetDistance(world, map, character, t);
    // Dereferenced without a test because keptTarget has just found a weapon, and nothing between
    // the two calls raises an event.
    const ItemType& weapon = *weaponOf(world, characterOf(world, map, character));
    const bool outOfReach =
        weapon.weaponKind == MeleeWeapon ? sight.distance >= MeleeStartReach : weapon.range <= sight.distance;
    if (outOfReach) {
        characterOf(world, map, character).aiState = ChaseAiState;
        return;
    }
    // Tested before the line of fire: attackInPlace checks the line itself on the next run. A
    // used-up weapon switches as soon as it is in reach and is not fired from this state.
    if (weapon.weaponKind == UsedUpWeapon || weapon.range / 2.0 >= sight.distance) {
        setState(world, map, character, AttackInPlaceAi, command::AttackInPlace);
        return;
    }
    if (lineOfFireBlocked(world, map, character, t, sight)) {
        characterOf(world, map, character).aiState = ChaseAiState;
        return;
    }
    fireAt(world, map, character, sight);
}

// Holds the position while the target stays near enough. With range 200, a used-up weapon
// tolerates anything under 200 pixels, an ordinary one anything under 100; a melee weapon ignores
// its range and uses MeleeKeepReach.
void attackInPlace(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const std::int32_t t = keptTarget(world, map, character);
    if (t < 0) return;
    const Sight sight = targetDistance(world, map, character, t);
    const ItemType& weapon = *weaponOf(world, characterOf(world, map, character));
    const double d = sight.distance;
    bool closeIn = false;
    if (weapon.weaponKind == UsedUpWeapon) {
        closeIn = weapon.range <= d;
    } else if (weapon.weaponKind == MeleeWeapon) {
        closeIn = d >= MeleeKeepReach;
    } else {
        closeIn = !(weapon.range / 2.0 > d);
    }
    if (closeIn) {
        setState(world, map, character, ApproachAi, command::Follow);
        return;
    }
    if (lineOfFireBlocked(world, map, character, t, sight)) {
        // Follow is set along with the chase, so that the command step moves the character until
        // the line is free again.
        setState(world, map, character, ChaseAiState, command::Follow);
        return;
    }
    fireAt(world, map, character, sight);
}

// Without AiLeashBit there is no limit. With it, either a target too far from the character or a
// character too far from home is enough. Example: 600 across and 800 down from home gives 1000000,
// above 921600, although each axis alone is below 960.
bool leashExceeded(const Character& c, const Sight& sight) {
    if ((c.aiEnabled & AiLeashBit) == 0) return false;
    const std::int64_t dx = static_cast<std::int64_t>(c.homeCellX) * CellSize - roundPixel(c.x);
    const std::int64_t dy = static_cast<std::int64_t>(c.homeCellY) * CellSize - roundPixel(c.y);
    return sight.distance > LeashDistance || dx * dx + dy * dy > LeashSquared;
}

void chase(const WorldContext& world, std::int32_t map, std::int32_t character) {
    std::int32_t t = alarmTarget(world, map, character);
    Sight sight;
    // The alarm's target replaces the current one on any frame of the chase and is not subject to
    // the leash.
    if (t >= 0) {
        takeTarget(world, map, character, t);
        sight = targetDistance(world, map, character, t);
    } else {
        t = characterOf(world, map, character).attackTarget;
        if (!validTarget(world, map, character, t)) {
            loseTarget(world, map, character);
            return;
        }
        sight = targetDistance(world, map, character, t);
        if (leashExceeded(characterOf(world, map, character), sight)) {
            loseTarget(world, map, character);
            return;
        }
    }
    const ItemType* weapon = weaponOf(world, characterOf(world, map, character));
    if (weapon == nullptr) return;
    const bool inReach =
        weapon->weaponKind == MeleeWeapon ? sight.distance < MeleeStartReach : sight.distance <= weapon->range;
    // Staying in the chase state is the answer to both cases: the Follow word keeps the character
    // walking, and reach and line are tested again on the next run.
    if (!inReach || lineOfFireBlocked(world, map, character, t, sight)) return;
    if (weapon->weaponKind == UsedUpWeapon) {
        setState(world, map, character, AttackInPlaceAi, command::AttackInPlace);
        return;
    }
    characterOf(world, map, character).aiState = ApproachAi;
    // Run in the same frame, so that a character coming into reach can fire at once instead of a
    // frame later.
    approach(world, map, character);
}

void returnHome(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const std::int32_t alarm = alarmTarget(world, map, character);
    if (alarm >= 0) {
        acquireTarget(world, map, character, alarm);
        return;
    }
    scanForTarget(world, map, character, HomewardCone, false);
    Character& c = characterOf(world, map, character);
    // The scan may have found a target and changed the state to the chase; clearing the fields
    // below would then throw that target away. Both cell coordinates must match before the walk
    // counts as finished.
    if (c.aiState != ReturnHomeAiState || cellOf(c.x) != c.homeCellX || cellOf(c.y) != c.homeCellY) return;
    // A behaviour other than 0 takes precedence in the command step over the configured word and
    // the route, so clearing it lets them run again.
    c.aiBehaviour = 0;
    c.aiState = IdleAi;
    c.direction = c.homeDirection;
    c.walkFrame = 0;
    centreOnCell(world, map, character);  // the home cell is the one it stands in
}

}  // namespace

void runCharacterAi(const WorldContext& world, std::int32_t map, std::int32_t character) {
    // The state is read once, so a change made by a handler takes effect on the next call, except
    // that chase runs approach itself. A state without a case does nothing.
    switch (characterOf(world, map, character).aiState) {
        case IdleAi: {
            // An alarm needs neither sight, cone nor distance, and is therefore asked before the
            // scan.
            const std::int32_t alarm = alarmTarget(world, map, character);
            if (alarm >= 0) {
                acquireTarget(world, map, character, alarm);
            } else {
                scanForTarget(world, map, character, IdleCone, true);
            }
            break;
        }
        case ChaseAiState:
            chase(world, map, character);
            break;
        case ApproachAi:
            approach(world, map, character);
            break;
        case AttackInPlaceAi:
            attackInPlace(world, map, character);
            break;
        case ReturnHomeAiState:
            returnHome(world, map, character);
            break;
        default:
            break;
    }
}

}  // namespace yeb
