// The windows drawn headless through the device with a skin, a portrait and colours made here: the message box
// with choices beside a portrait, one whose text runs far below the screen, and the main menu opened by the
// player. The pictures are written to the test output folder to be looked at; the checks sample the pixels that
// tell the layers apart.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "game/map_objects.h"
#include "interface/builtin_windows.h"
#include "interface/device_painter.h"
#include "interface/menu_screens/game_menu_screens.h"
#include "interface/message_box.h"
#include "interface/typed_text.h"
#include "interface/window_drawing.h"
#include "interface_fixture.h"
#include "render/device/standing_states.h"
#include "render/device/texture_loading.h"
#include "support/screenshot.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

constexpr std::uint32_t Magenta = 0xFFFF00FFu;  // the colour key: transparent
constexpr std::uint32_t FillBlue = 0xFF203060u, FrameGold = 0xFFE0C040u, CursorRed = 0xFFFF2020u;

// Background cells opaque white; border cells an outline around their 3 x 3 block; the input box a white
// outline around dark grey.
Image windowSkin() {
    Image skin(256, 256, Magenta);
    fillRect(skin, 0, 0, 96, 96, colours::White);
    fillRect(skin, 96, 0, 192, 96, colours::White);
    fillRect(skin, 99, 3, 189, 93, Magenta);
    fillRect(skin, 96, 96, 192, 128, colours::White);
    fillRect(skin, 98, 98, 190, 126, 0xFF404040u);
    return skin;
}

// Every channel within a few steps: the text colours run from top to bottom of each glyph.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 16) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

struct ScreenshotFixture : InterfaceFixture {
    HeadlessScreen screen{640, 480};
    Graphics graphics;

    ScreenshotFixture() {
        graphics.device = screen.takeDevice();
        graphics.presentParams.autoDepthStencilFormat = 75;
        prepareScreenVertices(graphics);
        setStandingRenderStates(graphics, DetailSettings{});
        resize(640, 480);
        auto& c = data.display.interfaceColours;
        c = {static_cast<std::int32_t>(FillBlue),
             static_cast<std::int32_t>(FrameGold),
             -1,
             static_cast<std::int32_t>(0xFFC0C0C0u),
             0,
             static_cast<std::int32_t>(0xFF606060u),
             static_cast<std::int32_t>(0xFF505050u),
             -1,
             static_cast<std::int32_t>(0xFFB0E0FFu),
             static_cast<std::int32_t>(0xFF80B0D0u),
             static_cast<std::int32_t>(0xFF808080u),
             static_cast<std::int32_t>(0xFFFFFF60u),
             static_cast<std::int32_t>(0xFFE0C000u),
             static_cast<std::int32_t>(CursorRed)};
        data.textures.systemTextures[0] = texture(windowSkin());
        initBuiltinWindows(context, true);
    }
    TextureRef texture(const Image& image) {
        return loadTextureFromBytes(*graphics.device, bmpBytes(image), 0, 0, 0x00FF00FFu, 0);
    }
    // The message box in blue and gold, eight cells wide, near the top of the screen.
    InterfaceWindow& placedMessageBox() {
        InterfaceWindow& box = window(Id::messageBox);
        box.fillColour = static_cast<std::int32_t>(FillBlue);
        box.frameColour = static_cast<std::int32_t>(FrameGold);
        box.posX = 1.0f;
        box.posY = 0.1f;
        box.presetWidth = 8;
        box.textRows = -4;
        return box;
    }
    Image drawScreen(const std::string& name) {
        graphics.device->clear(ClearTarget | ClearZBuffer | ClearStencil, colours::Black, 1.0f, 0);
        graphics.device->beginScene();
        DevicePainter devicePainter(graphics, data);
        drawInterfaceWindows(context, devicePainter);
        graphics.device->endScene();
        Image shot = graphics.device->readBackBuffer();
        if (const char* folder = std::getenv("YEB_TEST_OUTPUT"))
            writePng(shot, std::string(folder) + "/" + name + ".png");
        return shot;
    }
};

