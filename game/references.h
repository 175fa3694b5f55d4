#pragma once
// Turning the identifiers records store into indices once every table they name is loaded. A reference that
// names nothing stays unresolved (-2) with its identifier kept; an all-zero identifier means none.
#include <cstdint>

#include "game/game_data.h"
#include "game/map.h"
#include "game/players.h"

namespace yeb {

// The looks, the sound, the pieces per body and the ammunition of item type index. Arms and sleeves are never
// looked up: they ride in the body and shirt records of the same numbers, so they copy those indices.
void resolveItemTypeReferences(GameData& data, std::int32_t index);

// The pieces, inventory and equipment of maps[map].characters[index] (error 9 when there is no such
// character). Unless fromSave, every equipped item found raises both values of each statistic by the item's
// modifier for it: a character is resolved once per load that creates it, and a saved character carries its
// bonuses already.
void resolveCharacterReferences(const GameData& data, Maps& maps, std::int32_t map, std::int32_t index, bool fromSave);

// The items of a player's inventory.
void resolvePlayerReferences(const GameData& data, Player& player);

}  // namespace yeb
