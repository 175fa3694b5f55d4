// The views with no display: keys and clicks through ImGui's input state reach the forms' handlers, as a player
// with only a keyboard or only a mouse would use them.
#include "app/frontend/front_end_ui.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>

#include "app/frontend/input_settings.h"
#include "recording_host.h"
#include "support/recording_message_boxes.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

// The captions go in as the game's data file. An ampersand marks the letter that follows as the
// button's access key, so V and Q are marked here while Detail, Input, Sound, Voice and Web have
// none. The text ends inside its only section, so lines a test appends still belong to the main
// menu.
constexpr const char* UiCaptions =
    "[Main Menu]\nCaption Title=The Brass Key\nVideo Options=&Video Options\nDetail Options=Detail\n"
    "Input Options=Input\nSound Options=Sound\nVoice Options=Voice\nWebsite=Web\nQuit=&Quit\n";

// A front end, its views and ImGui frames with no renderer. Keys and buttons go down in one frame and up in
// the next, as ImGui of this version reads them.
struct UiFixture {
    // The body runs after every member is built, front end included, but before open(). A test can
    // therefore still change the host or put files in the folder between making the fixture and
    // opening it.
    explicit UiFixture(std::string dataIni = UiCaptions) : config(std::move(dataIni)) {
        settings.gameFolder = folder.path();
        // The single mode is 800x600, so the video dialog normally has one entry and a usable OK;
        // pinning the game to another size empties the list.
        host.modes = {{800, 600, 60, 22}};
    }
    // A failed ASSERT in a helper leaves only the helper: the test body goes on, without the first
    // frame drawn.
    void open() {
        ASSERT_TRUE(frontEnd.open());
        frame();
    }
    // One input change may take several draws to settle, so this draws until the view stops asking
    // for more. Checks made after frame() then see the settled form and focus.
    void frame() {
        do drawOnce();
        while (ui.wantsAnotherFrame());
    }
    // The display takes the size of the form showing before the draw. If a handler changes the
    // form during ui.draw, the new size arrives with the next call. ImGui needs size and time step
    // set before NewFrame, and Render closes the frame although nothing uses its draw data.
    void drawOnce() {
        ImGuiIO& io = ImGui::GetIO();
        const FormFrame form = formFrame(frontEnd);
        io.DisplaySize = ImVec2(static_cast<float>(form.width), static_cast<float>(form.height));
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ui.draw(frontEnd);
        ImGui::Render();
    }
    // Shift is held only for the frame in which the key goes down and is let go together with it.
    // The frame after the release matters: without it, a second press of the same key would look
    // like one long hold, and two Tabs would not count as two fresh presses.
    void press(ImGuiKey key, bool shift = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyShift = shift;
        // KeysDown is indexed by the backend's own key numbers, so the ImGui key is translated
        // through KeyMap first; the key must be one that is mapped.
        io.KeysDown[io.KeyMap[key]] = true;
        frame();
        io.KeysDown[io.KeyMap[key]] = false;
        io.KeyShift = false;
        frame();
    }
    // A letter or digit key as the window's backend reports it, with Alt held or not.
    void pressLetter(char16_t letter, bool alt = true) {
        // Letters bypass KeyMap: accessKeyIndex gives the KeysDown slot directly. Alt is down in
        // the same frame as the letter, because the combination is what is being tested.
        ImGuiIO& io = ImGui::GetIO();
        io.KeyAlt = alt;
        io.KeysDown[accessKeyIndex(letter)] = true;
        frame();
        io.KeysDown[accessKeyIndex(letter)] = false;
        io.KeyAlt = false;
        frame();
    }
    void click(float x, float y) {
        ImGuiIO& io = ImGui::GetIO();
        // The pointer gets a frame of its own before the button goes down, so that ImGui knows
        // what it hovers; ImGui buttons by default act on the release. The position is not reset
        // afterwards, so the pointer still hovers there on whatever form comes next.
        io.MousePos = ImVec2(x, y);
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }
    // The centre of a menu button.
    void clickMenuButton(int index) {
        // Coordinates are pixels of the form, which is also the display size. The vertical
        // position comes from the live menu model, so the menu should be the form showing when
        // this is called.
        click(MenuButtonLeft + MenuButtonWidth / 2.0f,
              static_cast<float>(frontEnd.menu().buttons()[static_cast<size_t>(index)].top) + MenuButtonHeight / 2.0f);
    }
    bool started() const {
        // The log entry goes on with the path of a saved game where there is one, so only its
        // beginning is compared. The log is not cleared here: once a game has started, this stays
        // true for the fixture's life.
        for (const std::string& entry : host.log) {
            if (entry.rfind("startGame", 0) == 0) return true;
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse. The folder comes first because the
    // error log and the front end take its path, and it must outlast them.
    test::TempFolder folder;
    Settings settings;
    GameConfig config;
    test::RecordingHost host;
    test::RecordingMessageBoxes boxes;
    ErrorLog errorLog{folder.path(), [](std::u16string_view) {}};
    // Built from the members above it, so it has to stay below them. Changes a dialog stores on OK
    // show up in the fixture's settings, which is where the tests look.
    FrontEnd frontEnd{{settings, config, host, boxes, folder.path(), errorLog}};
    FrontEndUi ui;
};

TEST(FrontEndUiTest, ReturnStartsANewGameAndEscapeQuits) {
    {
        UiFixture f;
        f.open();
        EXPECT_EQ(f.ui.focus(), 0);  // on the default button
        f.press(ImGuiKey_Enter);
        EXPECT_TRUE(f.started());
        EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    }
    // A second fixture is needed because the first one's log already holds a started game, which
    // would spoil the last check.
    UiFixture quitting;
    quitting.open();
    quitting.press(ImGuiKey_Escape);
    EXPECT_EQ(quitting.frontEnd.form(), FrontEndForm::Closed);
    EXPECT_FALSE(quitting.started());
}

TEST(FrontEndUiTest, TabOrArrowsThenSpaceOpenVideoOptions) {
    struct Moves {
        const char* name;
        // Each pair is a key and whether Shift is held with it.
        std::vector<std::pair<ImGuiKey, bool>> keys;
    };
    // The focus starts on the first button, and Video Options is two further on. In the last case
    // Up wraps from the first button to Quit, then six Shift+Tabs walk back over Website, Voice,
    // Sound, Input and Detail to Video Options.
    const Moves cases[] = {
        {"tab twice", {{ImGuiKey_Tab, false}, {ImGuiKey_Tab, false}}},
        {"down twice", {{ImGuiKey_DownArrow, false}, {ImGuiKey_DownArrow, false}}},
        {"back from Quit",
         {{ImGuiKey_UpArrow, false},
          {ImGuiKey_Tab, true},
          {ImGuiKey_Tab, true},
          {ImGuiKey_Tab, true},
          {ImGuiKey_Tab, true},
          {ImGuiKey_Tab, true},
          {ImGuiKey_Tab, true}}},
    };
    for (const Moves& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case puts the focus back on the default button, from which the
        // moves are counted.
        UiFixture f;
        f.open();
        for (const auto& [key, shift] : c.keys) f.press(key, shift);
        f.press(ImGuiKey_Space);
        EXPECT_EQ(f.frontEnd.form(), FrontEndForm::VideoOptions);
        // Return on a dialog whose OK is usable presses it; the menu comes back.
        f.press(ImGuiKey_Enter);
        EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    }
}

TEST(FrontEndUiTest, AClickAtAButtonsCentrePressesItAndADisabledButtonIgnoresClicksAndFocus) {
    UiFixture f;
    // Has to be set before open(), which settles which menu buttons are enabled.
    f.host.audioInitsThatSucceed = 0;  // no audio device: Sound Options is disabled
    f.open();
    ASSERT_FALSE(f.frontEnd.menu().buttons()[SoundOptionsButton].enabled);
    f.clickMenuButton(SoundOptionsButton);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    // Focus passes over it: Video, Detail, Input, then Voice.
    for (int i = 0; i < 5; ++i) f.press(ImGuiKey_Tab);
    // The five Tabs land on Load Saved Game, Video, Detail, Input and Voice. If the disabled
    // button took the focus, the fifth would stop on Sound and Space would open nothing.
    f.press(ImGuiKey_Space);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::VoiceOptions);
    f.press(ImGuiKey_Escape);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);

