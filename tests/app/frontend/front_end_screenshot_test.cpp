// The menu and Video Options drawn offscreen through the SDL and OpenGL backends: the layout's rectangles and
// gaps probed, the whole picture against a stored one, and a click through SDL's events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/frontend/front_end_window.h"
#include "base/text.h"
#include "recording_host.h"
#include "render/device/image_decoding.h"
#include "support/recording_message_boxes.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

constexpr std::uint32_t Background = 0xFFD4D1C7u;  // the dialogs' face
constexpr std::uint32_t ButtonFace = 0xFFE6E3DBu;

constexpr const char* AllCaptions =
    "[Main Menu]\nCaption Title=The Brass Key\nFooter=A small original game\nStart New Game=&Start New Game\n"
    "Load Saved Game=&Load Saved Game\nVideo Options=&Video Options\nDetail Options=&Detail Options\n"
    "Input Options=&Input Options\nSound Options=S&ound Options\nVoice Options=Voi&ce Options\n"
    "Website=&Website\nQuit=&Quit\n";

struct ScreenFixture {
    ScreenFixture() : config(AllCaptions) {
        settings.gameFolder = folder.path();
        host.modes = {{800, 600, 60, 22}, {1024, 768, 75, 23}};
    }
    test::VideoSession video;
    test::TempFolder folder;
    Settings settings;
    GameConfig config;
    test::RecordingHost host;
    test::RecordingMessageBoxes boxes;
    ErrorLog errorLog{folder.path(), [](std::u16string_view) {}};
    FrontEnd frontEnd{{settings, config, host, boxes, folder.path(), errorLog}};
    FrontEndUi ui;
    FrontEndWindow window{ui};
};

// The whole picture against the stored one; a missing stored picture fails, with the actual one written out for
// a person to look at and keep.
::testing::AssertionResult matchesStored(const Image& picture, const std::string& name) {
    const std::filesystem::path stored = std::filesystem::path(YEB_FRONTEND_TEST_DIR) / "golden" / (name + ".png");
    if (!std::filesystem::exists(stored)) {
        const char* output = std::getenv("YEB_TEST_OUTPUT");
        const std::string written = std::string(output != nullptr ? output : ".") + "/" + name + "-actual.png";
        test::writePng(picture, written);
        return ::testing::AssertionFailure() << "no stored picture " << stored << "; the actual one is " << written;
    }
    return test::imagesMatch(picture, decodeImage(test::readFileBytes(stored)), 2, name);
}

