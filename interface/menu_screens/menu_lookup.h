#pragma once
// What the screens behind the main menu look up: the member chosen in the party window, its character, the
// item types an inventory entry or a worn slot names. Every look-up is checked: a script run by an item's use
// may have changed the party, the maps or the inventory, and an entry from a saved game may name no item.
#include <cstdint>
#include <optional>

#include "interface/interface_context.h"

namespace yeb {

// Item flags the menu screens read.
inline constexpr std::int32_t SelectableAsWeapon = 1;
inline constexpr std::int32_t MenuUsable = 2;
inline constexpr std::int32_t UsableOnLiving = 8;
inline constexpr std::int32_t UsableOnDead = 16;
inline constexpr std::int32_t WholeParty = 32;

// A member of the local player's party and where its character stands.
struct ChosenMember {
    std::int32_t member = -1;  // index in party
    std::int32_t map = -1;
    std::int32_t character = -1;
};

// The character of a member, or none when the member names no character of the player's map.
Character* characterOfMember(GameState& state, const Player& player, std::int32_t member);
// The member the party window's selected entry stands for (its value, never the entry index); none when the
// list is empty or the entry names no member with a character.
std::optional<ChosenMember> chosenMember(const InterfaceContext& context, const Player& player);
Character& characterOf(const InterfaceContext& context, const ChosenMember& chosen);

// The item type an index names; none for -1, an unresolved -2 or an index past the table.
const ItemType* itemTypeAt(const GameData& data, std::int32_t itemType);
// The inventory entry at index, none outside the inventory.
const InventoryEntry* inventoryAt(const Player& player, std::int32_t index);
// A statistic of a character; 0 / 0 when it has none.
StatValue statOf(const Character& character, std::int32_t statistic);
// What an item adds to a statistic; a missing entry adds 0, as no item does.
std::int32_t modifierOf(const ItemType* item, std::int32_t statistic);
// The item worn in an area, -1 when the area is empty or names no item type.
std::int32_t wornItem(const GameData& data, const Character& character, std::int32_t area);

// A member counts as living while its hit points are above 0; without a hit-point statistic it is living.
bool isLiving(const Character& character);

std::int32_t upperOf(std::size_t size);

}  // namespace yeb
