#pragma once
// The drawing's services in the program: the hud loads through the map loader, the interface draws its
// windows and portraits on the device, and the canopy's sway draws from a stream of its own.
#include "base/random_source.h"
#include "interface/interface_context.h"
#include "render/device/graphics.h"
#include "render/frame/frame_context.h"
#include "world/map_loader.h"

namespace yeb {

struct ProgramFrameParts {
    MapLoader& mapLoader;
    const InterfaceContext& interface;
    Graphics& graphics;
    const GameData& data;
    // Apart from the game's sequence, seeded from it so that a seeded run draws alike.
    RandomSource& swayRandom;
};

class ProgramFrameServices final : public FrameServices {
  public:
    explicit ProgramFrameServices(ProgramFrameParts parts) : parts_(parts) {}

    void loadInterfaceMap(std::u16string_view name) override;
    void drawInterfaceWindows() override;
    float drawSway() override;
    void drawCharacterPortrait(std::int32_t map, std::int32_t character, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height, std::int32_t colour) override;

  private:
    ProgramFrameParts parts_;
};

}  // namespace yeb
