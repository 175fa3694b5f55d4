#pragma once
// The stage after the local player's control: the controlled character's own zone entries and exits, and one
// press of Action served on every zone, character, vehicle and turret in front of it. Nothing is boarded or
// opened here; the stage only runs the targets' event scripts.
#include <cstdint>

#include "world/update/player_frame.h"
#include "world/world_context.h"

namespace yeb {

// Skipped while the character cannot move, is dying or dead, drives or mans a turret, or a message box is up.
// Zone tracking runs on frames with a step; the targets on a fresh press of Action while the party is still on
// frame.map. Each target's event runs at most once per press, however many probes reach it; a zone's in-front event
// is decided on the zone as its inside event's script left it. A press that ran no event here and operated no
// door and searched no container (frame.actionUsed) stays fresh for the scripts waiting for Action, which are
// tested after this stage; any other press is used up.
void updateActionTargets(const WorldContext& world, const PlayerFrame& frame);

}  // namespace yeb
