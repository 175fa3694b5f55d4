/*
 * Loads the loading pictures, picks one and paints a frame from whatever is ready so far.
 * loadWaitScreens fills the picture table, pickWaitScreen stores an index into it in the
 * LoadingScreen, and drawLoadingScreen keeps the text, has composeLoadingScreen paint the back
 * buffer and presents it. Picking has to follow loading, because the index is worked out from the
 * table's size. The drawing steps run separately under attempt, so an Error in one still lets the
 * next run.
 */
#include "app/shell/loading_screen.h"

#include <cmath>

#include "base/error.h"
#include "base/progress.h"
#include "base/text.h"
#include "render/device/texture_loading.h"
#include "render/primitives/quads.h"

namespace yeb {

// Five pictures give 4, the highest valid index; an empty table gives -1.
std::int32_t waitScreenCount(const GameData& data) {
    return static_cast<std::int32_t>(data.textures.waitScreenTextures.size()) - 1;
}

// With five pictures a draw of 0.3 makes 1.2 and picks picture 1, and 0.9 makes 3.6 and picks
// picture 4. The first and last pictures get half the share of those between, as only half a
// rounding interval falls to them.
void pickWaitScreen(LoadingScreen& screen, const GameData& data, RandomSource& random) {
    screen.waitScreenIndex =
        static_cast<std::int32_t>(std::nearbyint(static_cast<float>(waitScreenCount(data)) * random.draw()));
}

void loadWaitScreens(LoadingScreen& screen, GraphicsDevice& device, const Resources& resources, GameData& data) {
    // No frame is drawn here; the text is set so that the error box of initResources can name this
    // step.
    screen.loadingText = u"Loading wait textures...";
    auto& pictures = data.textures.waitScreenTextures;
    pictures.clear();
    const std::int32_t last = resources.countNumberedResources(u"WAIT*_0.bmp");
    if (last < 0) {
        screen.waitScreenIndex = -1;
        return;
    }
    pictures.resize(static_cast<std::size_t>(last) + 1);
    for (std::int32_t p = 0; p <= last; ++p) {
        for (int t = 0; t < WaitScreenTileCount; ++t) {
            const std::u16string name = u"WAIT" + toText(p) + u"_" + toText(t) + u".bmp";
            pictures[static_cast<std::size_t>(p)][static_cast<std::size_t>(t)] =
                loadTextureFromResource(device, resources, name, 0, 0, ColourKeyMagenta, fmt::Dxt1);
        }
    }
}

namespace {

// A loading frame is a courtesy: whatever cannot be drawn is left out.
template <typename Step>
void attempt(Step&& step) {
    try {
        step();
    } catch (const Error&) {
    }
}

}  // namespace

void composeLoadingScreen(const LoadingScreen& screen, Graphics& graphics, const View& view, const GameData& data) {
    GraphicsDevice& device = *graphics.device;
    attempt([&] { device.clear(ClearTarget, 0x00FFFFFFu, 0.0f, 0); });
    attempt([&] { device.beginScene(); });
    const auto& pictures = data.textures.waitScreenTextures;
    // An index of -1 turns into a huge number in this cast, so the sign is tested on the original
    // value.
    const auto index = static_cast<std::size_t>(screen.waitScreenIndex);
    if (screen.waitScreenIndex >= 0 && index < pictures.size()) {
        // Tiles are laid out four to a row on a 1024 x 768 plan and scaled to the screen: at 1280
        // pixels wide each is 320 wide, and tile 5 goes to column 1 of row 1.
        const float width = 256.0f * static_cast<float>(view.screenWidth) / 1024.0f;
        const float height = 256.0f * static_cast<float>(view.screenHeight) / 768.0f;
        for (int t = 0; t < WaitScreenTileCount; ++t) {
            const TextureRef& tile = pictures[index][static_cast<std::size_t>(t)];
            if (!tile) continue;
            attempt([&] {
                drawSprite(graphics, tile, static_cast<float>(t % 4) * width, static_cast<float>(t / 4) * height, width,
                           height, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0);
            });
        }
    }
    // The text needs font 0's texture: before the fonts are made there is only the picture.
    const bool fontReady = !data.fonts.empty() && !data.glyphTables.empty() && data.glyphTables[0].texture;
    if (fontReady) {
        const float y = static_cast<float>(view.screenHeight - data.fonts[0].lineHeight);
        attempt([&] { screen.text.drawText(screen.loadingText, 0.0f, y); });
    }
    // Closing the scene is a step of its own, so it happens even after a failed sprite or text;
    // inScene covers a beginScene that failed.
    attempt([&] {
        if (device.inScene()) device.endScene();
    });
}

void drawLoadingScreen(LoadingScreen& screen, Graphics& graphics, const View& view, const GameData& data,
                       std::u16string_view text) {
    // Each step of a load is progress, drawn or not: a load of many steps is slow, not stuck.
    markProgress();
    // Kept before the early return, so an error can name the step even when no frame is drawn.
    screen.loadingText = text;
    if (screen.renderDeviceType != 1 || !graphics.device) return;
    composeLoadingScreen(screen, graphics, view, data);
    attempt([&] { graphics.device->present(); });
}

}  // namespace yeb
