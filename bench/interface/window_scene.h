#pragma once
// The world the window benchmarks draw in: an offscreen 800 x 600 device, a skin and a font of white squares
// (glyphs 8 x 16 pixels, lines 16 high), every interface colour white, one player and the window table over
// them. A benchmark adds what its scene shows, then lays the built-in windows out (initBuiltinWindows).
#include <memory>

#include "bench/offscreen_graphics.h"
#include "bench/quiet_world.h"
#include "interface/interface_context.h"
#include "interface/menu_screens/game_menu_screens.h"

namespace yeb {

// The windows' frames save and load nothing.
class NoSaves final : public SaveLoadCalls {
  public:
    void save(const std::filesystem::path&) override {}
    LoadResult load(const std::filesystem::path&) override { return {}; }
    void reportFailure(std::u16string_view) override {}
};

// The device the scene draws on, made before the game's textures on it and let go after them.
struct OffscreenDevice {
    std::unique_ptr<Window> window;
    Graphics graphics;
};

struct WindowScene : OffscreenDevice, QuietWorldParts {
    static constexpr int Width = 800, Height = 600;

    NoSaves saveLoad;
    GameMenuScreens menuScreens{saveLoad};
    InterfaceContext context{world, view, windows, {}, DefaultTextInterval, menuScreens};
    Image picture{64, 64, 0xFFFFFFFFu};

    WindowScene() {
        window = openOffscreenGraphics(graphics, Width, Height);
        data.textures.systemTextures[0] = graphics.device->createTexture(picture);
        data.glyphTables.resize(1);
        data.glyphTables[0].texture = graphics.device->createTexture(picture);
        data.glyphTables[0].glyphWidth.fill(8.0f / 256.0f);
        data.glyphTables[0].glyphHeight.fill(16.0f / 256.0f);
        data.fonts.resize(1);
        data.fonts[0].lineHeight = 16;
        data.display.interfaceColours.fill(-1);
        state.players.emplace_back();
        view.screenWidth = Width;
        view.screenHeight = Height;
        view.viewLastCellX = Width / 32 - 1;
        view.frameElapsedMs = 16;
    }
};

}  // namespace yeb
