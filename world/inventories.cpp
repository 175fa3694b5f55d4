/*
 * Finds an item's entry by linear search and changes its count, in a Player's shared inventory or
 * a character's own. The character's playerIndex picks between them at each call, and nothing here
 * moves entries from one to the other. A party member's gain or loss takes the Player's path,
 * which erases spent entries; the own path keeps them.
 */
#include "world/inventories.h"

#include <algorithm>

#include "data/held_sums.h"
#include "world/combat_access.h"

namespace yeb {

namespace {

constexpr std::uint8_t OwnDropChance = 100;

std::vector<InventoryEntry>::iterator findEntry(std::vector<InventoryEntry>& inventory, std::int32_t itemType) {
    return std::find_if(inventory.begin(), inventory.end(),
                        [itemType](const InventoryEntry& e) { return e.itemType == itemType; });
}

}  // namespace

void giveItem(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t itemType,
              std::int32_t delta) {
    Character& c = characterOf(world, map, character);
    if (c.playerIndex >= 0) {
        changeInventoryCount(world, c.playerIndex, itemType, delta, false);
        return;
    }
    auto entry = findEntry(c.inventory, itemType);
    if (entry == c.inventory.end()) {
        InventoryEntry added;
        added.itemType = itemType;
        added.dropChance = OwnDropChance;
        // A loss of an unlisted item is stored too: delta -2 leaves an entry at -2, which a later
        // gain of 3 brings to 1.
        added.count = delta;
        c.inventory.push_back(added);
        return;
    }
    entry->count = wholeSum(entry->count, delta);
}

const std::vector<InventoryEntry>& inventoryOf(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const Character& c = characterOf(world, map, character);
    return c.playerIndex >= 0 ? playerOf(world, c.playerIndex).inventory : c.inventory;
}

std::int32_t changeInventoryCount(const WorldContext& world, std::int32_t player, std::int32_t itemType,
                                  std::int32_t delta, bool insertFirst) {
    std::vector<InventoryEntry>& inventory = playerOf(world, player).inventory;
    auto entry = findEntry(inventory, itemType);
    if (entry == inventory.end()) {
        // The 0 tells equipItem that the item it meant to take is not there.
        if (delta <= 0) return 0;
        InventoryEntry added;
        added.itemType = itemType;
        added.count = delta;
        inventory.insert(insertFirst ? inventory.begin() : inventory.end(), added);
        return delta;
    }
    const std::int32_t count = wholeSum(entry->count, delta);
    if (count > 0) {
        // What a count already at its bound could not take was not added.
        const std::int32_t changed = wholeDifference(count, entry->count);
        entry->count = count;
        return changed;
    }
    // Taking the last unit (count 1, delta -1) leaves 0 and returns -1, which a caller can tell
    // from the 0 of a missing entry.
    const std::int32_t result = wholeSum(delta, count);
    inventory.erase(entry);
    return result;
}

}  // namespace yeb
