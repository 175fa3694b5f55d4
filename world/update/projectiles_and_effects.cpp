#include "world/update/projectiles_and_effects.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/geometry.h"
#include "data/numeric.h"
#include "game/dynamic_object_type_file.h"
#include "world/area_strikes.h"
#include "world/collision_queries.h"
#include "world/combat_access.h"
#include "world/gravity.h"
#include "world/update/looks.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

constexpr float BounceFactor = -0.75f;

// The entry at index, or nullptr when the scripts of a strike have taken it from the list.
Projectile* entryAt(const WorldContext& world, std::int32_t map, std::int32_t index) {
    auto& list = world.state.maps[map].projectiles;
    return static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

bool isEffect(const Projectile& p) {
    return p.kind == EffectProjectileKind;
}

bool passesThrough(const Projectile& p) {
    return p.passMode == FliesThroughCharacters || p.passMode == PassesThroughAll;
}

// The firing character, when it names one of the map's characters; a stored index that names none is no
// attacker rather than an error in the middle of the frame.
std::int32_t shooterOf(const WorldContext& world, std::int32_t map, const Projectile& p) {
    return entryOrNull(world.state.maps[map].characters, p.shooter) != nullptr ? p.shooter : -1;
}

// Someone within the trigger radius. Characters moved to another map leave an empty slot that sets off
// nothing; the dead still lie where they fell and do.
bool someoneNear(const WorldContext& world, std::int32_t map, const Projectile& charge) {
    const double radius = charge.range;
    for (const Character& c : world.state.maps[map].characters) {
        if (c.nonExistent != 0 || c.noRect != 0 || c.vehicleIndex != -1) continue;
        const double dx = c.x - charge.x;
        const double dy = c.y - charge.y;
        if (dx * dx + dy * dy < radius * radius) return true;
    }
    return false;
}

// A player on this map whose controlled character placed the charge holds Remote Mine.
bool ownerSetsOff(const WorldContext& world, std::int32_t map, const Projectile& charge) {
    for (const Player& player : world.state.players) {
        if (player.mapIndex != map || player.remoteMineButton == 0 || player.remoteMineLatch == 0) continue;
        const PartyMember* member = entryOrNull(player.party, player.controlledMember);
        if (member != nullptr && member->character == charge.shooter) return true;
    }
    return false;
}

// A charge never moves and does not age; once set off its range is gone and it ends this frame.
void watchCharge(const WorldContext& world, std::int32_t map, Projectile& charge, std::int32_t elapsedMs) {
    const auto elapsed = static_cast<float>(elapsedMs);
    if (charge.hitState == 0) {
        switch (charge.triggerMode) {
            case ProximityCharge:
                if (charge.speed >= 0.0f) charge.speed -= elapsed;  // still arming
                if (charge.speed < 0.0f && someoneNear(world, map, charge)) charge.hitState = SetOffNearby;
                break;
            case RemoteCharge:
                if (ownerSetsOff(world, map, charge)) charge.hitState = SetOffByOwner;
                break;
            case FuseCharge:
                charge.speed -= elapsed;
                if (charge.speed <= 0.0f) charge.hitState = SetOffNearby;
                break;
            default:
                break;
        }
    }
    if (charge.hitState != 0) charge.range = 0.0f;
}

// An effect whose look has played to its end ends, or keeps showing the last picture. A look of cells shows its
// last cell up to the end of its time.
void playEffect(const WorldContext& world, Projectile& effect) {
    const DynamicObjectType* type = lookOf(world, effect.look);
    const std::int32_t span = type != nullptr ? lookSpan(*type) : 0;
    if (type != nullptr && effect.ageMs <= static_cast<std::int64_t>(span) + (type->keyAnimations.empty() ? 1 : 0)) {
        return;
    }
    if (effect.holdLastFrame != 0) {
        effect.ageMs = span;
    } else {
        effect.range = 0.0f;
    }
}

bool mayStrikeNow(const Projectile& p) {
    switch (p.triggerMode) {
        case StrikesAlways:
            return true;
        case StrikesInFlight:
            return !isEffect(p);
        case StrikesAsEffect:
            return isEffect(p);
        default:
            return false;
    }
}

// One attempt for a shot that stops at what it strikes; else one per whole interval that its age passed
// this frame, and none without an interval or anything to strike with.
std::int64_t strikeAttempts(const Projectile& p, std::int32_t elapsedMs) {
    if (p.hitInterval == 0 && !passesThrough(p)) return 1;
    if (p.hitInterval < 1 || (p.damage == 0 && p.weapon < 0)) return 0;
    const std::int64_t age = p.ageMs;
    return age / p.hitInterval - (age - elapsedMs) / p.hitInterval;
}

// This frame's path plus the projectile's own size, centred halfway along the step; turned by the heading. A
// look's size is any 32-bit number its file gives: an edge that would lie past the 32-bit plane is held at it,
// since nothing the world keeps lies beyond.
Rect sweepBox(const WorldContext& world, const Projectile& p, float step) {
    const DynamicObjectType* type = lookOf(world, p.look);
    const float width = type != nullptr ? static_cast<float>(type->frames.front().width) : 0.0f;
    const float height = type != nullptr ? static_cast<float>(type->frames.front().height) : 0.0f;
    const std::int32_t halfLength = roundPixel(width / 2.0f + step);
    const std::int32_t halfHeight = roundPixel(height / 2.0f);
    const std::int32_t cx = roundPixel(p.x + std::cos(p.angle) * step / 2.0f);
    const std::int32_t cy = roundPixel(p.y + std::sin(p.angle) * step / 2.0f);
    return makeRect(addHeld(cx, -halfLength), addHeld(cy, -halfHeight), addHeld(cx, halfLength),
                    addHeld(cy, halfHeight));
}

struct Sweep {
    bool stopped = false;
    bool ignoreCharacters = false;
};

// The strikes of this frame; they run scripts, so the entry is read afresh for each. False when the scripts
// took the entry away.
bool strike(const WorldContext& world, std::int32_t map, std::int32_t index, const Rect& box, std::int32_t elapsedMs,
            Sweep& sweep) {
    const Projectile* p = entryAt(world, map, index);
    if (!mayStrikeNow(*p)) return true;
    sweep.ignoreCharacters = true;
    const std::int64_t attempts = strikeAttempts(*p, elapsedMs);
    for (std::int64_t k = 0; k < attempts; ++k) {
        const std::int16_t hit =
            strikeArea(world, map, box, p->angle, {.character = shooterOf(world, map, *p), .weapon = p->weapon}, 0.0f,
                       p->damage, index, isEffect(*p));
        p = entryAt(world, map, index);
        if (p == nullptr) return false;
        if (hit == 0) break;
        if (!passesThrough(*p)) {
            sweep.stopped = true;
            break;
        }
    }
    return true;
}

bool meetsObstacle(const WorldContext& world, std::int32_t map, const Projectile& p, const Rect& box,
                   bool ignoreCharacters) {
    const QueryKinds kinds = ignoreCharacters ? without(QueryKinds::All, QueryKinds::Movers) : QueryKinds::All;
    return findRectCollision(world, map, box, p.angle, p.z, kinds,
                             {.character = shooterOf(world, map, p), .turret = p.turret})
        .hit;
}

// Level flight unless it has an upward speed; on the ground it bounces back up with three quarters of it.
void fall(Projectile& p, float elapsed) {
    if (p.verticalSpeed == 0.0f) return;
    p.verticalSpeed -= SingleGravity * elapsed;
    p.z += p.verticalSpeed * elapsed;
    if (p.z <= 0.0f) {
        p.z = 0.0f;
        p.verticalSpeed = BounceFactor * p.verticalSpeed;
    }
    // Exactly 0 would mean level flight: a thrown projectile stays under gravity.
    if (p.verticalSpeed == 0.0f) p.verticalSpeed = -std::numeric_limits<float>::denorm_min();
}

void fly(const WorldContext& world, std::int32_t map, std::int32_t index, std::int32_t elapsedMs) {
    const auto elapsed = static_cast<float>(elapsedMs);
    const float step = entryAt(world, map, index)->speed * elapsed;
    const Rect box = sweepBox(world, *entryAt(world, map, index), step);
    Sweep sweep;
    if (!strike(world, map, index, box, elapsedMs, sweep)) return;
    Projectile& p = *entryAt(world, map, index);
    if (!sweep.stopped && p.passMode != PassesThroughAll) {
        sweep.stopped = meetsObstacle(world, map, p, box, sweep.ignoreCharacters);
    }
    if (sweep.stopped) {
        if (p.passMode == TurnsBack) {
            // Reduced to one turn: a shot that keeps turning back would otherwise wind its heading past what a
            // saved game holds (and past what a float keeps of its direction).
            p.angle = reduceHeading(static_cast<double>(p.angle) + HalfTurn);
        } else {
            p.range = 0.0f;
        }
    }
    const float distance = p.range <= 0.0f ? step / 2.0f : step;  // an ending shot stops in the box's centre
    p.x += std::cos(p.angle) * distance;
    p.y += std::sin(p.angle) * distance;
    fall(p, elapsed);
    if (!isEffect(p)) p.range -= step;
}

// An ended entry becomes its explosion where it is, or leaves the list with the others keeping their order.
void end(const WorldContext& world, std::int32_t map, std::int32_t index) {
    Projectile& p = *entryAt(world, map, index);
    if (p.explosionLook >= 0) {
        p.ageMs = 0;
        p.kind = EffectProjectileKind;
        p.look = p.explosionLook;
        p.explosionLook = -1;
        p.speed = 0.0f;
        p.range = 1.0f;
        p.verticalSpeed = 0.0f;
        p.angle = 0.0f;
        p.passMode = PassesThroughAll;
        return;
    }
    auto& list = world.state.maps[map].projectiles;
    list.erase(list.begin() + index);
}

void updateProjectile(const WorldContext& world, std::int32_t map, std::int32_t index, std::int32_t elapsedMs) {
    Projectile& p = *entryAt(world, map, index);
    if (p.kind == PlacedChargeKind) {
        watchCharge(world, map, p, elapsedMs);
    } else {
        p.ageMs = addHeld(p.ageMs, elapsedMs);
        if (isEffect(p)) playEffect(world, p);
        if (p.range > 0.0f) fly(world, map, index, elapsedMs);
    }
    const Projectile* after = entryAt(world, map, index);
    if (after == nullptr) return;
    if (!withinWorld(after->x, after->y, after->z)) {
        // Flown out of the world: dropped, with no explosion out there.
        auto& list = world.state.maps[map].projectiles;
        list.erase(list.begin() + index);
    } else if (after->range <= 0.0f) {
        end(world, map, index);
    }
}

}  // namespace

void updateMapProjectiles(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    const auto upper = static_cast<std::int32_t>(world.state.maps[map].projectiles.size()) - 1;
    for (std::int32_t i = upper; i >= 0; --i) {
        if (entryAt(world, map, i) == nullptr) continue;  // the scripts of a strike shortened the list
        updateProjectile(world, map, i, frameElapsedMs);
    }
}

}  // namespace yeb