    f.clickMenuButton(DetailOptionsButton);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::DetailOptions);
}

TEST(FrontEndUiTest, DialogKeysStepSlidersAndOkStaysDisabledWithoutAChoice) {
    // The added lines forbid changing the resolution and fix it at 640x480, while the host offers
    // only 800x600. No mode passes the filter, so the list is empty.
    UiFixture f(std::string(UiCaptions) + "Resolution Change=0\nVideo Width=640\nVideo Height=480\n");
    f.open();
    f.clickMenuButton(VideoOptionsButton);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::VideoOptions);
    f.press(ImGuiKey_Enter);  // no mode to choose: OK does nothing
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::VideoOptions);
    // Cancelling has to work even when OK cannot, or the player would be stuck in the dialog.
    f.press(ImGuiKey_Escape);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);

    f.clickMenuButton(DetailOptionsButton);
    // The focus starts on OK; Shift+Tab passes over the disabled FPS box to the slider.
    f.press(ImGuiKey_Tab, true);
    // Each arrow press moves the slider by one: from the default 15 to 16, then 17. Until OK, only
    // the dialog's model holds the new value.
    f.press(ImGuiKey_RightArrow);
    f.press(ImGuiKey_RightArrow);
    EXPECT_EQ(f.frontEnd.detail()->textInterval.position, 17);
    f.press(ImGuiKey_Enter);  // on a slider: the default button
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    EXPECT_EQ(f.settings.textInterval, 17);
}

