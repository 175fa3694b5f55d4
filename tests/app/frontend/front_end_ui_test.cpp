// The views with no display: keys and clicks through ImGui's input state reach the forms' handlers, as a player
// with only a keyboard or only a mouse would use them.
#include "app/frontend/front_end_ui.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <fstream>

#include "recording_host.h"
#include "support/recording_message_boxes.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

constexpr const char* AllCaptions =
    "[Main Menu]\nCaption Title=The Brass Key\nVideo Options=&Video Options\nDetail Options=Detail\n"
    "Input Options=Input\nSound Options=Sound\nVoice Options=Voice\nWebsite=Web\nQuit=&Quit\n";

// A front end, its views and ImGui frames with no renderer. Keys and buttons go down in one frame and up in
// the next, as ImGui of this version reads them.
struct UiFixture {
    explicit UiFixture(std::string dataIni = AllCaptions) : config(std::move(dataIni)) {
        settings.gameFolder = folder.path();
        host.modes = {{800, 600, 60, 22}};
    }
    void open() {
        ASSERT_TRUE(frontEnd.open());
        frame();
    }
    void frame() {
        do drawOnce();
        while (ui.wantsAnotherFrame());
    }
    void drawOnce() {
        ImGuiIO& io = ImGui::GetIO();
        const FormFrame form = formFrame(frontEnd);
        io.DisplaySize = ImVec2(static_cast<float>(form.width), static_cast<float>(form.height));
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ui.draw(frontEnd);
        ImGui::Render();
    }
    void press(ImGuiKey key, bool shift = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyShift = shift;
        io.KeysDown[key] = true;
        frame();
        io.KeysDown[key] = false;
        io.KeyShift = false;
        frame();
    }
    void click(float x, float y) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }
    // The centre of a menu button.
    void clickMenuButton(int index) {
        click(MenuButtonLeft + MenuButtonWidth / 2.0f,
              static_cast<float>(frontEnd.menu().buttons()[static_cast<size_t>(index)].top) + MenuButtonHeight / 2.0f);
    }
    bool started() const {
        for (const std::string& entry : host.log) {
            if (entry.rfind("startGame", 0) == 0) return true;
        }
        return false;
    }

    test::TempFolder folder;
    Settings settings;
    GameConfig config;
    test::RecordingHost host;
    test::RecordingMessageBoxes boxes;
    FrontEnd frontEnd{{settings, config, host, boxes, folder.path()}};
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
    UiFixture quitting;
    quitting.open();
    quitting.press(ImGuiKey_Escape);
    EXPECT_EQ(quitting.frontEnd.form(), FrontEndForm::Closed);
    EXPECT_FALSE(quitting.started());
}

TEST(FrontEndUiTest, TabOrArrowsThenSpaceOpenVideoOptions) {
    struct Moves {
        const char* name;
        std::vector<std::pair<ImGuiKey, bool>> keys;
    };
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
    f.host.audioInitsThatSucceed = 0;  // no audio device: Sound Options is disabled
    f.open();
    ASSERT_FALSE(f.frontEnd.menu().buttons()[SoundOptionsButton].enabled);
    f.clickMenuButton(SoundOptionsButton);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    // Focus passes over it: Video, Detail, Input, then Voice.
    for (int i = 0; i < 5; ++i) f.press(ImGuiKey_Tab);
    f.press(ImGuiKey_Space);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::VoiceOptions);
    f.press(ImGuiKey_Escape);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);

    f.clickMenuButton(DetailOptionsButton);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::DetailOptions);
}

TEST(FrontEndUiTest, DialogKeysStepSlidersAndOkStaysDisabledWithoutAChoice) {
    UiFixture f(std::string(AllCaptions) + "Resolution Change=0\nVideo Width=640\nVideo Height=480\n");
    f.open();
    f.clickMenuButton(VideoOptionsButton);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::VideoOptions);
    f.press(ImGuiKey_Enter);  // no mode to choose: OK does nothing
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::VideoOptions);
    f.press(ImGuiKey_Escape);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);

    f.clickMenuButton(DetailOptionsButton);
    // The focus starts on OK; Shift+Tab passes over the disabled FPS box to the slider.
    f.press(ImGuiKey_Tab, true);
    f.press(ImGuiKey_RightArrow);
    f.press(ImGuiKey_RightArrow);
    EXPECT_EQ(f.frontEnd.detail()->textInterval.position, 17);
    f.press(ImGuiKey_Enter);  // on a slider: the default button
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    EXPECT_EQ(f.settings.textInterval, 17);
}

TEST(FrontEndUiTest, LoadSavedGameStartsAPresentSlotByMouseAndClosesWithEscape) {
    UiFixture f;
    std::ofstream(f.folder / "SAVE2.YSV") << "saved";
    f.open();
    f.clickMenuButton(LoadSavedGameButton);
    ASSERT_EQ(f.frontEnd.form(), FrontEndForm::LoadSavedGame);
    f.click(SlotButtonLeft + SlotButtonWidth / 2.0f, slotButtonTop(0) + SlotButtonHeight / 2.0f);  // absent
    EXPECT_FALSE(f.started());
    f.press(ImGuiKey_Escape);
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
    f.clickMenuButton(LoadSavedGameButton);
    f.click(SlotButtonLeft + SlotButtonWidth / 2.0f, slotButtonTop(2) + SlotButtonHeight / 2.0f);
    EXPECT_TRUE(f.started());
    EXPECT_EQ(f.frontEnd.form(), FrontEndForm::Menu);
}

}  // namespace
}  // namespace yeb
