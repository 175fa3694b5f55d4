#pragma once
// The cross references of a loaded saved game, checked before it replaces the running one: every index a
// saved record holds must name an entry that exists, or be one of the values that mean none. A damaged or
// hostile save is refused here instead of crashing the world later.
#include "game/game_data.h"
#include "game/game_state.h"

namespace yeb {

// Error 9 naming the map, the list, the entry and the field of the first index that names nothing.
void checkSavedReferences(const GameData& data, const GameState& state);

}  // namespace yeb