TEST(FrontEndUiTest, LoadSavedGameStartsAPresentSlotByMouseAndClosesWithEscape) {
    UiFixture f;
    // The temporary stream closes at the end of the statement, so the save is complete on disk
    // before the dialog looks for it. Slots count from zero, which makes this the third one.
    std::ofstream(f.folder / "SAVE2.YSV") << "saved";
    f.open();
    f.clickMenuButton(LoadSavedGameButton);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::LoadSavedGame);
    f.click(SlotButtonLeft + SlotButtonWidth / 2.0f, slotButtonTop(0) + SlotButtonHeight / 2.0f);  // absent
    EXPECT_FALSE(f.started());
    // The click on the absent slot left the dialog open, so Escape still has something to close.
    f.press(ImGuiKey_Escape);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    f.clickMenuButton(LoadSavedGameButton);
    f.click(SlotButtonLeft + SlotButtonWidth / 2.0f, slotButtonTop(2) + SlotButtonHeight / 2.0f);
    EXPECT_TRUE(f.started());
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
}

TEST(FrontEndUiTest, LoadSavedGameOffersOnlySlotsWithAReadableSave) {
    UiFixture f;
    std::ofstream(f.folder / "SAVE0.YSV").flush();                       // empty
    // A folder with a save's name exists, so a bare check for existence would wrongly enable slot
    // 1.
    std::filesystem::create_directory(f.folder / "SAVE1.YSV");           // not a file
    std::ofstream(f.folder / "SAVE3.YSV", std::ios::binary) << "saved";  // the load judges what it holds
    f.open();
    f.clickMenuButton(LoadSavedGameButton);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::LoadSavedGame);
    // This refers into the open dialog's model and must not be used once the dialog has closed.
    // Slot 2 has no file at all, which covers the plainly missing case beside the empty one and
    // the folder.
    const auto& slots = f.frontEnd.loadSavedGame()->slots;
    EXPECT_FALSE(slots[0].enabled);
    EXPECT_FALSE(slots[1].enabled);
    EXPECT_FALSE(slots[2].enabled);
    EXPECT_TRUE(slots[3].enabled);
    // One usable slot out of four is enough for the dialog to count as having something saved.
    EXPECT_TRUE(f.frontEnd.loadSavedGame()->anySaved());
    EXPECT_EQ(formFrame(f.frontEnd).height, LoadDialogHeight);
    f.click(SlotButtonLeft + SlotButtonWidth / 2.0f, slotButtonTop(0) + SlotButtonHeight / 2.0f);
    EXPECT_FALSE(f.started());
}