::testing::AssertionResult probe(const Image& picture, int x, int y, std::uint32_t expected) {
    const std::uint32_t actual = picture.at(x, y);
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1) {
            return ::testing::AssertionFailure()
                   << "at " << x << "," << y << ": " << std::hex << actual << " not " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(FrontEndScreenshotTest, TheMenuDrawsItsButtonsAndGapsAtTheLayoutsPixels) {
    ScreenFixture f;
    ASSERT_TRUE(f.frontEnd.open());
    const Image picture = f.window.drawFrame(f.frontEnd, true);
    ASSERT_EQ(picture.width, MenuWidth);
    ASSERT_EQ(picture.height, 302);
    const StartMenu& menu = f.frontEnd.menu();
    for (int i = 0; i < MenuButtonCount; ++i) {
        const MenuButton& button = menu.buttons()[static_cast<size_t>(i)];
        if (!button.shown) continue;
        SCOPED_TRACE(i);
        // Inside the face, clear of the caption and of the focus outline; the column left of it is background.
        EXPECT_TRUE(probe(picture, MenuButtonLeft + 8, button.top + 5, ButtonFace));
        EXPECT_TRUE(
            probe(picture, MenuButtonLeft + MenuButtonWidth - 8, button.top + MenuButtonHeight - 6, ButtonFace));
        EXPECT_TRUE(probe(picture, MenuButtonLeft - 2, button.top + 12, Background));
    }
    // The 4-pixel gaps before the first option, Website and Quit, and the plain ones between buttons.
    for (const int gapTop : {62, 211, 244, 29}) {
        for (int y = gapTop; y < gapTop + 4; ++y) EXPECT_TRUE(probe(picture, 40, y, Background)) << y;
    }
    EXPECT_TRUE(matchesStored(picture, "start_menu"));
}

TEST(FrontEndScreenshotTest, VideoOptionsOpensByAClickThroughSdlAndDrawsItsRows) {
    ScreenFixture f;
    ASSERT_TRUE(f.frontEnd.open());
    f.window.drawFrame(f.frontEnd);
    // The offscreen window never has the focus, so the mouse goes to ImGui directly.
    const MenuButton& video = f.frontEnd.menu().buttons()[VideoOptionsButton];
    f.window.mousePosition = {MenuButtonLeft + MenuButtonWidth / 2.0f, video.top + MenuButtonHeight / 2.0f};
    f.window.drawFrame(f.frontEnd);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.windowID = SDL_GetWindowID(f.window.sdl());
    f.window.handleEvent(press, f.frontEnd);
    f.window.drawFrame(f.frontEnd);
    f.window.drawFrame(f.frontEnd);
    f.window.mousePosition.reset();
    const Image picture = f.window.drawFrame(f.frontEnd, true);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::VideoOptions);
    ASSERT_EQ(picture.width, 400);
    EXPECT_TRUE(probe(picture, 4, 4, Background));
    EXPECT_TRUE(matchesStored(picture, "video_options"));

    // The close box is the dialog's Cancel.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(f.window.sdl());
    f.window.handleEvent(close, f.frontEnd);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
}

SDL_Event keyDown(FrontEndWindow& window, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.windowID = SDL_GetWindowID(window.sdl());
    return event;
}

// A key pressed and released through SDL's events, with the modifiers held as the window system would hold them.
void tap(ScreenFixture& f, SDL_Scancode scancode, SDL_Keymod held = KMOD_NONE) {
    SDL_SetModState(held);
    f.window.handleEvent(keyDown(f.window, scancode), f.frontEnd);
    f.window.drawFrame(f.frontEnd);
    SDL_Event up = keyDown(f.window, scancode);
    up.type = SDL_KEYUP;
    f.window.handleEvent(up, f.frontEnd);
    f.window.drawFrame(f.frontEnd);
    SDL_SetModState(KMOD_NONE);
}

// Alt+Return is the game's full-screen switch: on the menu and in a dialog it presses nothing; Return alone does.
TEST(FrontEndScreenshotTest, AltReturnPressesNothingWhereReturnAlonePresses) {
    ScreenFixture f;
    ASSERT_TRUE(f.frontEnd.open());
    f.window.drawFrame(f.frontEnd);
    const auto games = [&f] { return std::count(f.host.log.begin(), f.host.log.end(), "startGame \"\""); };
    for (const SDL_Keymod alt : {KMOD_LALT, KMOD_RALT}) {
        tap(f, SDL_SCANCODE_RETURN, alt);
        EXPECT_EQ(games(), 0) << alt;
        EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    }
    tap(f, SDL_SCANCODE_RETURN);
    EXPECT_EQ(games(), 1);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::Menu);

    f.frontEnd.pressMenuButton(DetailOptionsButton);  // its OK has the focus
    f.window.drawFrame(f.frontEnd);
    tap(f, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::DetailOptions);
    tap(f, SDL_SCANCODE_RETURN);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
}

