#pragma once
// What follows when a character's hit points reach 0: it starts dying, drops its loot, ends the charges it
// can set off, pays its killer's party, raises the died events, keeps its party led and counts the death for
// its spawn. The character stays in its map's list with its inventory and equipment. Whatever gives a dying or
// dead character hit points again stands it up, so that no character holds hit points and lies fallen at once.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t ReturnHomeAiState = 4;

// The death sequence, a step of damageCharacter, with that operation's attacker.
void handleCharacterDeath(const WorldContext& world, std::int32_t map, std::int32_t character, const Attacker& by);

// A dying or dead character left with hit points above 0 stands again (the death's other consequences stay),
// and a party member among them follows its party's leader again. Every path that raises hit points ends here.
void standIfRestored(const WorldContext& world, std::int32_t map, std::int32_t character);

}  // namespace yeb
