#pragma once
// One frame of the game: input, interface, the probe rectangles; then, unless a screen pauses the world, the
// clocks, the player, the waiting scripts, and on frames that took time the interpolations, the message log's
// ageing, the 40-ms cycle and the maps in play.
#include "app/shell/shell_services.h"
#include "app/shell/world_stages.h"
#include "game/display_options.h"
#include "game/game_state.h"
#include "game/view.h"

namespace yeb {

// What the frame head reads first: the local player's input fields. The program reads them from the devices
// (app/root/program_player_input.h); a test or benchmark that moves its player by hand sets them itself.
class PlayerInput {
  public:
    virtual void readInput() = 0;

  protected:
    ~PlayerInput() = default;
};

struct WorldUpdate {
    GameState& state;
    View& view;
    const DisplayOptions& display;
    ShellServices& services;
    WorldStages& stages;
    PlayerInput& input;
};

// No error trap of its own: errors reach the frame loop.
void updateWorld(const WorldUpdate& update);

// The probe rectangles of the local player's controlled character (what Action reaches).
void computeProbes(GameState& state, const DisplayOptions& display, ShellServices& services);

}  // namespace yeb
