#include "world/damage.h"

#include <cmath>
#include <cstdlib>

#include "world/combat_access.h"
#include "world/death.h"
#include "world/projectiles.h"
#include "world/spatial_index.h"
#include "world/world_objects.h"

namespace yeb {

namespace {

constexpr std::int32_t CharacterHurtScript = 5;
constexpr std::int32_t HurtByPartyEvent = 9;
constexpr std::int32_t HurtByOtherEvent = 10;

// Whom the hostile characters around the victim turn on: the attacker, else the driver of the attacking
// vehicle (a driverless vehicle names nobody and the turret is then not asked), else the turret's gunner.
std::int32_t responsibleCharacter(const WorldContext& world, std::int32_t map, std::int32_t byCharacter,
                                  std::int32_t byVehicle, std::int32_t byTurret) {
    if (byCharacter >= 0) return byCharacter;
    if (byVehicle >= 0) return vehicleOf(world, map, byVehicle).driver;
    if (byTurret >= 0) return element(world.state.maps[map].turrets, byTurret).mannedBy;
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
                     std::int32_t byCharacter, std::int32_t byVehicle, std::int32_t byTurret, std::int32_t weapon) {
    if (element(characterOf(world, map, character).stats, 0).maximum < 1 && amount != Unlimited) return;

    const std::int32_t responsible = responsibleCharacter(world, map, byCharacter, byVehicle, byTurret);
    if (responsible >= 0) {
        const Character& victim = characterOf(world, map, character);
        alertHostiles(world, map, responsible, victim.x, victim.y, HurtAlertRadius);
    }

    {
        StatValue& hp = element(characterOf(world, map, character).stats, 0);
        const std::int32_t left = subtractWhole(hp.current, amount);
        hp.current = left <= 0 ? 0 : left;
    }

    if (amount >= 0) {
        raiseEvent(world, {ScriptOwnerKind::system, CharacterHurtScript, character, map, byCharacter, byVehicle,
                           byTurret, weapon});
        if (byCharacter >= 0) {
            const bool byParty = characterOf(world, map, byCharacter).playerIndex >= 0;
            raiseEvent(world, {ScriptOwnerKind::character, character, byParty ? HurtByPartyEvent : HurtByOtherEvent,
                               map, byCharacter, byVehicle, byTurret, weapon});
        }
    }

    // A hurt script may have healed, hurt or killed the victim: decide on what it left.
    Character& victim = characterOf(world, map, character);
    const bool dyingOrDead = victim.state == CharacterDying || victim.state == CharacterDead;
    if (element(victim.stats, 0).current > 0) {
        if (amount != 0) victim.hurtTimer = HurtTimeMs;
        if (dyingOrDead) {
            victim.state = CharacterNormal;
            notePlaced(world, map, IndexedKind::Character, character);
        }
    } else if (!dyingOrDead) {
        handleCharacterDeath(world, map, character, byCharacter, byVehicle, byTurret, weapon);
    }
    showDamageFigure(characterOf(world, map, character), amount);
}

void vehicleHitsCharacter(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t vehicle) {
    const Vehicle& v = vehicleOf(world, map, vehicle);
    const std::int32_t amount = roundPixel(std::fabs(v.velocity) * 20.0f);
    damageCharacter(world, map, character, amount, v.driver, vehicle, -1, -1);
}

}  // namespace yeb
