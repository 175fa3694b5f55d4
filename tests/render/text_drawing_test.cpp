// Text drawn headless in a font whose glyphs are solid numbered colours: where each glyph lands, its shadow,
// its gradient, the ranges a block reports back, and what of a long block is drawn.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

#include "font_fixture.h"
#include "render/device/standing_states.h"
#include "render/text/glyph_layout.h"
#include "render/text/text_drawing.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

using test::fillRect;
using test::imagesMatch;
using namespace test::colours;

constexpr int ScreenWidth = 128, ScreenHeight = 96;
constexpr TextColours Plain{White, White, 0};

class TextDrawing : public ::testing::Test {
  protected:
    TextDrawing() : screen(ScreenWidth, ScreenHeight) {
        graphics.device = screen.takeDevice();
        prepareScreenVertices(graphics);
        setStandingRenderStates(graphics, DetailSettings{});
        device().clear(ClearTarget | ClearZBuffer, Black, 1.0f, 0);
        font = test::numberedFont(graphics.device.get());
    }
    GraphicsDevice& device() { return *graphics.device; }
    // The glyph of character c drawn at (x, y): 8 x 16 pixels of its colour, tinted by the colour given.
    static void paintGlyph(Image& image, char c, int x, int y, std::uint32_t tint = White) {
        fillRect(image, x, y, x + 8, y + 16, modulate(test::cellColour(c - 32), tint));
    }
    static std::uint32_t modulate(std::uint32_t a, std::uint32_t b) {
        std::uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            out |= (((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) + 127) / 255 << shift;
        }
        return out;
    }

    test::HeadlessScreen screen;
    Graphics graphics;
    FontFile font;
};

TEST_F(TextDrawing, ABlockDrawsItsShadowFirstAndBreaksLines) {
    const GlyphCodes glyphs = layoutText(font.glyphs, u"ab\u00B6c", 0).glyphs;
    TextBlockRange range{0, 3};
    drawTextBlock(graphics, font.glyphs, glyphs, range, 10, 20, TextColours{White, White, Blue},
                  TextBlockLines{20, 0, 0});
    Image expected(ScreenWidth, ScreenHeight, Black);
    for (auto [c, x, row] : {std::tuple{'a', 10, 20}, std::tuple{'b', 18, 20}, std::tuple{'c', 10, 40}}) {
        paintGlyph(expected, c, x + 2, row + 2, Blue);
    }
    for (auto [c, x, row] : {std::tuple{'a', 10, 20}, std::tuple{'b', 18, 20}, std::tuple{'c', 10, 40}}) {
        paintGlyph(expected, c, x, row);
    }
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 1, "text-block-shadow"));
}

TEST_F(TextDrawing, TheGradientRunsFromTheTopColourToTheBottomColour) {
    const FontFile white = test::makeTestFont(graphics.device.get(), [](int) { return test::GlyphLook{8.0f, White}; });
    drawString(graphics, white.glyphs, u"a", 10, 10, TextColours{White, 0xFF000000u, 0});
    const Image shot = device().readBackBuffer();
    // Rows 10 to 25 shade from white down to black.
    EXPECT_GE(shot.at(12, 10) & 0xFF, 0xF0u);
    EXPECT_NEAR(static_cast<int>(shot.at(12, 18) & 0xFF), 0x78, 8);
    EXPECT_LE(shot.at(12, 25) & 0xFF, 0x10u);
}

TEST_F(TextDrawing, SkippedAndLimitedLinesReportWhatTheyReached) {
    const GlyphCodes glyphs = layoutText(font.glyphs, u"a\u00B6b\u00B6c\u00B6d", 0).glyphs;  // four lines
    TextBlockRange range{0, 6};
    drawTextBlock(graphics, font.glyphs, glyphs, range, 0, 0, Plain, TextBlockLines{16, 1, 2});
    EXPECT_EQ(range.first, 2);  // "b"
    EXPECT_EQ(range.last, 5);   // the break that ends line 3
    Image expected(ScreenWidth, ScreenHeight, Black);
    paintGlyph(expected, 'b', 0, 16);
    paintGlyph(expected, 'c', 0, 32);
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 0, "text-block-lines"));

    TextBlockRange beyond{-5, 100};  // clamped to the array
    drawTextBlock(graphics, font.glyphs, glyphs, beyond, 0, 0, Plain, TextBlockLines{16, 0, 0});
    EXPECT_EQ(beyond.first, 0);
    EXPECT_EQ(beyond.last, 6);
    TextBlockRange nothing{3, 3};  // only a break
    drawTextBlock(graphics, font.glyphs, glyphs, nothing, 0, 0, Plain, TextBlockLines{16, 0, 0});
    EXPECT_EQ(nothing.first, 3);
}