TEST_F(ScreenshotFixture, MessageBoxWithChoicesBesideAPortrait) {
    data.characterPieces[0].resize(1);
    data.characterPieces[0][0].portrait.texture = texture(magentaKeyedSprite(96, colours::Green));
    member(0).pieces[0] = 0;
    member(0).pieceColors[0] = -1;
    state.messageBoxSpeakerMap = 0;
    state.messageBoxSpeaker = 0;
    InterfaceWindow& box = placedMessageBox();
    showMessageBox(context, u"Hello there", {u"Yes", u"No"}, false, u"");
    box.revealClock = Unlimited;
    const Image shot = drawScreen("interface-message-box");

    // frame 176..464 x 16..176: the outline in gold over the blue fill
    EXPECT_TRUE(near(shot.at(177, 100), FrameGold));
    EXPECT_TRUE(near(shot.at(184, 160), FillBlue));
    EXPECT_TRUE(near(shot.at(170, 100), colours::Black));
    // the portrait's green middle at (208, 48)
    EXPECT_TRUE(near(shot.at(256, 96), colours::Green));
    // the text at x + 144, the first glyph a white block in the row
    EXPECT_TRUE(near(shot.at(322, 42), colours::White));
    // the cursor's outline on the first choice, one row below the text
    EXPECT_TRUE(near(shot.at(320, 72), CursorRed));
    // the selected choice in its colours, the other in the entry colours
    EXPECT_TRUE(near(shot.at(330, 74), 0xFFFFFF60u));
    EXPECT_TRUE(near(shot.at(330, 106), 0xFFB0E0FFu));
}

// The typed answer stands over its input box: a box drawn after the text would hide what the player types.
TEST_F(ScreenshotFixture, TheTypedAnswerShowsOverItsInputBox) {
    InterfaceWindow& box = placedMessageBox();
    showMessageBox(context, u"Name?", {}, true, u"");
    for (const char key : std::string_view("Ayla")) typeIntoWindow(context, key);
    box.revealClock = Unlimited;
    const Image shot = drawScreen("interface-message-box-input");

    // the box 192..448 x 64..96, its middle dark grey; the answer's first glyph a white block 8 pixels in
    EXPECT_TRUE(near(shot.at(300, 90), 0xFF404040u));
    EXPECT_TRUE(near(shot.at(204, 78), colours::White));
}

// Thirty answers do not fit a screen 480 pixels high: the box is held to 12 rows (two cells short of the
// screen, as its width is) and, with the 25th answer chosen by Downs, shows it on its last row with the cursor.
TEST_F(ScreenshotFixture, ATallChoiceBoxKeepsToTheScreenAndScrollsToItsSelection) {
    InterfaceWindow& box = placedMessageBox();
    std::vector<std::u16string> answers;
    for (int a = 1; a <= 30; ++a)
        answers.push_back(u"A" + std::u16string(1, static_cast<char16_t>(u'0' + a / 10)) +
                          std::u16string(1, static_cast<char16_t>(u'0' + a % 10)));
    showMessageBox(context, u"Pick", answers, false, u"");
    box.revealClock = Unlimited;
    frame(Idle);
    for (int down = 0; down < 24; ++down) press(Buttons{false, false, 8, 16});
    for (int f = 0; f < 120; ++f) frame(Idle);
    ASSERT_EQ(box.selectedItem, 24);
    const Image shot = drawScreen("interface-tall-choice-box");
    EXPECT_EQ(box.rows, 12);
    // the frame 3..419 high: its gold bottom edge, and black below it
    EXPECT_TRUE(near(shot.at(300, 417), FrameGold));
    EXPECT_TRUE(near(shot.at(300, 440), colours::Black));
    // answers 15 to 25 on rows 51..403: the cursor's outline on the last, its answer in the selected colours, the
    // first in the entry colours
    EXPECT_TRUE(near(shot.at(192, 386), CursorRed));
    EXPECT_TRUE(near(shot.at(210, 381), 0xFFFFFF60u));
    EXPECT_TRUE(near(shot.at(210, 61), 0xFFB0E0FFu));
}

