// The typewriter: how many glyphs each frame reveals, the instant and unlimited cases, and the pause at the end
// of the visible lines, seen through what the drawing hands the painter.
#include "interface/window_reveal.h"
#include "game/map_objects.h"
#include "interface/window_drawing.h"
#include "interface_fixture.h"
#include "render/text/glyph_layout.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

struct RevealFixture : InterfaceFixture {
    // Window 1 shown with text laid out from the codes, its reveal restarted.
    InterfaceWindow& showText(const GlyphCodes& glyphs, std::int32_t textRows = 0) {
        InterfaceWindow& w = window(Id::foundItem);
        w.glyphs = glyphs;
        w.textRows = textRows;
        w.cols = 20;
        w.shown = -1;
        w.revealClock = 0;
        return w;
    }
    // The last glyph the frame drew of window 1's text.
    std::int32_t drawFrame(std::int32_t ms) {
        view.frameElapsedMs = ms;
        painter.clear();
        drawInterfaceWindows(context, painter);
        return painter.texts.empty() ? -1 : painter.texts.front().last;
    }
};

GlyphCodes lineOf(std::size_t glyphs) {
    return GlyphCodes(glyphs, static_cast<std::uint8_t>('a' - 32));
}

// Lines of "ab" each ended by a line break.
GlyphCodes linesOf(int lines) {
    GlyphCodes codes;
    for (int i = 0; i < lines; ++i) {
        codes.push_back('a' - 32);
        codes.push_back('b' - 32);
        codes.push_back(LineBreakCode);
    }
    return codes;
}

struct PaceCase {
    std::int32_t ms;
    std::int32_t frames;
    std::int32_t shownAfter;  // the last glyph index drawn after the frames
};

class RevealPace : public RevealFixture, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(RevealPace, FramesRevealWholeGlyphsAndShortFramesStillAdvance) {
    const PaceCase& c = GetParam();
    showText(lineOf(40));  // 15 ms a glyph
    std::int32_t last = -1;
    for (std::int32_t f = 0; f < c.frames; ++f) last = drawFrame(c.ms);
    EXPECT_EQ(last, c.shownAfter);
    EXPECT_EQ(window(Id::foundItem).textComplete, 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, RevealPace,
                         ::testing::Values(PaceCase{16, 1, 1}, PaceCase{16, 3, 3}, PaceCase{25, 3, 6},
                                           PaceCase{40, 3, 9}, PaceCase{250, 1, 17}, PaceCase{8, 4, 4},
                                           // under half a glyph: the time is kept until a glyph is reached
                                           PaceCase{7, 1, 0}, PaceCase{7, 2, 1}, PaceCase{7, 4, 2}, PaceCase{1, 7, 0},
                                           PaceCase{1, 8, 1}, PaceCase{1, 16, 2}));

TEST_F(RevealFixture, OneMillisecondFramesCompleteTheText) {
    InterfaceWindow& w = showText(lineOf(10));
    for (int f = 0; f < 200 && w.textComplete == 0; ++f) drawFrame(1);
    EXPECT_NE(w.textComplete, 0);
    EXPECT_NE(w.waitingForAction, 0);
}

TEST_F(RevealFixture, TheClockIsSetBackToTheLastGlyphEachFrame) {
    InterfaceWindow& w = showText(lineOf(40));
    drawFrame(25);
    EXPECT_EQ(w.revealClock, 30);
    drawFrame(40);
    EXPECT_EQ(w.revealClock, 75);
}

TEST_F(RevealFixture, NoGlyphTimeShowsTheWholeTextAtOnce) {
    context.textInterval = 0;
    InterfaceWindow& w = showText(lineOf(40));
    EXPECT_EQ(drawFrame(16), 39);
    EXPECT_NE(w.textComplete, 0);
    w.revealSpeed = -1.0f;
    context.textInterval = 15;
    w.revealClock = 0;
    EXPECT_EQ(drawFrame(16), 39);
}

TEST_F(RevealFixture, UnlimitedShowsEverythingAndComesBackToTheLastGlyphsTime) {
    InterfaceWindow& w = showText(lineOf(40));
    w.revealClock = Unlimited;
    EXPECT_EQ(drawFrame(16), 39);
    EXPECT_NE(w.textComplete, 0);
    EXPECT_EQ(w.revealClock, 585);
    for (int f = 0; f < 5; ++f) drawFrame(16);
    EXPECT_EQ(w.revealClock, 585);
    EXPECT_NE(w.textComplete, 0);
}

TEST_F(RevealFixture, RevealPausesAtTheEndOfTheVisibleLines) {
    InterfaceWindow& w = showText(linesOf(5), 3);
    w.inputKind = 1;
    w.inputText = std::u16string(1, u'x');
    w.revealClock = Unlimited;
    EXPECT_EQ(drawFrame(16), 8);  // the break that ends the third line
    EXPECT_NE(w.waitingForAction, 0);
    EXPECT_EQ(w.textComplete, 0);
    EXPECT_EQ(painter.texts.size(), 1u);  // no input line yet
    EXPECT_EQ(painter.texts.front().lineCount, 3);
    EXPECT_EQ(w.revealClock, 120);
    for (int f = 0; f < 5; ++f) EXPECT_EQ(drawFrame(16), 8);

    w.firstLine = 1;  // paged: the next line reveals
    EXPECT_EQ(drawFrame(16), 9);
    EXPECT_EQ(w.waitingForAction, 0);
    EXPECT_EQ(painter.texts.front().firstLine, 1);
}

TEST_F(RevealFixture, AWindowWithoutTextIsCompleteAtOnce) {
    InterfaceWindow& w = window(Id::mainMenu);
    w.shown = -1;
    drawFrame(16);
    EXPECT_NE(w.textComplete, 0);
    EXPECT_NE(w.waitingForAction, 0);
}

}  // namespace
}  // namespace yeb::test
