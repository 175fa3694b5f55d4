/*
 * Turns the indexes kept in windows, party, inventory and equipment into the records they stand
 * for. An index out of range gives null, an empty optional, zero or -1 instead of a bad access,
 * and callers test for that or pass it on. The pointers lead into live vectors, so they must not
 * be kept across a call that can change those vectors.
 */
#include "interface/menu_screens/menu_lookup.h"

namespace yeb {

namespace {
using Id = InterfaceWindowId;
}  // namespace

Character* characterOfMember(GameState& state, const Player& player, std::int32_t member) {
    if (member < 0 || static_cast<std::size_t>(member) >= player.party.size()) return nullptr;
    // Map -1 is refused here, although releaseControlledMember accepts it.
    if (player.mapIndex < 0 || player.mapIndex > state.maps.upper()) return nullptr;
    std::vector<Character>& characters = state.maps[player.mapIndex].characters;
    const std::int32_t index = player.party[static_cast<std::size_t>(member)].character;
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) return nullptr;
    return &characters[static_cast<std::size_t>(index)];
}

// Gives back indexes rather than a pointer, so the result does not dangle if the character list is
// reallocated. If the selected entry 1 holds the value 3, the member is 3.
std::optional<ChosenMember> chosenMember(const InterfaceContext& context, const Player& player) {
    const InterfaceWindow& party = context.window(Id::partyList);
    const std::int32_t entry = party.selectedItem;
    if (entry < 0 || entry > party.itemsUpper || static_cast<std::size_t>(entry) >= party.items.size()) {
        return std::nullopt;
    }
    const std::int32_t member = party.items[static_cast<std::size_t>(entry)].value;
    if (characterOfMember(context.state(), player, member) == nullptr) return std::nullopt;
    return ChosenMember{member, player.mapIndex, player.party[static_cast<std::size_t>(member)].character};
}

// Meant for a choice that chosenMember has just checked. A character index that has since gone
// past the list makes at() throw.
Character& characterOf(const InterfaceContext& context, const ChosenMember& chosen) {
    return context.state().maps[chosen.map].characters.at(static_cast<std::size_t>(chosen.character));
}

const ItemType* itemTypeAt(const GameData& data, std::int32_t itemType) {
    if (itemType < 0 || static_cast<std::size_t>(itemType) >= data.itemTypes.size()) return nullptr;
    return &data.itemTypes[static_cast<std::size_t>(itemType)];
}

const InventoryEntry* inventoryAt(const Player& player, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= player.inventory.size()) return nullptr;
    return &player.inventory[static_cast<std::size_t>(index)];
}

StatValue statOf(const Character& character, std::int32_t statistic) {
    if (statistic < 0 || static_cast<std::size_t>(statistic) >= character.stats.size()) return {};
    return character.stats[static_cast<std::size_t>(statistic)];
}

// Accepts null, so the result of itemTypeAt for an empty slot can be passed straight in.
std::int32_t modifierOf(const ItemType* item, std::int32_t statistic) {
    if (item == nullptr || statistic < 0 || static_cast<std::size_t>(statistic) >= item->statModifiers.size()) {
        return 0;
    }
    return item->statModifiers[static_cast<std::size_t>(statistic)];
}

// A result of 0 or more is a valid index into itemTypes, because the stored type is checked
// against the table first.
std::int32_t wornItem(const GameData& data, const Character& character, std::int32_t area) {
    if (area < 0 || static_cast<std::size_t>(area) >= character.equipment.size()) return -1;
    const std::int32_t type = character.equipment[static_cast<std::size_t>(area)].itemType;
    return itemTypeAt(data, type) != nullptr ? type : -1;
}

bool isLiving(const Character& character) {
    return character.stats.empty() || character.stats.front().current > 0;
}

// Subtracts after the cast to a signed type: size 0 gives -1, so loops running up to this bound do
// nothing for an empty table.
std::int32_t upperOf(std::size_t size) {
    return static_cast<std::int32_t>(size) - 1;
}

}  // namespace yeb
