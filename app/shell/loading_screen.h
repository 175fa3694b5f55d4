#pragma once
// The loading screen: one of the game's loading pictures, chosen at random, stretched over the screen with the
// progress text in its bottom-left corner, drawn and presented once per progress step.
#include <cstdint>
#include <string>

#include "base/random_source.h"
#include "data/resources.h"
#include "game/game_data.h"
#include "game/view.h"
#include "render/device/graphics.h"

namespace yeb {

// How the progress text is drawn. The program implements it once (app/root/program_loading_text.h); tests keep
// the texts.
class LoadingText {
  public:
    // A text in font 0 at a screen point, in the loading screen's colours.
    virtual void drawText(std::u16string_view text, float x, float y) = 0;

  protected:
    ~LoadingText() = default;
};

struct LoadingScreen {
    explicit LoadingScreen(LoadingText& text) : text(text) {}

    LoadingText& text;
    std::u16string loadingText;         // the last progress text; errors of resource initialisation name it
    std::int32_t waitScreenIndex = -1;  // the picture shown; below 0 none
    std::int32_t renderDeviceType = 1;  // only the hardware device draws it
};

// The last loading picture number, from the container's pictures; -1 when there are none.
std::int32_t waitScreenCount(const GameData& data);

// Chooses the picture: the count times a draw in [0, 1), rounded halves to even.
void pickWaitScreen(LoadingScreen& screen, const GameData& data, RandomSource& random);

// Loads every tile of every loading picture ("WAIT<p>_<t>.bmp"); a missing tile stays blank, one that cannot be
// read raises its error.
void loadWaitScreens(LoadingScreen& screen, GraphicsDevice& device, const Resources& resources, GameData& data);

// Draws the loading frame into the back buffer, without presenting it.
void composeLoadingScreen(const LoadingScreen& screen, Graphics& graphics, const View& view, const GameData& data);

// Keeps the text and draws one loading frame. Nothing fails here: a step that cannot be done is passed over.
void drawLoadingScreen(LoadingScreen& screen, Graphics& graphics, const View& view, const GameData& data,
                       std::u16string_view text);

}  // namespace yeb
