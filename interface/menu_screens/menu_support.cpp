/*
 * Small steps that several menu screens share: finding an item type, laying out the purse,
 * choosing an item's picture and letting the controlled character move again. Indexes are checked
 * first, and a bad one leads to null, no picture or no change.
 */
#include "interface/menu_screens/menu_support.h"

#include "data/numeric.h"
#include "interface/window_text.h"

namespace yeb {

const ItemType* knownItemType(const GameData& data, std::int32_t itemType) {
    if (itemType < 0 || static_cast<std::size_t>(itemType) >= data.itemTypes.size()) return nullptr;
    return &data.itemTypes[static_cast<std::size_t>(itemType)];
}

// The glyphs are a snapshot, so this has to be called again after player.money changes, as
// stayAtInn does.
void showMoney(const InterfaceContext& context, const Player& player) {
    context.window(InterfaceWindowId::moneyBox).glyphs = layoutLine(context.data(), formatMoney(player.money.scaled));
}

// Type 7 uses texture 1 and the cell starting at (0.5, 0.5). The old icon is cleared first, so a
// negative type or a missing texture leaves no picture.
void setItemIcon(const GameData& data, ListItem& entry, std::int32_t itemType) {
    entry.icon = {};
    if (itemType < 0) return;
    const auto& textures = data.textures.largeItemTextures;
    const auto sheet = static_cast<std::size_t>(itemType / 4);
    if (sheet < textures.size()) entry.icon = textures[sheet];
    entry.iconU0 = static_cast<float>(itemType % 2) * 0.5f;
    entry.iconV0 = static_cast<float>((itemType % 4) / 2) * 0.5f;
    entry.iconU1 = entry.iconU0 + 0.5f;
    entry.iconV1 = entry.iconV0 + 0.5f;
}

void releaseControlledMember(GameState& state, const Player& player) {
    const std::int32_t member = player.controlledMember;
    if (member < 0 || static_cast<std::size_t>(member) >= player.party.size()) return;
    if (player.mapIndex < -1 || player.mapIndex > state.maps.upper()) return;
    auto& characters = state.maps[player.mapIndex].characters;
    const std::int32_t index = player.party[static_cast<std::size_t>(member)].character;
    if (index < 0 || static_cast<std::size_t>(index) >= characters.size()) return;
    characters[static_cast<std::size_t>(index)].canMove = 1;
}

}  // namespace yeb