// Alt and a letter start a game from the menu: the text the letter types goes to the menu with its press, and
// none of it waits for the game to take it (the elder's name box would).
TEST(FrontEndScreenshotTest, TheTextOfTheKeyThatStartsAGameNeverReachesTheGame) {
    ScreenFixture f;
    ASSERT_TRUE(f.frontEnd.open());
    bool textWaiting = true;
    f.host.duringGame = [&textWaiting] { textWaiting = SDL_HasEvent(SDL_TEXTINPUT) == SDL_TRUE; };
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = SDL_GetWindowID(f.window.sdl());
    std::strcpy(typed.text.text, "s");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued as the window system queues them; Alt is held for as long as the menu runs.
    for (SDL_Event event : {keyDown(f.window, SDL_SCANCODE_S), typed, quit}) SDL_PushEvent(&event);
    SDL_SetModState(KMOD_LALT);
    f.window.run(f.frontEnd);
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(std::count(f.host.log.begin(), f.host.log.end(), "startGame \"\""), 1);
    EXPECT_FALSE(textWaiting);
}

// A box the window system cannot show is drawn in the menu's window, as its dialogs are, here while a game started
// from the menu is playing: Return presses the first button, Escape and the close box give the closed answer, and
// the events of other windows wait for the box's answer. The menu comes back after the game.
TEST(FrontEndScreenshotTest, ABoxIsDrawnInTheMenusWindowAndAnsweredThere) {
    ScreenFixture f;
    ASSERT_TRUE(f.frontEnd.open());
    f.window.drawFrame(f.frontEnd);
    const MessageBoxRequest cannotStart{
        u"Cannot load game information from file:\r\n/home/player/games/brass-key/DATA.YRC\r\n(The game "
        u"information entry INTRO.yst is missing from the container.)",
        u"State Error", MessageIcon::Error, MessageButtons::YesNoCancel};
    const Image picture = f.window.drawBox(cannotStart);
    const FormFrame frame = f.ui.boxFrame(cannotStart);
    ASSERT_EQ(picture.width, frame.width);
    ASSERT_EQ(picture.height, frame.height);
    EXPECT_TRUE(matchesStored(picture, "message_box"));

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(f.window.sdl());
    SDL_Event otherWindow = close;
    otherWindow.window.windowID = SDL_GetWindowID(f.window.sdl()) + 1;
    struct Case {
        SDL_Event event;
        MessageAnswer answer;
    };
    // The other window's event, taken from the window events that wait; false when it is not among them.
    const auto otherWaited = [&otherWindow] {
        SDL_Event waiting[32];
        const int count = SDL_PeepEvents(waiting, 32, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        return std::any_of(waiting, waiting + std::max(count, 0), [&otherWindow](const SDL_Event& event) {
            return event.window.windowID == otherWindow.window.windowID;
        });
    };
    f.host.duringGame = [&] {
        for (const Case& c : {Case{keyDown(f.window, SDL_SCANCODE_RETURN), MessageAnswer::Yes},
                              Case{keyDown(f.window, SDL_SCANCODE_ESCAPE), MessageAnswer::Cancel},
                              Case{close, MessageAnswer::Cancel}}) {
            SDL_Event event = c.event;
            SDL_PushEvent(&otherWindow);
            SDL_PushEvent(&event);
            EXPECT_EQ(f.window.show(cannotStart), c.answer);
            EXPECT_TRUE(otherWaited());
        }
    };
    f.frontEnd.pressMenuButton(StartNewGameButton);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    EXPECT_EQ(f.window.drawFrame(f.frontEnd, true).width, MenuWidth);
}

// With saved games the dialog opens on the first slot that can be chosen, so Return loads it; Escape leads back
// to the menu, as the close box does.
TEST(FrontEndScreenshotTest, LoadSavedGameOpensOnTheFirstUsableSlotAndEscapeLeadsBack) {
    ScreenFixture f;
    std::ofstream(f.folder / "SAVE0.YSV").flush();  // empty: no saved game
    std::ofstream(f.folder / "SAVE2.YSV", std::ios::binary) << "saved";
    std::ofstream(f.folder / "SAVE3.YSV", std::ios::binary) << "saved";
    ASSERT_TRUE(f.frontEnd.open());
    f.frontEnd.pressMenuButton(LoadSavedGameButton);
    f.window.drawFrame(f.frontEnd);
    tap(f, SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    f.frontEnd.pressMenuButton(LoadSavedGameButton);
    f.window.drawFrame(f.frontEnd);
    tap(f, SDL_SCANCODE_RETURN);
    const std::string loaded = "startGame \"" + (f.folder / "SAVE2.YSV").string() + "\"";
    EXPECT_NE(std::find(f.host.log.begin(), f.host.log.end(), loaded), f.host.log.end());
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
}

TEST(FrontEndScreenshotTest, AltIOpensInputOptionsWhoseWaitingActionTakesTheNextKey) {
    ScreenFixture f;
    ASSERT_TRUE(f.frontEnd.open());
    f.window.drawFrame(f.frontEnd);
    // Pushed key events leave SDL's modifier state alone: hold Alt the way the window system would.
    SDL_SetModState(KMOD_LALT);
    f.window.handleEvent(keyDown(f.window, SDL_SCANCODE_I), f.frontEnd);
    f.window.drawFrame(f.frontEnd);
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::InputOptions);
    InputOptions& dialog = *f.frontEnd.inputOptions();
    // Return and Escape go to the waiting action, not to the dialog's OK and Cancel.
    const std::pair<int, SDL_Scancode> presses[] = {
        {29, SDL_SCANCODE_SPACE}, {30, SDL_SCANCODE_RETURN}, {36, SDL_SCANCODE_ESCAPE}};
    for (const auto& [slot, scancode] : presses) {
        dialog.choose(slot);
        f.window.handleEvent(keyDown(f.window, scancode), f.frontEnd);
        f.window.drawFrame(f.frontEnd);
        EXPECT_EQ(dialog.controlOf(slot), fromUtf8(SDL_GetScancodeName(scancode)));
        ASSERT_EQ(f.frontEnd.form(), FrontEndForm::InputOptions);
    }
    // A key cannot serve a controller's action: Escape leaves the wait and the dialog stays, and a second Escape
    // is the dialog's Cancel.
    dialog.choose(8);
    f.window.handleEvent(keyDown(f.window, SDL_SCANCODE_ESCAPE), f.frontEnd);
    f.window.drawFrame(f.frontEnd);
    EXPECT_EQ(dialog.waiting(), -1);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::InputOptions);
    f.window.handleEvent(keyDown(f.window, SDL_SCANCODE_ESCAPE), f.frontEnd);
    f.window.drawFrame(f.frontEnd);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    f.frontEnd.pressMenuButton(InputOptionsButton);
    f.frontEnd.inputOptions()->choose(2);  // a controller's row says what it waits for
    const Image picture = f.window.drawFrame(f.frontEnd, true);
    ASSERT_EQ(picture.width, 400);
    ASSERT_EQ(picture.height, 340);
    EXPECT_TRUE(probe(picture, 4, 4, Background));
    EXPECT_TRUE(matchesStored(picture, "input_options"));
}

