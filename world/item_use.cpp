/*
 * Runs an item's used event, plays its sound, then adds a usable item's modifiers to the
 * character's statistics. The event comes first and for items of every kind, so its script acts
 * before any statistic changes here. Hit points are settled last, once every statistic has its new
 * value.
 */
#include "world/item_use.h"

#include "data/held_sums.h"
#include "world/combat_access.h"
#include "world/death.h"

namespace yeb {

namespace {

// Bits of useFlags, tested separately: 3 changes both values, 0 neither.
constexpr std::int32_t RaiseCurrent = 1;
constexpr std::int32_t RaiseMaximum = 2;

}  // namespace

void useItem(const WorldContext& world, std::int32_t itemType, std::int32_t map, std::int32_t character,
             std::int32_t vehicle, std::int32_t turret, std::int32_t relatedItem) {
    raiseEvent(world, {.ownerKind = ScriptOwnerKind::item,
                       .ownerIndex = itemType,
                       .event = UsedScript,
                       .map = map,
                       .relateCharacter = character,
                       .relateVehicle = vehicle,
                       .relateTurret = turret,
                       .relateItem = relatedItem});
    const ItemType& item = itemTypeOf(world, itemType);
    if (item.soundIndex >= 0) world.services.playSound(item.soundIndex);
    if (item.kind != UsableItem || character < 0) return;

    // The script has run: the user's statistics are read now, as it left them.
    Character& user = characterOf(world, map, character);
    for (std::int32_t i = 0; i < statCount(world); ++i) {
        const std::int32_t modifier = element(item.statModifiers, i);
        StatValue& stat = element(user.stats, i);
        if ((item.useFlags & RaiseCurrent) != 0) stat.current = wholeSum(stat.current, modifier);
        // The maximum moves before the cap below is applied: at 90 of 100, a modifier of 20 with
        // both bits gives 110 of 120, with RaiseCurrent alone 100 of 100.
        if ((item.useFlags & RaiseMaximum) != 0) stat.maximum = wholeSum(stat.maximum, modifier);
        // Hit points and the second statistic never stay above their maximum; the others may.
        if (i <= 1 && stat.current > stat.maximum) stat.current = stat.maximum;
    }
    settleHitPoints(world, map, character);
}

}  // namespace yeb