TEST(FrontEndUiTest, TabFromTheWidthBoxSendsTheDigitsToTheHeightBox) {
    UiFixture f;
    f.open();
    f.clickMenuButton(VideoOptionsButton);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::VideoOptions);
    // A reference into the open dialog: it is good until Enter closes the form below, after which
    // the checks read the settings instead.
    VideoOptions& video = *f.frontEnd.video();
    // Windowed play takes its size from the two text boxes. They are emptied so that the digits
    // typed are all they hold.
    video.setWindowed(true);
    video.widthText = u"";
    video.heightText = u"";
    // The model was changed behind the view's back, so a frame is drawn before the click for the
    // view to pick it up.
    f.frame();
    f.click(120, 100);  // in the width box
    const auto type = [&f](const char* digits) {
        // Each character gets its own frame, as from a typing player. ImGui hands queued
        // characters to whichever box is active in that frame, so where they land shows where the
        // focus really is.
        for (const char* c = digits; *c != 0; ++c) {
            ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(*c));
            f.frame();
        }
    };
    type("1024");
    f.press(ImGuiKey_Tab);
    type("768");
    EXPECT_EQ(video.widthText, u"1024");
    EXPECT_EQ(video.heightText, u"768");
    // Leaving the boxes leaves the typing behind too.
    f.press(ImGuiKey_Tab);
    // If the height box were still active, its text would now be 7685.
    type("5");
    EXPECT_EQ(video.heightText, u"768");
    f.press(ImGuiKey_Enter);  // on OK
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    EXPECT_EQ(f.settings.screenWidth, 1024);
    EXPECT_EQ(f.settings.screenHeight, 768);
}

