#pragma once
// What follows when a character's hit points reach 0: it starts dying, drops its loot, ends the charges it
// can set off, pays its killer's party, raises the died events, keeps its party led and counts the death for
// its spawn. The character stays in its map's list with its inventory and equipment. One rule settles every change
// of hit points, so that no character holds hit points and lies fallen at once, nor stands at none.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t ReturnHomeAiState = 4;

// The death sequence, with the attacker credited; a character already dying or dead, or a slot a move left behind,
// does not die.
void handleCharacterDeath(const WorldContext& world, std::int32_t map, std::int32_t character, const Attacker& by);

// Whether a character's hit points decide whether it stands. A party member always has hit points; a character
// outside every party has them only with a maximum of 1 or more: one without (a villager who is part of the
// scenery) takes no blow and keeps the state it has until a kill ends it. A character with no statistics has none.
bool hasHitPoints(const Character& c);

// The one rule for hit points, which every path that changes them or their maximum ends in (a blow, a script's
// value, an item used, a worn item put on or taken off, a level gained, the inn's night): a character with hit
// points at 0 or less falls, through the death sequence with `by` credited, unless it already lies fallen; one
// above 0 that lies fallen stands again (the death's other consequences stay) and, in a party, follows its
// leader again.
void settleHitPoints(const WorldContext& world, std::int32_t map, std::int32_t character,
                     const Attacker& by = NoAttacker);

}  // namespace yeb
