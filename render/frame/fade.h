#pragma once
// The screen fade drawn over each map: a full-screen quad of the fade colour whose cover follows the fade
// clock (kind -4) or is whole from the first moment it is not clear (kind -3).
#include <cstdint>
#include <optional>

#include "game/game_state.h"
#include "render/frame/frame_context.h"

namespace yeb {

inline constexpr std::int32_t FadeNormal = -4;
inline constexpr std::int32_t FadeInstant = -3;

// The colour of the cover, with its alpha; none when nothing is drawn. A fade of length 0 covers wholly while
// hiding and not at all while showing.
std::optional<std::uint32_t> fadeCover(const GameState& state);

void drawFade(FrameContext& frame, std::int32_t map);

}  // namespace yeb
