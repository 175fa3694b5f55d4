#pragma once
// What follows when a character's hit points reach 0: it starts dying, drops its loot, ends the charges it
// can set off, pays its killer's party, raises the died events, keeps its party led and counts the death for
// its spawn. The character stays in its map's list with its inventory and equipment.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t ReturnHomeAiState = 4;

// The death sequence, a step of damageCharacter, with that operation's attacker.
void handleCharacterDeath(const WorldContext& world, std::int32_t map, std::int32_t character, const Attacker& by);

}  // namespace yeb
