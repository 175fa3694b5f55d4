#pragma once
// One frame of the game: input, interface, the probe rectangles; then, unless a screen pauses the world, the
// clocks, the player, the waiting scripts, and on frames that took time the interpolations, the message log's
// ageing, the 40-ms cycle and the maps in play.
#include <functional>

#include "app/shell_services.h"
#include "app/world_stages.h"
#include "data/game/display_options.h"
#include "data/game/game_state.h"
#include "data/game/view.h"

namespace yeb {

struct WorldUpdate {
    GameState& state;
    View& view;
    const DisplayOptions& display;
    ShellServices& services;
    const WorldStages& stages;
    std::function<void()> readInput;  // the local player's input fields from the devices
};

// No error trap of its own: errors reach the frame loop.
void updateWorld(const WorldUpdate& update);

// The probe rectangles of the local player's controlled character (what Action reaches).
void computeProbes(GameState& state, const DisplayOptions& display, ShellServices& services);

}  // namespace yeb