TEST(FrontEndUiTest, BackOnTheMenuTheFocusIsOnTheButtonThatOpenedTheDialogOrGame) {
    struct Case {
        const char* name;
        int button;
        bool byMouse;
        // Names the form the button opens the first time and the one Space must open again at the
        // end.
        FrontEndForm reopened;
    };
    const Case cases[] = {
        {"Video Options by keyboard", VideoOptionsButton, false, FrontEndForm::VideoOptions},
        {"Detail Options by mouse", DetailOptionsButton, true, FrontEndForm::DetailOptions},
        {"Controls by mouse", InputOptionsButton, true, FrontEndForm::InputOptions},
        {"a saved game played to its end", LoadSavedGameButton, true, FrontEndForm::LoadSavedGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        // Present in every case, though only the saved game case clicks it; without it slot 0
        // would be disabled.
        std::ofstream(f.folder / "SAVE0.YSV", std::ios::binary) << "saved";
        f.open();
        if (c.byMouse) {
            f.clickMenuButton(c.button);
        } else {
            // Alt+V reaches Video Options only, so a new keyboard case for another button would
            // need its own letter.
            f.pressLetter(u'v');
        }
        ASSERT_EQ(f.frontEnd.form(), c.reopened);
        if (c.reopened == FrontEndForm::LoadSavedGame) {
            f.click(SlotButtonLeft + SlotButtonWidth / 2.0f, slotButtonTop(0) + SlotButtonHeight / 2.0f);
            ASSERT_TRUE(f.started());
        } else {
            f.press(ImGuiKey_Escape);
        }
        ASSERT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
        // The pointer rests where it clicked; Space acts on the focus alone.
        f.press(ImGuiKey_Space);
        EXPECT_EQ(f.frontEnd.form(), c.reopened);
    }
}

// A player who opens a dialog on a fresh game folder and takes OK with nothing changed finds no settings file
// made of it.
TEST(FrontEndUiTest, OkWithNothingChangedWritesNoSettingsFile) {
    const std::pair<const char*, int> dialogs[] = {{"Detail", DetailOptionsButton},
                                                   {"Controls", InputOptionsButton},
                                                   {"Sound", SoundOptionsButton},
                                                   {"Voice", VoiceOptionsButton}};
    for (const auto& [name, button] : dialogs) {
        SCOPED_TRACE(name);
        UiFixture f;
        f.open();
        f.clickMenuButton(button);
        // Without this, a click that opened nothing would pass the file checks for the wrong
        // reason.
        ASSERT_NE(f.frontEnd.form(), FrontEndForm::Menu);
        f.press(ImGuiKey_Enter);  // the focus starts on OK
        ASSERT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
        // Both files are looked for after each dialog, so a dialog that wrote the other one's file
        // would be noticed too.
        for (const char* file : {"SETTINGS.INI", InputSettingsName}) {
            EXPECT_FALSE(std::filesystem::exists(f.folder / file)) << file;
        }
    }
}

TEST(FrontEndUiTest, AltAndAnAccessLetterPressesThatControl) {
    struct Case {
        const char* name;
        int openFirst;  // a menu button clicked first, -1 none
        char16_t letter;
        bool alt;
        // Menu means two things here: for a case that starts on the menu nothing happened, and for
        // one that opens a dialog first the dialog closed.
        FrontEndForm expected;
    };
    const Case cases[] = {
        {"Alt+V opens &Video Options", -1, u'v', true, FrontEndForm::VideoOptions},
        {"V alone is no command", -1, u'v', false, FrontEndForm::Menu},
        {"Alt+Q quits", -1, u'q', true, FrontEndForm::Closed},
        {"a letter no caption marks", -1, u'z', true, FrontEndForm::Menu},
        {"Alt+S on the disabled &Sound", -1, u's', true, FrontEndForm::Menu},
        {"Alt+C cancels a dialog", DetailOptionsButton, u'c', true, FrontEndForm::Menu},
        {"Alt+O presses OK", DetailOptionsButton, u'o', true, FrontEndForm::Menu},
        {"Alt+D in a dialog without it", DetailOptionsButton, u'd', true, FrontEndForm::DetailOptions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f(std::string(UiCaptions) + "Sound Options=&Sound\n");
        f.host.audioInitsThatSucceed = 0;  // Sound Options disabled
        f.open();
        if (c.openFirst >= 0) f.clickMenuButton(c.openFirst);
        // In a dialog the letters belong to that dialog's own captions: C and O close the detail
        // dialog, while D, which it does not mark, leaves it open.
        f.pressLetter(c.letter, c.alt);
        EXPECT_EQ(f.frontEnd.form(), c.expected);
    }
}

TEST(FrontEndUiTest, InputOptionsByKeyboardThenByMouse) {
    UiFixture f;
    f.open();
    f.clickMenuButton(InputOptionsButton);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::InputOptions);
    // Points into the front end's current dialog. It dangles once that dialog closes, so it is
    // fetched again after the reopening below.
    InputOptions* dialog = &*f.frontEnd.inputOptions();
    // From OK back over Defaults to the table; its cursor starts on the first row.
    f.press(ImGuiKey_Tab, true);
    f.press(ImGuiKey_Tab, true);
    f.press(ImGuiKey_DownArrow);
    f.press(ImGuiKey_DownArrow);
    f.press(ImGuiKey_Space);
    EXPECT_EQ(dialog->waiting(), 2) << "the arrows move the table's cursor, not the focus";
    f.press(ImGuiKey_Enter);
    EXPECT_EQ(dialog->waiting(), -1) << "choosing the waiting row again stops waiting";
    f.press(ImGuiKey_UpArrow);
    // On the table Return chooses the row under the cursor and does not press OK; otherwise the
    // dialog would have closed here.
    f.press(ImGuiKey_Enter);
    EXPECT_EQ(dialog->waiting(), 1);
    // Controller input goes straight to the model, not through ImGui. A control is its kind
    // combined with a number, here axis 3, and true means the waiting action took it.
    EXPECT_TRUE(dialog->pressed(ControllerAxis | 3));
    EXPECT_EQ(dialog->controlOf(1), u"Right Stick Y");
    f.press(ImGuiKey_Escape);  // Cancel: nothing written
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    EXPECT_FALSE(std::filesystem::exists(f.folder / InputSettingsName));

    f.clickMenuButton(InputOptionsButton);
    dialog = &*f.frontEnd.inputOptions();
    // Rows are 17 pixels high. Row 8 begins at 28 + 4 + 136 = 168, and 8 more lands near its
    // middle, at 176.
    f.click(40, 28 + 4 + 8 * 17 + 8);  // the row of Move Left on a controller
    EXPECT_EQ(dialog->waiting(), 8);
    EXPECT_TRUE(dialog->pressed(ControllerButton | 0));
    // A control serves one action at a time, so giving Button A to row 8 empties row 12, which had
    // it by default.
    EXPECT_EQ(dialog->controlOf(12), u"") << "Button A left Action";
    f.click(400 - 196 + 45, 340 - 33 + 12);  // OK
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    // Read back from the file, since the dialog is gone by now.
    EXPECT_EQ(readInputSettings(f.folder.path(), [](std::u16string_view) {}).controls[8], ControllerButton | 0);
}

}  // namespace
}  // namespace yeb
