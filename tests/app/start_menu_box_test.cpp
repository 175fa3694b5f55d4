// A game that cannot start, chosen from the start menu and played in the program's own session: where the window
// system shows no box, the box that says why is drawn in the menu's window, and the menu comes back once the
// player has answered it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/frontend/front_end.h"
#include "app/frontend/front_end_window.h"
#include "app/frontend/game_config.h"
#include "app/frontend/program_host.h"
#include "app/frontend/settings_values.h"
#include "app/platforms/headless_platform.h"
#include "app/root/game_session.h"
#include "data/resources.h"
#include "support/mute_speech.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

SDL_Event returnKey(FrontEndWindow& window) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.windowID = SDL_GetWindowID(window.sdl());
    return event;
}

// The menu's window as the boxes of a session whose window system shows none: each box's picture is kept as the
// window draws it, and the player presses Return on it.
class BoxesInTheWindow final : public MessageBoxes {
  public:
    explicit BoxesInTheWindow(FrontEndWindow& window) : window_(window) {}

    MessageAnswer show(const MessageBoxRequest& request) override {
        shown.push_back(request);
        pictures.push_back(window_.drawBox(request));
        SDL_Event press = returnKey(window_);
        SDL_PushEvent(&press);
        return window_.show(request);
    }

    std::vector<MessageBoxRequest> shown;
    std::vector<Image> pictures;

  private:
    FrontEndWindow& window_;
};

// The menu's game as the program plays it, headless, from a container that holds no game.
class GameWithoutInformation final : public MenuGame {
  public:
    GameWithoutInformation(FrontEndWindow& window, MessageBoxes& boxes, const std::filesystem::path& folder)
        : window_(window), boxes_(boxes), folder_(folder) {}

    bool play(const std::filesystem::path& saveFile, FrontEndHost&) override {
        window_.hide();
        SessionOptions options;
        options.container = folder_ / "DATA.YRC";
        options.programFolder = folder_;
        options.gameFolder = folder_;
        options.saveFile = saveFile;
        HeadlessPlatform platform(boxes_, HeadlessOptions{.frames = 10});
        audio::AudioSystem audio;
        RandomSource random(2026);
        GameSession session(resources_, std::move(options), platform, audio, random, nullptr);
        end = session.run();
        return true;
    }

    PlayEnd end = PlayEnd::Played;

  private:
    FrontEndWindow& window_;
    MessageBoxes& boxes_;
    std::filesystem::path folder_;
    Resources resources_;  // empty: no game information to start from
};

// The menu as the program builds it, on a window whose boxes are kept as drawn, for the game of resources.
struct MenuOnItsWindow {
    explicit MenuOnItsWindow(const test::TempFolder& folder, const Resources& resources)
        : config(GameConfig::fromResources(resources)), game(window, boxes, folder.path()) {
        settings.gameFolder = folder.path();
    }

    test::VideoSession video;
    Settings settings;
    const GameConfig config;
    audio::AudioSystem audio;
    Voice voice{audio, test::MuteSpeech::make};  // the menu stays silent
    FrontEndUi ui;
    FrontEndWindow window{ui};
    BoxesInTheWindow boxes{window};
    GameWithoutInformation game;
    ProgramHost host{audio, voice, game};
    ErrorLog errorLog{settings.gameFolder, settingsNotice(boxes)};
    FrontEnd frontEnd{{settings, config, host, boxes, settings.gameFolder, errorLog}};
};

// Drawn at the box's size, with its text in dark letters on the dialogs' face.
void expectDrawnBox(FrontEndUi& ui, const MessageBoxRequest& box, const Image& picture) {
    const FormFrame frame = ui.boxFrame(box);
    ASSERT_EQ(picture.width, frame.width);
    ASSERT_EQ(picture.height, frame.height);
    const auto dark = [](std::uint32_t pixel) { return (pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40; };
    EXPECT_GT(std::count_if(picture.pixels.begin(), picture.pixels.end(), dark), 100);
}

TEST(StartMenuGame, AGameThatCannotStartSaysWhyInTheMenusWindow) {
    test::TempFolder folder;
    MenuOnItsWindow menu(folder, Resources{});
    ASSERT_TRUE(menu.frontEnd.open());
    menu.window.drawFrame(menu.frontEnd);

    menu.window.handleEvent(returnKey(menu.window), menu.frontEnd);  // Start New Game, the default button
    menu.window.drawFrame(menu.frontEnd);

    EXPECT_EQ(menu.game.end, PlayEnd::NeverBegan);
    ASSERT_EQ(menu.boxes.shown.size(), 1u);
    const MessageBoxRequest& box = menu.boxes.shown[0];
    EXPECT_EQ(box.caption, u"State Error");
    EXPECT_NE(box.text.find(u"Cannot load game information"), std::u16string::npos);
    expectDrawnBox(menu.ui, box, menu.boxes.pictures[0]);
    EXPECT_EQ(menu.frontEnd.form(), FrontEndForm::Menu);
}

// A container that cannot be read is told before the menu opens, in the menu's window: its box was kept while the
// program had no window, and a window system that shows no box of its own would have left it on the terminal.
TEST(StartMenuGame, AContainerThatCannotBeReadSaysWhyInTheMenusWindowBeforeTheMenu) {
    test::TempFolder folder;
    const std::filesystem::path container = folder.path() / "DATA.YRC";
    std::ofstream(container, std::ios::binary) << "not a game at all";
    Resources resources;
    KeptMessageBoxes kept;
    ASSERT_NE(loadResourceFile(resources, container, 50, kept), 0);
    MenuOnItsWindow menu(folder, resources);
    EXPECT_TRUE(menu.boxes.shown.empty()) << "nothing is shown before the window";

    ASSERT_TRUE(menu.frontEnd.openShowing(kept));
    ASSERT_EQ(menu.boxes.shown.size(), 1u);
    EXPECT_NE(menu.boxes.shown[0].text.find(u"The game file cannot be read"), std::u16string::npos);
    expectDrawnBox(menu.ui, menu.boxes.shown[0], menu.boxes.pictures[0]);
    EXPECT_EQ(menu.frontEnd.form(), FrontEndForm::Menu);
    KeptMessageBoxes none;
    EXPECT_TRUE(menu.frontEnd.openShowing(none));
    EXPECT_EQ(menu.boxes.shown.size(), 1u) << "each kept box is shown once";
}

}  // namespace
}  // namespace yeb