TEST(FrontEndScreenshotTest, OnlyTheFocusIsLitOnceThePointerLeavesOrTheKeyboardMoves) {
    ScreenFixture f;
    ASSERT_TRUE(f.frontEnd.open());
    f.window.drawFrame(f.frontEnd);
    const MenuButton& video = f.frontEnd.menu().buttons()[VideoOptionsButton];
    const int faceX = MenuButtonLeft + 8, faceY = video.top + 5;
    f.window.mousePosition = {MenuButtonLeft + MenuButtonWidth / 2.0f, video.top + MenuButtonHeight / 2.0f};
    f.window.drawFrame(f.frontEnd);
    const Image hovered = f.window.drawFrame(f.frontEnd, true);
    ASSERT_NE(hovered.at(faceX, faceY), ButtonFace) << "the pointer lights the button under it";

    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    leave.window.windowID = SDL_GetWindowID(f.window.sdl());
    f.window.handleEvent(leave, f.frontEnd);
    const Image left = f.window.drawFrame(f.frontEnd, true);
    EXPECT_TRUE(probe(left, faceX, faceY, ButtonFace)) << "the pointer has left the window";
    SDL_Event enter = leave;
    enter.window.event = SDL_WINDOWEVENT_ENTER;
    f.window.handleEvent(enter, f.frontEnd);
    f.window.drawFrame(f.frontEnd);

    // In the controls table the pointer rests on one row while the keyboard moves the cursor to another.
    f.frontEnd.pressMenuButton(InputOptionsButton);
    f.window.drawFrame(f.frontEnd);
    const int rowX = 12, top = 28 + 4;
    const auto rowY = [&](int row) { return top + row * 17 + 8; };
    f.window.mousePosition = {200.0f, static_cast<float>(rowY(6))};
    f.window.drawFrame(f.frontEnd);
    const Image pointed = f.window.drawFrame(f.frontEnd, true);
    ASSERT_NE(pointed.at(rowX, rowY(6)), pointed.at(rowX, rowY(9))) << "the pointed row is lit";
    for (const SDL_Scancode key : {SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN}) {
        // Shift+Tab twice from OK reaches the table, whose cursor starts on the first row.
        tap(f, key, key == SDL_SCANCODE_TAB ? KMOD_LSHIFT : KMOD_NONE);
    }
    const Image keyed = f.window.drawFrame(f.frontEnd, true);
    EXPECT_EQ(keyed.at(rowX, rowY(6)), keyed.at(rowX, rowY(9))) << "the pointed row is no longer lit";
    EXPECT_NE(keyed.at(rowX, rowY(2)), keyed.at(rowX, rowY(9))) << "the cursor's row is";
    // Return acts on the lit row.
    f.window.handleEvent(keyDown(f.window, SDL_SCANCODE_RETURN), f.frontEnd);
    f.window.drawFrame(f.frontEnd);
    EXPECT_EQ(f.frontEnd.inputOptions()->waiting(), 2);
}

