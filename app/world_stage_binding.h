#pragma once
// The one place where the frame head's stages meet the world's per-frame updates: each stage gets the game's
// world and the frame values the head computed, and no stage reads a clock.
#include "app/world_stages.h"
#include "data/game/view.h"
#include "world/world_context.h"

namespace yeb {

// The stages over world, reading this frame's elapsed time from view when they run.
WorldStages bindWorldStages(const WorldContext& world, const View& view);

}  // namespace yeb
