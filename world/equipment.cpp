#include "world/equipment.h"

#include <algorithm>

#include "base/error.h"
#include "data/held_sums.h"
#include "world/combat_access.h"
#include "world/death.h"
#include "world/inventories.h"

namespace yeb {

namespace {

// A worn item of any kind but a usable one adds its modifiers to both the maximum and the current value of
// each statistic; sign -1 takes them off again.
void applyModifiers(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t itemType,
                    std::int32_t sign) {
    const ItemType& item = itemTypeOf(world, itemType);
    if (item.kind == UsableItem) return;
    Character& c = characterOf(world, map, character);
    for (std::int32_t i = 0; i < statCount(world); ++i) {
        const std::int32_t change = wholeProduct(element(item.statModifiers, i), sign);
        StatValue& stat = element(c.stats, i);
        const std::int32_t maximum = wholeSum(stat.maximum, change);
        const std::int32_t current = wholeSum(stat.current, change);
        stat.maximum = maximum;
        stat.current = current;
    }
}

bool holds(const WorldContext& world, std::int32_t player, std::int32_t itemType) {
    const std::vector<InventoryEntry>& inventory = playerOf(world, player).inventory;
    return std::any_of(inventory.begin(), inventory.end(),
                       [itemType](const InventoryEntry& e) { return e.itemType == itemType; });
}

[[noreturn]] void raiseNotHeld(const WorldContext& world, std::int32_t itemType) {
    raise(err::Custom, u"Player cannot equip the \"" + itemTypeOf(world, itemType).name +
                           u"\" because the player does not have it.");
}

void runItemEvent(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t itemType,
                  std::int32_t event) {
    raiseEvent(world, {.ownerKind = ScriptOwnerKind::item,
                       .ownerIndex = itemType,
                       .event = event,
                       .map = map,
                       .relateCharacter = character});
}

}  // namespace

std::int32_t equipItem(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t slot,
                       std::int32_t itemType, bool insertFirst) {
    const std::int32_t old = element(characterOf(world, map, character).equipment, slot).itemType;
    const std::int32_t owner = characterOf(world, map, character).playerIndex;
    // The item must be there before anything changes; the unit being taken off counts when it is the same.
    if (owner >= 0 && itemType >= 0 && !(itemType == old) && !holds(world, owner, itemType)) {
        raiseNotHeld(world, itemType);
    }

    if (old >= 0) {
        // A party that carries the most a count holds of the item has no room for the worn one: it stays worn
        // and nothing changes, rather than being lost.
        if (owner >= 0 && changeInventoryCount(world, owner, old, 1, insertFirst) == 0) return -1;
        applyModifiers(world, map, character, old, -1);
        runItemEvent(world, map, character, old, UnequippedScript);
    }

    const std::int32_t taker = characterOf(world, map, character).playerIndex;
    if (taker >= 0 && itemType >= 0 && changeInventoryCount(world, taker, itemType, -1, false) == 0) {
        // The unequipped event took the item away: the old one is already back in the inventory, so the
        // slot is left empty rather than naming an item that is also carried.
        element(characterOf(world, map, character).equipment, slot).itemType = -1;
        settleHitPoints(world, map, character);
        raiseNotHeld(world, itemType);
    }
    element(characterOf(world, map, character).equipment, slot).itemType = itemType;
    if (itemType >= 0) {
        applyModifiers(world, map, character, itemType, 1);
        runItemEvent(world, map, character, itemType, EquippedScript);
    }
    // Settled once the exchange is whole: a change of armour that leaves hit points fells no one halfway.
    settleHitPoints(world, map, character);
    return old;
}

}  // namespace yeb
