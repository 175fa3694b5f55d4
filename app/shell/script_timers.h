#pragma once
// What keeps scripts going over time: waiting scripts resumed once their conditions hold, interpolations moved
// one step toward their end, and the 40-ms cycle that paces the field refresh.
#include "app/shell/shell_services.h"
#include "game/game_state.h"

namespace yeb {

// Tests every waiting script, newest first, and resumes those whose conditions hold. Input conditions use up
// the local player's presses (the latches), whatever the outcome. A script resumed here may wait again or
// start others: what it appends is tested from the next frame on.
void resumeWaitingScripts(GameState& state, std::int32_t frameElapsedMs, ShellServices& services);

// Moves every interpolation by the frame time and writes its value; one that reached its end, whose value
// cannot be computed, or whose write failed is dropped.
void stepInterpolations(GameState& state, std::int32_t frameElapsedMs, ShellServices& services);

// Adds the frame time to the 40-ms cycle, which returns to 0 once above 40.
void advanceCycle40(GameState& state, std::int32_t frameElapsedMs);

}  // namespace yeb
