#pragma once
// The canonical text of a running game, for replays: two runs that should agree print the same text, and the
// first differing line says where they parted. Floats are written as exact hexadecimal, so a difference in the
// last bit shows. Whoever adds state to a game run adds its fields here in the same change.
#include <string>

#include "game/game_state.h"
#include "game/view.h"

namespace yeb {

std::string describeGameState(const GameState& state, const View& view);

}  // namespace yeb
