#pragma once
// The one rule every opener of an interface screen keeps, whoever calls it (a script's shop, inn, save or load
// screen, of any owner, from the game or from an item used in the menu; the world's level-up message): a screen
// opens only while no screen is open. Opened over another, it would take the focus from that one, whose windows
// then stay shown with nothing left to close them once the one above closes, and the menu never opens under a
// shown window. An opener that finds a screen open comes after it instead: a script waits for it to close and then
// runs its line again (interface/screen_wait.h); the level-up keeps its message until the screen dispatch finds
// no screen open (world/experience.h).
#include <cstdint>

#include "game/game_state.h"

namespace yeb {

// Gives screen the focus and returns true when no screen is open; returns false, changing nothing, while one is.
inline bool openScreen(GameState& state, std::int32_t screen) {
    if (state.currentScreen != 0) return false;
    state.currentScreen = screen;
    return true;
}

}  // namespace yeb
