#pragma once
// The local player's input in the program: read from the bound input devices into the player's fields, when the
// game has a local player.
#include "app/shell/world_update.h"
#include "game/game_state.h"
#include "platform/input/action_map.h"

namespace yeb {

class ProgramPlayerInput final : public PlayerInput {
  public:
    ProgramPlayerInput(GameState& state, InputDevices& devices) : state_(state), devices_(devices) {}

    void readInput() override;

  private:
    GameState& state_;
    InputDevices& devices_;
};

}  // namespace yeb
