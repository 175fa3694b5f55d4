// The message log: posting, ageing and removal, and the faded lines drawn bottom-left over light and dark.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/bounded_text.h"
#include "font_fixture.h"
#include "game/game_state.h"
#include "render/device/standing_states.h"
#include "render/text/glyph_layout.h"
#include "render/text/message_log_view.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

using namespace test::colours;

constexpr int Width = 96, Height = 96;

// Font 0 with every glyph 8 pixels wide, its lines 16 pixels apart.
GameData numberedFontData() {
    GameData data;
    FontFile file = test::numberedFont(nullptr);
    file.font.lineHeight = 16;
    data.fonts.push_back(file.font);
    data.glyphTables.push_back(file.glyphs);
    return data;
}

View screenOf(std::int32_t width, std::int32_t height) {
    View view;
    view.screenWidth = width;
    view.screenHeight = height;
    return view;
}

TEST(MessageLog, LinesLiveWhileTheirAgeIsAtMostFifteenSeconds) {
    MessageLog log;
    const GameData noFonts;
    postMessage(log, noFonts, View{}, u"old");
    ageMessageLog(log, 14000);
    postMessage(log, noFonts, View{}, u"new");
    ageMessageLog(log, 1000);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].ageMs, 15000);
    ageMessageLog(log, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, u"new");
    EXPECT_EQ(log.lines[0].ageMs, 1001);
}

TEST(MessageLog, PostingLaysOutInFontZeroAtTheScreenWidth) {
    MessageLog log;
    postMessage(log, GameData{}, View{}, u"no font");  // never fails: the line keeps no glyphs and draws nothing
    EXPECT_TRUE(log.lines[0].glyphs.empty());
    EXPECT_EQ(log.lines[0].lineCount, 0);
    const GameData data = numberedFontData();
    postMessage(log, data, screenOf(64, 600), u"abc def ghi");
    postMessage(log, data, View{}, u"");
    EXPECT_EQ(log.lines[1].lineCount, 2);
    EXPECT_EQ(log.lines[1].glyphs[7], LineBreakCode);
    EXPECT_EQ(log.lines[2].text, u"");  // kept as posted, laid out as a space
    EXPECT_EQ(log.lines[2].glyphs, GlyphCodes{0});
}

// A text as long as a script makes one (an item's name picked up) keeps its start and says its length, and of its
// breaks no more than the bound keeps; either is laid out once, and no further than the lines the screen holds.
TEST(MessageLog, ALongTextIsKeptToItsStartAndLaidOutAsFarAsTheScreenShows) {
    std::u16string words;
    for (int i = 0; i < 100000; ++i) words += u"ab ";
    const std::u16string breaks(200, ParagraphMark);
    struct Case {
        const std::u16string& text;
        GlyphCodes glyphs;
    };
    const std::uint8_t a = 'a' - 32, b = 'b' - 32;
    const Case cases[] = {
        // Two words a line at 64 pixels, three lines on a screen 48 pixels high.
        {words, {a, b, 0, a, b, LineBreakCode, a, b, 0, a, b, LineBreakCode, a, b, 0, a, b}},
        {breaks, {LineBreakCode, LineBreakCode}},
    };
    const GameData data = numberedFontData();
    for (const Case& c : cases) {
        MessageLog log;
        postMessage(log, data, screenOf(64, 48), c.text);
        EXPECT_EQ(log.lines[0].text, boundedText(c.text));
        EXPECT_EQ(log.lines[0].glyphs, c.glyphs);
        EXPECT_EQ(log.lines[0].lineCount, 3);
    }
}

TEST(MessageLog, FieldTextIsLaidOutInItsOwnFontAndAnUnknownOneGivesNothing) {
    const std::vector<GlyphTable> fonts{test::numberedFont(nullptr).glyphs,
                                        test::makeTestFont(nullptr, [](int) { return test::GlyphLook{20.0f}; }).glyphs};
    const auto layout = [&fonts](std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) {
        return layoutInFonts(fonts, font, text, wrapWidth);
    };
    EXPECT_EQ(layout(1, u"ab cd", 60).lineCount, 2);  // 20-pixel glyphs: "cd" wraps
    EXPECT_EQ(layout(0, u"ab cd", 60).lineCount, 1);
    EXPECT_TRUE(layout(2, u"ab", 0).glyphs.empty());
    EXPECT_TRUE(layout(-1, u"ab", 0).glyphs.empty());
}

