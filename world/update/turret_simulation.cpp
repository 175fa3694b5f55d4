/*
 * Runs a map's turrets once per frame. For each self-aiming turret the barrel's ray picks a
 * candidate, which may become the target and be fired at; the target then sets the turning
 * direction, and the barrel turns last. The steps share the turret's record, mainly turretTarget,
 * sweepState and direction. Target changes raise event scripts in the middle of this, so most
 * steps fetch the record again by index, and the list is held while they run.
 */
#include "world/update/turret_simulation.h"

#include <cmath>

#include "data/numeric.h"
#include "game/map_records.h"
#include "world/collision_queries.h"
#include "world/combat_access.h"
#include "world/team_relations.h"
#include "world/weapons.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

constexpr float HoldWithin = 0.05f;  // radians between barrel and target where the barrel holds still

struct Pivot {
    std::int32_t x;
    std::int32_t y;
};

Turret& turretOf(const WorldContext& world, std::int32_t map, std::int32_t turret) {
    return element(world.state.maps[map].turrets, turret);
}

bool aimsByItself(const Turret& t) {
    return t.canMove != 0 && t.mannedBy < 0 && t.automatic == 1;
}

// The centre of the rectangle. Widening to 64 bits keeps right minus left from overflowing; left
// 10 and right 30 give 20 / 2 + 10 = 20.
Pivot pivotOf(const Rect& r) {
    const double x = static_cast<double>(static_cast<std::int64_t>(r.right) - r.left) / 2.0 + r.left;
    const double y = static_cast<double>(static_cast<std::int64_t>(r.bottom) - r.top) / 2.0 + r.top;
    return {roundWhole(x), roundWhole(y)};
}

void raiseTurretEvent(const WorldContext& world, std::int32_t map, std::int32_t turret, std::int32_t event,
                      std::int32_t character) {
    raiseEvent(world, {.ownerKind = ScriptOwnerKind::turret,
                       .ownerIndex = turret,
                       .event = event,
                       .map = map,
                       .relateCharacter = character,
                       .relateTurret = turret});
}

// A living character the turret's team regards as hostile; an index that names no character is none.
bool validTarget(const WorldContext& world, std::int32_t map, std::int32_t team, std::int32_t character) {
    const Character* c = entryOrNull(world.state.maps[map].characters, character);
    return c != nullptr && hostileTowards(world.state.teams, team, c->team) && (c->state == 0 || c->state == 1);
}

void loseTarget(const WorldContext& world, std::int32_t map, std::int32_t turret) {
    Turret& t = turretOf(world, map, turret);
    // A holding barrel does not turn, so without this it would stay frozen once its target is
    // gone.
    if (t.sweepState == HoldingOnTarget) t.sweepState = TurningUp;
    raiseTurretEvent(world, map, turret, TurretTargetLostEvent, t.turretTarget);
    // Cleared only after the event, so the script still finds the lost target in the record.
    turretOf(world, map, turret).turretTarget = -1;
}

// The first character of the map's list that the barrel's ray crosses; -1 when it meets none (walls alone
// do not count).
std::int32_t characterOnRay(const WorldContext& world, std::int32_t map, std::int32_t turret, Pivot pivot) {
    // The ray starts at the pivot and is as long as the turret's range: range 100 at direction 0
    // reaches 100 along x and 0 along y.
    const Turret& t = turretOf(world, map, turret);
    const double range = t.range;
    const MathYebLineSegment ray = segmentFrom(pivot.x, pivot.y, range * std::cos(static_cast<double>(t.direction)),
                                               std::sin(static_cast<double>(t.direction)) * range);
    return findLineCollision(world, map, ray, TurretSightHeight, QueryKinds::Walls | QueryKinds::Characters,
                             {.turret = turret})
        .character;
}

bool sightBlocked(const WorldContext& world, std::int32_t map, std::int32_t turret, Pivot pivot,
                  std::int32_t candidate) {
    const Character& c = characterOf(world, map, candidate);
    const MathYebLineSegment sight{pivot.x, pivot.y, roundPixel(c.x), roundPixel(c.y)};
    return findLineCollision(world, map, sight, TurretSightHeight, {.character = candidate, .turret = turret}).hit;
}

