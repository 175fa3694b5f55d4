#pragma once
// The numbers of a loaded saved game that no record's description reads, checked before the game replaces
// the running one: every number the world works with must be one a script could have stored (see
// data/quantities.h). The numbers the descriptions read are checked as they are read (data/byte_buffer_sync.h);
// the players are written field by field, and the numbers of theirs the world works with are checked here.
#include "game/game_state.h"

namespace yeb {

// Error 6 naming the player, the party member and the field of the first number out of its kind's range
// ("Saved game: players[0].party[1].experience is out of range").
void checkSavedQuantities(const GameState& state);

}  // namespace yeb