// A box of 3,145,728 characters (a script's "ab " doubled twenty times), wholly revealed, draws the very screen
// that a box of 12,288 (doubled twelve times), whose lines already run past the screen's bottom, draws, with as
// many quads: the thousands of lines below the screen cost a frame nothing.
TEST_F(ScreenshotFixture, AMessageBoxOfMillionsOfCharactersDrawsWhatTheScreenShowsOfIt) {
    const auto drawBox = [&](int doublings, const std::string& name) {
        std::u16string text = u"ab ";
        for (int i = 0; i < doublings; ++i) text += text;
        InterfaceWindow& box = placedMessageBox();
        box.placement = 1;  // at a pixel: a box placed by factors stands higher the taller it is
        box.posY = 16.0f;
        showMessageBox(context, text, {}, false, u"");
        box.revealClock = Unlimited;
        const std::uint64_t before = graphics.device->primitiveCalls();
        Image shot = drawScreen(name);
        return std::pair{graphics.device->primitiveCalls() - before, std::move(shot)};
    };
    const auto [screenfulQuads, screenful] = drawBox(12, "interface-message-box-screenful");
    const auto [wholeQuads, whole] = drawBox(20, "interface-message-box-millions");
    EXPECT_EQ(wholeQuads, screenfulQuads);
    EXPECT_TRUE(imagesMatch(whole, screenful, 0, "interface-message-box-millions"));
}

TEST_F(ScreenshotFixture, MainMenuOverThePartyAndTheMoney) {
    frame(Buttons{false, true, 0, 16});  // Menu
    for (int f = 0; f < 3; ++f) frame(Buttons{false, false, 0, 16});
    const Image shot = drawScreen("interface-main-menu");
    // the menu at the top right, 192 pixels wide beside the party list, its cursor on "Items"
    EXPECT_TRUE(near(shot.at(449, 100), FrameGold));
    EXPECT_TRUE(near(shot.at(464, 24), CursorRed));
    // "Magic" is disabled: its first glyph in the disabled colours
    EXPECT_TRUE(near(shot.at(474, 58), 0xFF606060u));
    // the money at the bottom right
    EXPECT_TRUE(near(shot.at(639 - 1, 479 - 20), FrameGold));
}

TEST_F(ScreenshotFixture, PartyPanelWithTheChosenMember) {
    NoSaves saves;
    GameMenuScreens gameScreens{saves};
    menuScreens.chosen = &gameScreens;
    data.statDefinitions[0].name = u"HP";
    data.statDefinitions[1].name = u"MP";
    data.characterPieces[0].resize(1);
    data.characterPieces[0][0].portrait.texture = texture(magentaKeyedSprite(96, colours::Green));
    for (std::size_t m = 0; m < 2; ++m) {
        member(m).pieces[0] = 0;
        member(m).pieceColors[0] = -1;
        player().party[m].name = m == 0 ? u"Ann" : u"Bob";
    }
    frame(Buttons{false, true, 0, 16});     // Menu
    window(Id::mainMenu).selectedItem = 3;  // Status: the party list takes the focus with its cursor
    window(Id::mainMenu).cursorRow = 3.0f;
    frame(Buttons{true, false, 0, 16});
    frame(Buttons{false, false, 8, 16});  // down to Bob
    for (int f = 0; f < 8; ++f) frame(Buttons{false, false, 0, 16});
    ASSERT_EQ(state.currentScreen, 9);
    const Image shot = drawScreen("interface-party-panel");
    // Ann's portrait at (24, 24) tinted by the entry grey; Bob's band 112 pixels lower, by the cursor's red
    EXPECT_TRUE(near(shot.at(72, 72), 0xFF008000u));
    EXPECT_TRUE(near(shot.at(72, 184), 0xFF002000u));
    // the names in the entry colours and in the selected colours
    EXPECT_TRUE(near(shot.at(146, 30), 0xFFB0E0FFu));
    EXPECT_TRUE(near(shot.at(146, 142), 0xFFFFFF60u));
}

}  // namespace
}  // namespace yeb::test