// The character on the ray becomes the target when it is in clear sight, hostile and alive, and is fired at.
void consider(const WorldContext& world, std::int32_t map, std::int32_t turret, Pivot pivot, std::int32_t candidate) {
    if (sightBlocked(world, map, turret, pivot, candidate)) {
        // A hidden candidate costs the turret its target only when it is that target; another
        // hidden character changes nothing.
        if (candidate == turretOf(world, map, turret).turretTarget) loseTarget(world, map, turret);
        return;
    }
    if (!validTarget(world, map, turretOf(world, map, turret).team, candidate)) return;
    const std::int32_t old = turretOf(world, map, turret).turretTarget;
    if (candidate != old) {
        // The loss is raised before the gain, and the new index is stored after both. Going from 3
        // to 5 raises event 2 for 3, then event 1 for 5.
        if (old >= 0) raiseTurretEvent(world, map, turret, TurretTargetLostEvent, old);
        raiseTurretEvent(world, map, turret, TurretTargetGainedEvent, candidate);
        turretOf(world, map, turret).turretTarget = candidate;
    }
    const Turret& t = turretOf(world, map, turret);
    // The shot leaves along the barrel as it points now, before this frame's turn, not along the
    // exact line to the target.
    if (t.weapon >= 0) fireTurret(world, map, turret, -1, t.direction, 1.0f);
}

// Follows the target: lost when no longer a valid target or beyond the tolerance, else the barrel turns
// toward it or holds still on it. The two headings are compared within half a turn either way.
void track(const WorldContext& world, std::int32_t map, std::int32_t turret, Pivot pivot) {
    const Turret& t = turretOf(world, map, turret);
    if (t.turretTarget < 0) return;
    if (!validTarget(world, map, t.team, t.turretTarget)) {
        loseTarget(world, map, turret);
        return;
    }
    const Character& target = characterOf(world, map, t.turretTarget);
    const float toTarget = angleBetween(pivot.x, pivot.y, roundPixel(target.x), roundPixel(target.y));
    // Barrel 6.2 and target 0.1 differ by -6.1, which becomes about 0.18, so the barrel turns up
    // across the wrap instead of almost a full turn down.
    const float d = normaliseAngle(wrapAngle2Pi(toTarget) - wrapAngle2Pi(t.direction));
    if (std::fabs(d) > t.trackTolerance) {
        loseTarget(world, map, turret);
        return;
    }
    Turret& aiming = turretOf(world, map, turret);
    // Set anew each frame while there is a target, overriding the sweep: d 0.18 turns up, -0.2
    // turns down and 0.03 holds.
    aiming.sweepState = d > HoldWithin ? TurningUp : (d < -HoldWithin ? TurningDown : HoldingOnTarget);
}

void turn(Turret& t, std::int32_t elapsedMs) {
    const float amount = t.rotationSpeed * static_cast<float>(elapsedMs);
    const bool limited = !turnsWithoutLimits(t);
    if (t.sweepState == TurningUp) {
        t.direction += amount;
        if (limited && t.direction > t.angleMax) {
            t.direction = t.angleMax;
            t.sweepState = TurningDown;
        }
    } else if (t.sweepState == TurningDown) {
        t.direction -= amount;
        if (limited && t.direction < t.angleMin) {
            t.direction = t.angleMin;
            t.sweepState = TurningUp;
        }
    }
    // A limited barrel is not reduced, because its direction is compared directly with angleMin
    // and angleMax.
    if (!limited) t.direction = reduceHeading(t.direction);
}

// Considering comes before tracking, so a target gained this frame already steers this frame's
// turn.
void aim(const WorldContext& world, std::int32_t map, std::int32_t turret, std::int32_t elapsedMs) {
    const Pivot pivot = pivotOf(turretOf(world, map, turret).rect);
    const std::int32_t candidate = characterOnRay(world, map, turret, pivot);
    if (candidate >= 0) consider(world, map, turret, pivot, candidate);
    track(world, map, turret, pivot);
    turn(turretOf(world, map, turret), elapsedMs);
}

}  // namespace

void updateMapTurrets(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    const auto count = static_cast<std::int32_t>(world.state.maps[map].turrets.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const ListHoldScope hold(world.state, map, HeldList::Turrets);
        if (aimsByItself(turretOf(world, map, i))) aim(world, map, i, frameElapsedMs);
        Turret& t = turretOf(world, map, i);
        // Runs for manned and idle turrets too. It may end below zero, as 10 less 16 gives -6, and
        // then stays there.
        if (t.cooldown > 0) t.cooldown -= frameElapsedMs;
    }
}

}  // namespace yeb
