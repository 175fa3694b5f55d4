// Word wrapping of laid-out text: where line breaks go and how lines are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "font_fixture.h"
#include "render/text/glyph_layout.h"

namespace yeb {
namespace {

constexpr std::uint8_t Br = LineBreakCode;

std::vector<std::uint8_t> codes(std::initializer_list<int> values) {
    return std::vector<std::uint8_t>(values.begin(), values.end());
}
// Letters as glyph codes: 'a' is 65.
std::vector<std::uint8_t> letters(const char* text) {
    std::vector<std::uint8_t> out;
    for (const char* c = text; *c != 0; ++c) out.push_back(static_cast<std::uint8_t>(*c == ' ' ? 0 : *c - 32));
    return out;
}

TEST(LayoutText, WrapsAtWordsOnceInARowAndCountsEachBreakOnce) {
    const FontFile font = test::numberedFont(nullptr);  // 8 pixels per glyph
    struct Case {
        std::u16string text;
        std::int32_t wrap;
        std::vector<std::uint8_t> glyphs;
        std::int32_t lineCount;
    };
    std::vector<std::uint8_t> tallAfterBreak = codes({65, Br});
    tallAfterBreak.insert(tallAfterBreak.end(), 12, 66);
    std::vector<std::uint8_t> thirdWordWrapped = letters("abc def ghi");
    thirdWordWrapped[7] = Br;
    std::vector<std::uint8_t> secondWordWrapped = letters("ab cdefghijk lmnopqrstu");
    secondWordWrapped[2] = Br;
    const Case cases[] = {
        {u"", 0, codes({0}), 1},                                        // laid out as one space
        {u"a\u00B6b", 0, codes({65, Br, 66}), 2},                       // a break without wrapping
        {u"abc def ghi", 64, thirdWordWrapped, 2},                      // the space before the third word breaks
        {u"abc def ghi", 0, letters("abc def ghi"), 1},                 // no wrap width, no wrapping
        {u"abcdefghij kl", 64, letters("abcdefghij kl"), 1},            // an over-wide first word stays
        {u"ab cdefghijk lmnopqrstu", 64, secondWordWrapped, 2},         // no second wrap right after a wrap
        {u"a\u00B6bbbbbbbbbbbb", 64, tallAfterBreak, 2},                // a wide word after a break does not wrap
        {u"ab\u00B6cd", 24, codes({65, 66, Br, 67, 68}), 2},            // two words around the mark
        {u"a\tb", 0, codes({65, 0, 66}), 1},                            // below 32: glyph 0
        {u"a\u4E2Db\u00E9\u20AC", 0, codes({65, 31, 66, 201, 96}), 1},  // outside the code page: "?"
    };
    for (const Case& c : cases) {
        const LaidOutText out = layoutText(font.glyphs, c.text, c.wrap);
        EXPECT_EQ(out.glyphs, c.glyphs) << "wrap " << c.wrap << " case " << (&c - cases);
        EXPECT_EQ(out.lineCount, c.lineCount) << "wrap " << c.wrap << " case " << (&c - cases);
    }
}

TEST(LayoutText, MeasuresWithThePenRoundedAfterEveryGlyph) {
    // 4.5-pixel glyphs advance 4, 5 (4 + 4.5 = 8.5 rounds to 8, then 12.5 to 12 ...): "aaaa " is 20 wide, not 22.5.
    const FontFile font = test::makeTestFont(nullptr, [](int) { return test::GlyphLook{4.5f}; });
    EXPECT_EQ(layoutText(font.glyphs, u"aaaa aaaa", 40).lineCount, 1);  // 20 + 16 fits
    EXPECT_EQ(layoutText(font.glyphs, u"aaaa aaaa", 35).lineCount, 2);
    EXPECT_EQ(advancePen(font.glyphs, 7, 33), 12);  // 7 + 4.5 = 11.5: halves to even
    EXPECT_EQ(advancePen(font.glyphs, 7, LineBreakCode), 7);
}

TEST(LayoutText, AGlyphWhoseWidthIsNoNumberHasNoWidth) {
    FontFile font = test::numberedFont(nullptr);
    font.glyphs.glyphWidth.fill(std::numeric_limits<float>::quiet_NaN());  // as a font file may store them
    EXPECT_EQ(advancePen(font.glyphs, 7, 33), 7);
    EXPECT_EQ(layoutText(font.glyphs, u"aaaa aaaa", 8).lineCount, 1);
}

TEST(LayoutText, EveryLineBreakCountsOneLine) {
    const FontFile font = test::makeTestFont(nullptr, [](int g) { return test::GlyphLook{g % 3 == 0 ? 5.5f : 9.0f}; });
    std::mt19937 random(12);
    const std::u16string alphabet = u"ab c\u00B6d  efg\u00B6\u00B6 hij";
    for (int round = 0; round < 300; ++round) {
        std::u16string text(random() % 40, u'a');
        for (char16_t& c : text) c = alphabet[random() % alphabet.size()];
        const std::int32_t wrap = static_cast<std::int32_t>(random() % 80);
        const LaidOutText out = layoutText(font.glyphs, text, wrap);
        ASSERT_EQ(out.lineCount, 1 + std::count(out.glyphs.begin(), out.glyphs.end(), Br))
            << "wrap " << wrap << " text of " << text.size();
        ASSERT_EQ(out.glyphs.size(), std::max<std::size_t>(text.size(), 1));
    }
}

}  // namespace
}  // namespace yeb