TEST(MessageLog, TheGameStateResetEmptiesIt) {
    GameState state;
    postMessage(state.messageLog, GameData{}, View{}, u"x");
    resetGameState(state, 0);
    EXPECT_TRUE(state.messageLog.lines.empty());
}

TEST(MessageLog, ColoursFadeOverTheLastFiveSeconds) {
    struct Case {
        std::int32_t age;
        TextColours colours;
    };
    for (const Case& c :
         {Case{0, {0xFFFFFFFFu, 0xFF909090u, 0x80000000u}}, Case{9999, {0xFFFFFFFFu, 0xFF909090u, 0x80000000u}},
          Case{12500, {0x80FFFFFFu, 0x80909090u, 0x40000000u}}, Case{15000, {0x00FFFFFFu, 0x00909090u, 0}}}) {
        const TextColours got = messageLogColours(c.age);
        EXPECT_EQ(got.top, c.colours.top) << c.age;
        EXPECT_EQ(got.bottom, c.colours.bottom) << c.age;
        EXPECT_EQ(got.shadow, c.colours.shadow) << c.age;
    }
}

class MessageLogDrawing : public ::testing::Test {
  protected:
    MessageLogDrawing() : screen(Width, Height) {
        graphics.device = screen.takeDevice();
        prepareScreenVertices(graphics);
        setStandingRenderStates(graphics, DetailSettings{});
        // White glyphs 8 x 16: the drawn colour is the line's colour itself.
        FontFile file = test::makeTestFont(graphics.device.get(), [](int) { return test::GlyphLook{8.0f, White}; });
        data.fonts.push_back(file.font);
        data.glyphTables.push_back(file.glyphs);
    }
    Image drawOver(std::uint32_t background) {
        graphics.device->clear(ClearTarget | ClearZBuffer, background, 1.0f, 0);
        drawMessageLog(graphics, log, data.fonts, data.glyphTables, Height);
        return graphics.device->readBackBuffer();
    }

    test::HeadlessScreen screen;
    Graphics graphics;
    GameData data;
    const View view = screenOf(Width, Height);
    MessageLog log;
};

TEST_F(MessageLogDrawing, TheNewestLineSitsAtTheBottomAndOlderOnesStackAbove) {
    postMessage(log, data, view, u"a\u00B6b\u00B6c");  // three lines
    postMessage(log, data, view, u"d");
    const Image shot = drawOver(Black);
    // Line height 16: "d" at y 80, the three-line message from y 32; a glyph's top row is (nearly) white.
    const auto bright = [&](int x, int y) { return (shot.at(x, y) & 0xFF) >= 0xF0; };
    EXPECT_TRUE(bright(1, 80));
    EXPECT_TRUE(bright(1, 32));
    EXPECT_TRUE(bright(1, 64));
    EXPECT_FALSE(bright(1, 31));
    EXPECT_EQ(shot.at(1, 16), Black);
    EXPECT_EQ(shot.at(9, 81), Black);  // the half-alpha black shadow over black
}

TEST_F(MessageLogDrawing, AgedLinesFadeAndShadowsShowOverLightGround) {
    struct Case {
        std::int32_t age;
        std::uint32_t glyphTopOverBlack;
        std::uint32_t shadowOverWhite;
    };
    for (const Case& c : {Case{0, 0xFFFFFFFFu, 0xFF7F7F7Fu}, Case{12500, 0xFF808080u, 0xFFBFBFBFu},
                          Case{15000, 0xFF000000u, 0xFFFFFFFFu}}) {
        log.lines.clear();
        postMessage(log, data, view, u"a");
        log.lines[0].ageMs = c.age;
        const Image dark = drawOver(Black);
        const Image light = drawOver(White);
        // The top row is a sixteenth into the gradient toward grey: a few levels below the top colour.
        const auto near = [](std::uint32_t a, std::uint32_t b) {
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 4)
                    return false;
            }
            return true;
        };
        EXPECT_PRED2(near, dark.at(3, 80), c.glyphTopOverBlack) << c.age;
        EXPECT_PRED2(near, light.at(9, 95), c.shadowOverWhite) << c.age;  // shadow below-right of the glyph
        if (::testing::Test::HasFailure()) test::writePng(light, "message-log-light.png");
    }
}

}  // namespace
}  // namespace yeb
