#include "world/damage.h"

#include <cmath>
#include <cstdlib>

#include "data/held_sums.h"
#include "world/combat_access.h"
#include "world/death.h"
#include "world/projectiles.h"
#include "world/world_objects.h"

namespace yeb {

namespace {

constexpr std::int32_t CharacterHurtScript = 5;

// Whom the hostile characters around the victim turn on: the attacker, else the driver of the attacking
// vehicle (a driverless vehicle names nobody and the turret is then not asked), else the turret's gunner.
std::int32_t responsibleCharacter(const WorldContext& world, std::int32_t map, const Attacker& by) {
    if (by.character >= 0) return by.character;
    if (by.vehicle >= 0) return vehicleOf(world, map, by.vehicle).driver;
    if (by.turret >= 0) return element(world.state.maps[map].turrets, by.turret).mannedBy;
    return -1;
}

void showDamageFigure(Character& c, std::int32_t amount) {
    if (amount == Unlimited || (amount == 0 && c.damageNumberTimer > 0)) return;
    c.damageNumberTimer = DamageFigureMs;
    c.damageNumberSpeed = DamageFigureSpeed;
    c.damageNumberHeight = 0.0f;
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(amount));
    c.damageNumberValue =
        magnitude <= DamageFigureLimit ? amount : (amount < 0 ? -DamageFigureLimit : DamageFigureLimit);
}

}  // namespace

void damageCharacter(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t amount,
                     const Attacker& by) {
    // A blow passes over a character without hit points; a kill does not.
    if (amount != Unlimited && !hasHitPoints(characterOf(world, map, character))) return;

    const std::int32_t responsible = responsibleCharacter(world, map, by);
    if (responsible >= 0) {
        const Character& victim = characterOf(world, map, character);
        alertHostiles(world, map, responsible, victim.x, victim.y, HurtAlertRadius);
    }

    {
        StatValue& hp = element(characterOf(world, map, character).stats, 0);
        const std::int32_t left = wholeDifference(hp.current, amount);
        hp.current = left <= 0 ? 0 : left;
    }

    if (amount >= 0) {
        raiseEvent(world, aboutAttack({.ownerKind = ScriptOwnerKind::system,
                                       .ownerIndex = CharacterHurtScript,
                                       .event = character,
                                       .map = map},
                                      by));
        if (by.character >= 0) {
            const bool byParty = characterOf(world, map, by.character).playerIndex >= 0;
            raiseEvent(world, aboutAttack({.ownerKind = ScriptOwnerKind::character,
                                           .ownerIndex = character,
                                           .event = byParty ? HurtByPartyEvent : HurtByOtherEvent,
                                           .map = map},
                                          by));
        }
    }

    // A hurt script may have healed, hurt or killed the victim: decide on what it left. A kill ends even a
    // character without hit points.
    Character& victim = characterOf(world, map, character);
    const bool left = element(victim.stats, 0).current > 0;
    if (left && amount != 0) victim.hurtTimer = HurtTimeMs;
    if (hasHitPoints(victim)) {
        settleHitPoints(world, map, character, by);
    } else if (!left) {
        handleCharacterDeath(world, map, character, by);
    }
    showDamageFigure(characterOf(world, map, character), amount);
}

void vehicleHitsCharacter(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t vehicle) {
    const Vehicle& v = vehicleOf(world, map, vehicle);
    const std::int32_t amount = roundPixel(std::fabs(v.velocity) * 20.0f);
    damageCharacter(world, map, character, amount, {.character = v.driver, .vehicle = vehicle});
}

}  // namespace yeb
