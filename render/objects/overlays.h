#pragma once
// Help for reading the world, drawn in screen pixels over the local player's map: a marker beside the
// controlled character while something in front of it would start a script on Action, health dials over
// characters and vehicles hurt in the last 2.5 seconds, and damage numbers jumping up from characters. Each
// kind has its own switch in the game's display options.
#include <cstdint>

#include "render/frame/frame_context.h"
#include "render/objects/health_dials.h"

namespace yeb {

// The dial colours of a hurt time: alpha round(hurtTimer / 2500 x 127), so a dial fades out and the alpha
// test drops it below 621 ms.
DialColours hurtDialColours(std::int32_t hurtTimer);

}  // namespace yeb