// A block of tens of thousands of lines, or a line tens of thousands of glyphs long, draws what a short text
// cut to the screen draws, in the same places and with as many quads: the lines and the glyphs that cannot show
// cost a frame nothing.
TEST_F(TextDrawing, ABlockDrawsOnlyWhatTheScreenShowsOfIt) {
    const auto lines = [](int count) {  // "ab" and a break, again and again
        GlyphCodes codes;
        for (int i = 0; i < count; ++i) codes.insert(codes.end(), {'a' - 32, 'b' - 32, LineBreakCode});
        return codes;
    };
    struct Drawn {
        std::uint64_t quads;
        Image shot;
    };
    const auto draw = [&](const GlyphCodes& glyphs, std::int32_t x, std::int32_t y) {
        device().clear(ClearTarget, Black, 1.0f, 0);
        const std::uint64_t before = device().primitiveCalls();
        TextBlockRange range{0, static_cast<std::int32_t>(glyphs.size()) - 1};
        drawTextBlock(graphics, font.glyphs, glyphs, range, x, y, TextColours{White, White, Blue},
                      TextBlockLines{16, 0, 0});
        return Drawn{device().primitiveCalls() - before, device().readBackBuffer()};
    };
    constexpr int Many = 50000;
    struct Case {
        const char* name;
        GlyphCodes longText;
        std::int32_t longX, longY;
        GlyphCodes shortText;  // the same lines as the screen shows them
        std::int32_t shortX, shortY;
    };
    const Case cases[] = {
        {"lines running below the screen", lines(Many), 0, 0, lines(8), 0, 0},
        {"lines running down from far above the screen", lines(Many), 0, -16 * (Many - 6) - 8, lines(6), 0, -8},
        {"a line running past the right edge", GlyphCodes(Many, 'a' - 32), 0, 0, GlyphCodes(17, 'a' - 32), 0, 0},
        {"a line running in from far left of the screen", GlyphCodes(Many, 'a' - 32), -8 * (Many - 3), 0,
         GlyphCodes(4, 'a' - 32), -8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn whole = draw(c.longText, c.longX, c.longY);
        const Drawn cut = draw(c.shortText, c.shortX, c.shortY);
        EXPECT_EQ(whole.quads, cut.quads);
        EXPECT_TRUE(imagesMatch(whole.shot, cut.shot, 0, "text-block-screenful"));
    }
}

TEST_F(TextDrawing, CentredStringsStartAtTheRoundedHalfWidth) {
    // One glyph 101 pixels wide starts at round(149.5) = 150, one 103 wide at round(148.5) = 148.
    const FontFile wide = test::makeTestFont(nullptr, [](int g) { return test::GlyphLook{g == 33 ? 101.0f : 103.0f}; });
    drawStringCentred(graphics, wide.glyphs, u"A", 200, 0, Plain);
    EXPECT_FLOAT_EQ(graphics.screenVertices[1].x, 149.5f);  // quads sit half a pixel left of their pixels
    drawStringCentred(graphics, wide.glyphs, u"B", 200, 0, Plain);
    EXPECT_FLOAT_EQ(graphics.screenVertices[1].x, 147.5f);
}

TEST_F(TextDrawing, SingleLinesEndAtTheirPointCentreOnItOrKeepTheirTail) {
    const GlyphCodes glyphs = layoutText(font.glyphs, u"abcd", 0).glyphs;
    drawGlyphsRight(graphics, font.glyphs, glyphs, 100, 0, Plain, 16);
    drawGlyphsCentred(graphics, font.glyphs, glyphs, 64, 24, Plain, 16);
    drawGlyphsTail(graphics, font.glyphs, glyphs, 0, 48, Plain, 20);  // "cd" fits, "bcd" does not
    GlyphCodes broken = glyphs;
    broken.insert(broken.begin() + 2, LineBreakCode);  // no width, no new line
    drawGlyphsRight(graphics, font.glyphs, broken, 100, 72, Plain, 16);
    Image expected(ScreenWidth, ScreenHeight, Black);
    for (int i = 0; i < 4; ++i) {
        paintGlyph(expected, static_cast<char>('a' + i), 68 + 8 * i, 0);
        paintGlyph(expected, static_cast<char>('a' + i), 48 + 8 * i, 24);
        paintGlyph(expected, static_cast<char>('a' + i), 68 + 8 * i, 72);
    }
    paintGlyph(expected, 'c', 0, 48);
    paintGlyph(expected, 'd', 8, 48);
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 0, "text-single-lines"));
}

