#pragma once
// What drawing one frame works with: the device, the game's tables and state, the view, and the services of
// higher layers it calls without knowing them. Every layer of a map is a step taking the context and the
// index of the map being drawn.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/game_data.h"
#include "game/game_state.h"
#include "game/view.h"
#include "mathlib/binding/math_library.h"
#include "render/device/graphics.h"

namespace yeb {

// What the drawing asks of the layers above it. The program implements it once (app/root/program_frame_services.h);
// each test with a fake.
class FrameServices {
  public:
    // Loads the named interface map into a new last slot of the maps (the loader's loadMapByName).
    virtual void loadInterfaceMap(std::u16string_view name) = 0;
    // Draws the shown interface windows with the screen vertex format in force.
    virtual void drawInterfaceWindows() = 0;
    // The drawing's own uniform draws in [0, 1) (the canopy's sway), apart from the game's sequence so that
    // drawing a frame never changes what the game does next.
    virtual float drawSway() = 0;
    // Draws the portrait of a map's character into a screen box, tinted (the interface's drawCharacterPortrait).
    virtual void drawCharacterPortrait(std::int32_t map, std::int32_t character, std::int32_t x, std::int32_t y,
                                       std::int32_t width, std::int32_t height, std::int32_t colour) = 0;

  protected:
    ~FrameServices() = default;
};

struct FrameContext {
    Graphics& graphics;
    const GameData& data;
    GameState& state;
    const View& view;
    MathLibrary& math;
    FrameServices& services;
    // The cell under the view's top-left map pixel (truncated toward zero), set at the start of each frame.
    std::int32_t cameraTileX = 0;
    std::int32_t cameraTileY = 0;

    GraphicsDevice& device() { return *graphics.device; }
};

using MapStep = void (*)(FrameContext& frame, std::int32_t map);
inline constexpr std::size_t MapStepCount = 18;
using MapSteps = std::array<MapStep, MapStepCount>;

}  // namespace yeb
