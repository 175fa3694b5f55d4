#pragma once
// What the world operations work on: the game's type tables, the running game, the math library, the
// services of the layers above, the view the shell keeps and the windows the world opens.
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/interface_windows.h"
#include "game/view.h"
#include "mathlib/binding/math_library.h"
#include "world/world_services.h"

namespace yeb {

struct WorldContext {
    const GameData& data;
    GameState& state;
    MathLibrary& math;
    WorldServices& services;
    const View& view;           // the windows the world opens are as wide as its view
    InterfaceWindows& windows;  // the popups, the code keypad and the stat change the world opens
};

// The windows of a world that opens none: the drawing, the saved games' staging and tools, which only read the
// world. One for the whole program; nobody shows them.
InterfaceWindows& noWindows();

}  // namespace yeb
