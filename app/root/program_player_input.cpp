/*
 * Lets the device reader fill the local player's fields, and does nothing when no such player
 * exists.
 */
#include "app/root/program_player_input.h"

#include "app/shell/input_reading.h"

namespace yeb {

void ProgramPlayerInput::readInput() {
    // A negative index turns huge in this cast, so the single comparison below rejects it as well.
    const auto player = static_cast<std::size_t>(state_.localPlayer);
    if (player < state_.players.size()) yeb::readInput(state_.players[player], devices_);
}

}  // namespace yeb