// A text placed at either end of 32 bits (a field or a number over a character at the world's edge) is drawn far
// off the screen on that side: its shadow's offset, its lines' heights and its centring never wrap it round.
TEST_F(TextDrawing, ATextPlacedAtTheEndsOf32BitsIsDrawnFarOffTheScreenOnItsSide) {
    const GlyphCodes glyphs = layoutText(font.glyphs, u"ab\u00B6c", 0).glyphs;
    const TextColours shadowed{White, White, Blue};
    using Draw = std::function<void(std::int32_t, std::int32_t)>;
    const std::pair<const char*, Draw> draws[] = {
        {"a string", [&](std::int32_t x, std::int32_t y) { drawString(graphics, font.glyphs, u"ab", x, y, shadowed); }},
        {"a centred string",
         [&](std::int32_t x, std::int32_t y) { drawStringCentred(graphics, font.glyphs, u"ab", x, y, shadowed); }},
        {"a block",
         [&](std::int32_t x, std::int32_t y) {
             TextBlockRange range{0, 3};
             drawTextBlock(graphics, font.glyphs, glyphs, range, x, y, shadowed, TextBlockLines{20, 0, 0});
         }},
        {"a line ending at its point",
         [&](std::int32_t x, std::int32_t y) { drawGlyphsRight(graphics, font.glyphs, glyphs, x, y, shadowed, 16); }},
        {"a centred line",
         [&](std::int32_t x, std::int32_t y) { drawGlyphsCentred(graphics, font.glyphs, glyphs, x, y, shadowed, 16); }},
        {"a tail",
         [&](std::int32_t x, std::int32_t y) { drawGlyphsTail(graphics, font.glyphs, glyphs, x, y, shadowed, 20); }},
    };
    constexpr std::int32_t Ends[] = {std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min()};
    for (const auto& [what, draw] : draws) {
        for (const std::int32_t x : Ends) {
            for (const std::int32_t y : Ends) {
                SCOPED_TRACE(testing::Message() << what << " at " << x << ", " << y);
                graphics.screenVertices = {};
                const std::uint64_t before = device().primitiveCalls();
                draw(x, y);
                // Lines of glyph codes that cannot show are not drawn at all.
                if (device().primitiveCalls() == before) continue;
                for (std::size_t corner = 0; corner < 4; ++corner) {  // the last quad drawn
                    EXPECT_EQ(graphics.screenVertices[corner].x > 0.0f, x > 0);
                    EXPECT_EQ(graphics.screenVertices[corner].y > 0.0f, y > 0);
                }
            }
        }
    }
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), Image(ScreenWidth, ScreenHeight, Black), 0, "text-far-off"));
}

TEST_F(TextDrawing, StringsDrawEveryCharacterAsItsGlyph) {
    drawString(graphics, font.glyphs, u"a\u00B6\u0001", 4, 4, TextColours{White, White, Red});
    Image expected(ScreenWidth, ScreenHeight, Black);
    for (int pass = 0; pass < 2; ++pass) {
        const int o = pass == 0 ? 2 : 0;
        const std::uint32_t tint = pass == 0 ? Red : White;
        fillRect(expected, 4 + o, 4 + o, 12 + o, 20 + o, modulate(test::cellColour(65), tint));
        fillRect(expected, 12 + o, 4 + o, 20 + o, 20 + o, modulate(test::cellColour(150), tint));  // "¶"
        fillRect(expected, 20 + o, 4 + o, 28 + o, 20 + o, modulate(test::cellColour(0), tint));    // below 32
    }
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 1, "text-string"));
}

}  // namespace
}  // namespace yeb
