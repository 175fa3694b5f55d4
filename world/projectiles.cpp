/*
 * Turns one use of a weapon into its effects on the map. The number of projectiles is settled
 * first, then hostile characters near the muzzle are alerted, the item uses of the weapon and its
 * ammunition run, and last the projectiles are built from the item type and appended to the map.
 * An alerted character has its target changed, with events for the loss and the gain, and is set
 * to chase. Melee weapons and items that are no weapon go through the same path but make no
 * projectiles.
 */
#include "world/projectiles.h"

#include <cmath>

#include "base/geometry.h"
#include "data/numeric.h"
#include "world/combat_access.h"
#include "world/command_word.h"
#include "world/death.h"
#include "world/item_use.h"
#include "world/team_relations.h"
#include "world/update/character_ai.h"
#include "world/world_objects.h"

namespace yeb {

namespace {

constexpr float MeleeAlertRadius = 90.0f;
constexpr float SilencedAlertRadius = 160.0f;
constexpr float LoudAlertRadius = 320.0f;
constexpr float SpreadWidth = EighthTurn;
constexpr float SpreadHalf = SixteenthTurn;
constexpr std::int32_t IdleAiState = 0;

// The projectiles one shot makes: shots, and for an automatic weapon a volley more per whole interval in
// the factor. Counted in 64 bits and held to the limit, with a line in the error log.
std::int64_t projectileCount(const WorldContext& world, const ItemType& w, float intervalFactor) {
    // A count of 0 also spares these items the bullet look, which is checked only inside the
    // spawning loop.
    if (w.kind != WeaponItem || w.weaponKind == MeleeWeapon) return 0;
    std::int64_t n = w.shots;
    if (w.weaponKind == AutomaticWeapon && w.interval > 0) {
        // With 2 shots, an interval of 100 and a factor of 250, two whole intervals fit, so n is 2
        // + 2 * 2 = 6. The interval > 0 test above keeps this from dividing by zero.
        n += static_cast<std::int64_t>(roundPixel(intervalFactor) / w.interval) * w.shots;
    }
    if (n > MaxProjectilesPerShot) {
        logWorldError(world, u"Weapon \"" + w.name + u"\" makes more projectiles than a shot can hold.");
        n = MaxProjectilesPerShot;
    }
    return n;
}

float alertRadius(const ItemType& w) {
    if (w.weaponKind == MeleeWeapon) return MeleeAlertRadius;
    if (w.weaponKind == SingleShotWeapon || w.weaponKind == AutomaticWeapon) {
        return w.silenced != 0 ? SilencedAlertRadius : LoudAlertRadius;
    }
    // A radius of 0 tells spawnProjectiles to raise no alert, as for a placed weapon.
    return 0.0f;
}

bool noticesAlert(const WorldContext& world, const Character& c, std::int32_t targetTeam, float x, float y,
                  float radius) {
    if (!hostileTowards(world.state.teams, c.team, targetTeam)) return false;
    if (c.nonExistent != 0 || c.vehicleIndex != -1 || c.turretIndex != -1 || c.state == CharacterDead) return false;
    // Only AI characters that are idle or on their way home react, so one already chasing is not
    // drawn off by a new shot.
    if ((c.aiEnabled & AiDrivenBit) == 0 || (c.aiState != IdleAiState && c.aiState != ReturnHomeAiState)) return false;
    const float dx = c.x - x;
    const float dy = c.y - y;
    // Squares are compared, which needs no root; a character exactly at the radius still notices.
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

void alertHostiles(const WorldContext& world, std::int32_t map, std::int32_t character, float x, float y,
                   float radius) {
    const auto upper = static_cast<std::int32_t>(world.state.maps[map].characters.size());
    for (std::int32_t i = 0; i < upper; ++i) {
        const std::int32_t targetTeam = characterOf(world, map, character).team;
        const Character& c = characterOf(world, map, i);
        if (!noticesAlert(world, c, targetTeam, x, y, radius)) continue;
        const std::int32_t oldTarget = c.attackTarget;
        // A character that already has this target gets no events, but is still set to chase
        // below.
        if (oldTarget != character) {
            const auto aboutTarget = [&](std::int32_t event, std::int32_t target) {
                raiseEvent(world, {.ownerKind = ScriptOwnerKind::character,
                                   .ownerIndex = i,
                                   .event = event,
                                   .map = map,
                                   .relateCharacter = target});
            };
            // Both events are raised while attackTarget still holds the old target; it is written
            // only after them.
            if (oldTarget >= 0) aboutTarget(LostTargetEvent, oldTarget);
            aboutTarget(GainedTargetEvent, character);
            characterOf(world, map, i).attackTarget = character;
        }
        // Looked up again, so that the writes do not rest on the reference taken before the
        // events.
        Character& chaser = characterOf(world, map, i);
        chaser.aiState = ChaseAiState;
        chaser.aiBehaviour = command::Follow;
    }
}

void spawnProjectiles(const WorldContext& world, std::int32_t itemType, float angle, std::int32_t map, std::int32_t x,
                      std::int32_t y, std::int32_t z, float intervalFactor, bool exact, std::int32_t shooter,
                      std::int32_t turret) {
    const ItemType& w = itemTypeOf(world, itemType);
    const std::int64_t n = projectileCount(world, w, intervalFactor);
    if (w.kind == WeaponItem && shooter >= 0) {
        const float radius = alertRadius(w);
        if (radius > 0.0f) alertHostiles(world, map, shooter, static_cast<float>(x), static_cast<float>(y), radius);
    }
    useItem(world, itemType, map, shooter, -1, turret, -1);
    const bool firesAmmunition =
        w.kind == WeaponItem && (w.weaponKind == SingleShotWeapon || w.weaponKind == AutomaticWeapon);
    // The ammunition's use is given the weapon's type as its last argument, where the weapon's own
    // use passes -1.
    if (firesAmmunition && w.ammunition >= 0) useItem(world, w.ammunition, map, shooter, -1, turret, itemType);

    for (std::int64_t made = 0; made < n; ++made) {
        const DynamicObjectType* look = entryOrNull(world.data.dynamicObjectTypes, w.bulletLook);
        // The first pass stops the whole shot, so the error is logged once and not per projectile.
        // The alert and the item uses have already happened by then.
        if (look == nullptr) {
            logWorldError(world, u"Weapon \"" + w.name + u"\" is missing bullet texture.");
            return;
        }
        Projectile p;
        p.weapon = itemType;
        p.look = w.bulletLook;
        p.explosionLook = w.explosionLook;
        p.kind = static_cast<std::uint8_t>(w.weaponKind);
        p.triggerMode = w.triggerMode;
        p.hitInterval = w.hitInterval;
        p.passMode = w.passMode;
        p.verticalSpeed = w.verticalSpeed;
        p.range = static_cast<float>(w.range);
        p.speed = w.projectileSpeed;
        p.turret = turret;
        p.shooter = shooter;
        // A placed weapon starts from where its placer stands, at floor height, and not from the
        // muzzle given.
        if (w.weaponKind == PlacedWeapon && shooter >= 0) {
            const Character& placer = characterOf(world, map, shooter);
            p.x = placer.x;
            p.y = placer.y;
            p.z = placer.floorHeight;
        } else {
            p.x = static_cast<float>(x);
            p.y = static_cast<float>(y);
            p.z = static_cast<float>(z);
        }
        p.scaleX = p.scaleY = p.scaleZ = 1.0f;
        // Accuracy 1 leaves no spread. At accuracy 0.75 a draw of 0 turns the shot by a quarter of
        // -SpreadHalf, and a draw of 0.5 not at all. An exact shot takes no random draw.
        const float spread = exact ? 0.0f : (1.0f - w.accuracy) * (drawRandom(world) * SpreadWidth - SpreadHalf);
        // A spread carries a heading at the end of the angle's range past it.
        p.angle = keptHeading(exact ? angle : angle + spread);
        p.lastZone = -1;
        // Half the look's width: bounds from -10 to 10 move the projectile 10 forward along its
        // own heading. This has to follow the spread, since it uses the final angle.
        const float h = (look->boundsRight - look->boundsLeft) / 2.0f;
        p.x += h * std::cos(p.angle);
        p.y += h * std::sin(p.angle);
        world.state.maps[map].projectiles.push_back(p);
        chargeDrawnRecord(world.state, map);
    }
}

}  // namespace yeb
