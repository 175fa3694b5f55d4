#pragma once
// The decision step of an AI-driven character: it looks for a hostile character to attack, chases it,
// closes in until its weapon reaches, fires, and gives the target up again to go back to following or to
// walk home. It decides and fires; the command step that follows turns its decision into steps.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// One frame of the AI of a character whose step is done and whose AI gate passed.
void runCharacterAi(const WorldContext& world, std::int32_t map, std::int32_t character);

}  // namespace yeb
