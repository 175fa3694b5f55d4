#pragma once
// What the world operations work on: the game's type tables, the running game and the math library.
#include "data/game/game_data.h"
#include "data/game/game_state.h"
#include "mathlib/binding/math_library.h"

namespace yeb {

struct WorldContext {
    const GameData& data;
    GameState& state;
    MathLibrary& math;
};

}  // namespace yeb