TEST(FrontEndScreenshotTest, LoadSavedGameWithNoSavedGameSaysSoAndOffersCancel) {
    ScreenFixture f;
    std::ofstream(f.folder / "SAVE1.YSV").flush();  // empty: no saved game
    ASSERT_TRUE(f.frontEnd.open());
    f.frontEnd.pressMenuButton(LoadSavedGameButton);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::LoadSavedGame);
    const Image picture = f.window.drawFrame(f.frontEnd, true);
    ASSERT_EQ(picture.height, LoadDialogEmptyHeight);
    EXPECT_TRUE(matchesStored(picture, "load_saved_game_none"));
    // Its Cancel is the default button, and Escape presses it too.
    tap(f, SDL_SCANCODE_RETURN);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    f.frontEnd.pressMenuButton(LoadSavedGameButton);
    f.window.drawFrame(f.frontEnd);
    tap(f, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
}

// Without an audio device Sound Options is greyed and the menu's last line says why.
TEST(FrontEndScreenshotTest, TheMenuWithoutASoundDeviceSaysSo) {
    ScreenFixture f;
    f.host.audioInitsThatSucceed = 0;
    ASSERT_TRUE(f.frontEnd.open());
    const Image picture = f.window.drawFrame(f.frontEnd, true);
    EXPECT_TRUE(matchesStored(picture, "start_menu_without_sound"));
}

TEST(FrontEndScreenshotTest, AKeyPressedAndReleasedBetweenTwoFramesStillCounts) {
    ScreenFixture f;
    ASSERT_TRUE(f.frontEnd.open());
    SDL_Event release = keyDown(f.window, SDL_SCANCODE_RETURN);
    release.type = SDL_KEYUP;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued together, as a quick typist's keys arrive while the menu sleeps.
    for (SDL_Event event : {keyDown(f.window, SDL_SCANCODE_RETURN), release, quit}) SDL_PushEvent(&event);
    f.window.run(f.frontEnd);
    EXPECT_NE(std::find(f.host.log.begin(), f.host.log.end(), "startGame \"\""), f.host.log.end());
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Closed);
}

}  // namespace
}  // namespace yeb
