#pragma once
// Turns what the mapped devices report into the local player's buttons, directions and latches, once a frame.
#include "game/players.h"
#include "platform/input/action_map.h"

namespace yeb {

// Reads up to a buffer's worth of changes from every device in list order; a device that cannot be read gives
// nothing this frame. A button or a direction key (the arrows and jump) pressed and released among them reads
// held for this frame and up from the next (Player::tappedButtons), so a tap shorter than a frame counts as a
// press; a button pressed among them after a release (the tap's, or one read with it) is a fresh press, its latch
// released, and so is a direction key pressed after a moment with none held, the move's latch released. Then
// releases the latches of buttons that are up. An empty list reads nothing.
void readInput(Player& player, InputDevices& devices);

// One change applied to the player's fields.
void applyInputEntry(Player& player, const InputEntry& entry);

}  // namespace yeb
