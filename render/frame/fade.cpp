/*
 * Works out the colour and alpha of the screen fade from the fade clock in the game state and
 * draws it as one untextured quad over the view. Without a running fade nothing is drawn.
 */
#include "render/frame/fade.h"

#include <algorithm>
#include <cmath>

#include "render/primitives/quads.h"

namespace yeb {

namespace {

constexpr std::uint8_t FadeHiding = 1;
constexpr std::uint8_t FadeShowing = 2;

// The covered fraction, 0 to 1.
float coverFraction(const GameState& state) {
    // A length of 0 is answered first, since the next step divides by it.
    if (state.fadeDuration == 0) return state.fadeMode == FadeHiding ? 1.0f : 0.0f;
    const float done = static_cast<float>(state.fadeElapsed) / static_cast<float>(state.fadeDuration);
    // At 250 of 1000 hiding covers 0.25 and showing 0.75; the clamp holds the result once the
    // clock runs past the end.
    return std::clamp(state.fadeMode == FadeHiding ? done : 1.0f - done, 0.0f, 1.0f);
}

}  // namespace

std::optional<std::uint32_t> fadeCover(const GameState& state) {
    if (state.fadeMode != FadeHiding && state.fadeMode != FadeShowing) return std::nullopt;
    const float f = coverFraction(state);
    const auto colour = static_cast<std::uint32_t>(state.fadeColour) & 0x00FFFFFFu;
    // A cover of 0.25 gives 63.75, rounded to alpha 64 in the top byte, which the mask above has
    // cleared.
    if (state.fadeKind == FadeNormal) return colour | static_cast<std::uint32_t>(std::nearbyint(f * 255.0f)) << 24;
    if (state.fadeKind == FadeInstant && f != 0.0f) return colour | 0xFF000000u;
    return std::nullopt;
}

void drawFade(FrameContext& frame, std::int32_t) {
    const std::optional<std::uint32_t> cover = fadeCover(frame.state);
    if (!cover) return;
    drawSprite(frame.graphics, nullptr, 0.0f, 0.0f, static_cast<float>(frame.view.screenWidth),
               static_cast<float>(frame.view.screenHeight), 0.0f, 0.0f, 1.0f, 1.0f, *cover, 0);
}

}  // namespace yeb
