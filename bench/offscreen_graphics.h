#pragma once
// The window and device the drawing benchmarks draw through: an offscreen window (the environment still decides
// when it names a video driver) and a windowed device with a depth and stencil buffer, its screen vertices and
// standing render states set as the game sets them before its first frame.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "render/device/graphics.h"
#include "render/device/standing_states.h"

namespace yeb {

// Opens the window of the size and puts its device into graphics; the window, which must outlive the device.
inline std::unique_ptr<Window> openOffscreenGraphics(Graphics& graphics, int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::abort();
    auto window = std::make_unique<Window>("bench", width, height);
    graphics.presentParams.windowed = 1;
    graphics.presentParams.enableAutoDepthStencil = 1;
    graphics.presentParams.autoDepthStencilFormat = fmt::D24S8;
    graphics.device = std::make_unique<GraphicsDevice>(*window, graphics.presentParams);
    prepareScreenVertices(graphics);
    setStandingRenderStates(graphics, DetailSettings{});
    return window;
}

}  // namespace yeb
