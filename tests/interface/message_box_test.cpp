// showMessageBox: width, height rules, choices and their numbering, the input line and speech.
#include "interface/message_box.h"
#include "interface_fixture.h"
#include "render/text/glyph_layout.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

struct BoxFixture : InterfaceFixture {
    InterfaceWindow& box() { return window(Id::messageBox); }
    void show(std::u16string_view text, std::vector<std::u16string> choices = {}, bool input = false,
              std::u16string_view inputText = u"") {
        showMessageBox(context, text, choices, input, inputText);
    }
};

struct HeightCase {
    std::int32_t textRows;
    std::u16string text;
    std::int32_t choices;
    bool input;
    std::int32_t rows;
};

class BoxHeight : public BoxFixture, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(BoxHeight, RowsFollowTheContentOrTheScript) {
    const HeightCase& c = GetParam();
    box().textRows = c.textRows;
    show(c.text, std::vector<std::u16string>(static_cast<std::size_t>(c.choices), u"Yes"), c.input);
    EXPECT_EQ(box().rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Rules, BoxHeight,
                         ::testing::Values(HeightCase{-4, u"one¶two", 0, false, 4},
                                           HeightCase{-4, u"one¶two¶three", 3, false, 6},
                                           HeightCase{3, u"one¶two¶three¶four¶five", 3, true, 3},
                                           HeightCase{0, u"one¶two", 0, true, 3}, HeightCase{0, u"", 0, false, 1},
                                           HeightCase{0, u"one", 2, false, 3},
                                           // 600 pixels hold 15 rows, two cells short of the screen
                                           HeightCase{0, u"one", 30, true, 15}));

TEST_F(BoxFixture, ChoicesKeepTheirPlaceAndMeasureGlyphByGlyph) {
    show(u"Pick", {u"Yes", u"", u"No"});
    ASSERT_EQ(box().itemsUpper, 1);
    EXPECT_EQ(box().items[0].value, 0);
    EXPECT_EQ(box().items[1].value, 2);
    EXPECT_EQ(box().items[1].text, u"No");
    EXPECT_EQ(box().items[1].glyphs, codesOf("No"));
    EXPECT_FLOAT_EQ(box().entryWidth, 0.0f);  // 24 pixels

    data.glyphTables[0].glyphWidth.fill(5.0f / 256.0f);
    show(u"Pick", {u"Yes", u"0123456789012345678"});  // the widest is 95 pixels
    EXPECT_FLOAT_EQ(box().entryWidth, 2.0f);
    data.glyphTables[0].glyphWidth.fill(9.5f / 256.0f);
    show(u"Pick", {u"0123456789"});  // 9.5 rounds to 10 at every glyph: 100 pixels, not 95
    EXPECT_FLOAT_EQ(box().entryWidth, 3.0f);

    // A font's glyphs as wide as it may hold them: the width is held where every pen is, far off any screen.
    data.glyphTables[0].glyphWidth.fill(2147483647.0f);
    show(u"Pick", {u"Yes"});
    EXPECT_FLOAT_EQ(box().entryWidth, static_cast<float>(FarthestPen / 32));

    show(u"Pick", {u"", u""});
    EXPECT_EQ(box().itemsUpper, -1);
    EXPECT_FLOAT_EQ(box().entryWidth, 0.0f);
}

TEST_F(BoxFixture, AChoiceIsNeverWrappedAndLowCodesShowGlyphZero) {
    show(u"Pick", {u"a¶b", std::u16string(u"x\x01y")});
    EXPECT_EQ(box().items[0].glyphs.size(), 3u);  // the mark is an ordinary glyph here
    EXPECT_EQ(box().items[1].glyphs, (GlyphCodes{'x' - 32, 0, 'y' - 32}));
}

TEST_F(BoxFixture, WidthWrapAndSelection) {
    box().selectedItem = 3;
    box().cursorRow = 2.0f;
    show(u"Hello", {u"A", u"B"});
    EXPECT_EQ(box().cols, 22);
    EXPECT_EQ(box().selectedItem, 0);
    EXPECT_EQ(box().cursorRow, 0.0f);
    EXPECT_NE(box().shown, 0);
    box().presetWidth = 8;
    show(u"Hello");
    EXPECT_EQ(box().cols, 8);

    // 8-pixel glyphs: a 16-cell box wraps a 40-word text at 512 pixels, and at 384 with a portrait
    box().presetWidth = 16;
    std::u16string words;
    for (int i = 0; i < 40; ++i) words += u"abc ";
    show(words);
    EXPECT_EQ(box().rows, 3);  // 160 glyphs of 8 pixels over 512-pixel lines
    state.messageBoxSpeaker = 0;
    state.messageBoxSpeakerMap = 0;
    for (const std::uint8_t right : {0, 1}) {
        state.messageBoxPortraitRight = right;
        show(words);
        EXPECT_EQ(box().rows, 4);  // 384-pixel lines on either side
    }
}

TEST_F(BoxFixture, InputLineAndDefaultText) {
    box().inputGlyphs = codesOf("old");
    show(u"Name?", {}, false, u"Ann");
    EXPECT_EQ(box().inputKind, 0);
    EXPECT_EQ(box().inputText, u"Ann");
    show(u"Name?", {}, true, u"");
    EXPECT_EQ(box().inputKind, 1);
    EXPECT_EQ(box().inputGlyphs, codesOf("Ann"));  // an empty default keeps the old layout
    EXPECT_TRUE(box().inputText.empty());
}

TEST_F(BoxFixture, TextIsSpokenWhenTheVoiceIsOn) {
    show(u"");
    EXPECT_EQ(box().text, u" ");
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_EQ(spoken[0], u"");  // an empty text silences the voice
    worldServices.voice = false;
    show(u"Hello");
    EXPECT_EQ(spoken.size(), 1u);
}

TEST_F(BoxFixture, ShowingRestartsTheRevealButNotThePaging) {
    box().revealClock = 500;
    box().firstLine = 2;
    box().scrollPx = 64.0f;
    box().lineCount = 9;
    show(u"Again");
    EXPECT_EQ(box().revealClock, 0);
    EXPECT_EQ(box().firstLine, 2);
    EXPECT_EQ(box().lineCount, 9);
}

}  // namespace
}  // namespace yeb::test
