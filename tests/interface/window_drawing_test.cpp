// What a frame draws of the windows, read from the recording painter: frames, placement, entries, the cursor,
// icons, the second column, input boxes and the speaker's portrait.
#include "interface/window_drawing.h"

#include <tuple>

#include "game/map_objects.h"
#include "interface_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;
constexpr float T = SkinCell;

struct DrawFixture : InterfaceFixture {
    void draw() {
        painter.clear();
        drawInterfaceWindows(context, painter);
    }
    // A shown list window without text at the top left: its entries, the cursor at rest on the first.
    InterfaceWindow& listWindow(std::int32_t entries, std::int32_t columns, float entryWidth) {
        InterfaceWindow& w = window(Id::itemList);
        w.placement = 1;
        w.posX = 0.0f;
        w.posY = 0.0f;
        w.shown = -1;
        w.noText = -1;
        w.columns = columns;
        w.rowsPerPage = 0;
        w.entryWidth = entryWidth;
        w.hasIcons = w.hasSecondColumn = 0;
        w.items.assign(static_cast<std::size_t>(entries), ListItem{});
        for (std::int32_t i = 0; i < entries; ++i) {
            w.items[static_cast<std::size_t>(i)].glyphs = codesOf(std::string(1, static_cast<char>('A' + i)));
        }
        w.itemsUpper = entries - 1;
        return w;
    }
    // Texts of the block kind, in drawing order.
    std::vector<PaintedText> blocks() const {
        std::vector<PaintedText> found;
        for (const PaintedText& t : painter.texts) {
            if (t.kind == PaintedText::Block) found.push_back(t);
        }
        return found;
    }
    // Skin quads of a colour.
    std::vector<PaintedQuad> skinQuads(std::uint32_t colour) const {
        std::vector<PaintedQuad> found;
        for (const PaintedQuad& q : painter.quads) {
            if (q.texture == nullptr && q.colour == colour) found.push_back(q);
        }
        return found;
    }
    std::uint32_t colour(std::size_t i) const { return static_cast<std::uint32_t>(data.display.interfaceColours[i]); }
};

TEST_F(DrawFixture, NineSlicePiecesCoverTheFrame) {
    struct Case {
        float across, down;
        std::size_t pieces;
    };
    for (const Case& c : {Case{2, 1, 6}, Case{3, 2, 12}, Case{0, 2, 6}, Case{0, 0, 4}}) {
        painter.clear();
        drawWindowFrame(painter, 10, 20, c.across, c.down, 32, 0.375f, 0, T, 0xFF123456u, view);
        EXPECT_EQ(painter.quads.size(), c.pieces);
    }
    painter.clear();
    drawWindowFrame(painter, 10, 20, 2, 1, 32, 0.375f, 0, T, 0xFF123456u, view);
    const std::vector<PaintedQuad>& q = painter.quads;
    // corners, then the top and bottom edge between them; the frame ends at 10 + 3 x 32
    EXPECT_EQ(std::make_tuple(q[1].x, q[1].y, q[1].u0, q[1].v0), std::make_tuple(74.0f, 20.0f, 0.375f + 2 * T, 0.0f));
    EXPECT_EQ(std::make_tuple(q[3].x, q[3].y, q[3].u1, q[3].v1), std::make_tuple(74.0f, 52.0f, 0.75f, 3 * T));
    EXPECT_EQ(std::make_tuple(q[4].x, q[4].u0), std::make_tuple(42.0f, 0.375f + T));
}

TEST_F(DrawFixture, PlacementByFactorsOrPixels) {
    InterfaceWindow& w = window(Id::saved);
    w.shown = -1;
    w.cols = 22;
    struct Case {
        std::int32_t placement;
        float posX;
        std::int32_t left;
    };
    for (const Case& c : {Case{0, 1.0f, 32}, Case{0, 2.0f, 64}, Case{0, 0.0f, 0}, Case{1, 10.5f, 10}}) {
        w.placement = c.placement;
        w.posX = c.posX;
        EXPECT_EQ(windowLeft(w, view), c.left);
    }
    w.placement = 0;
    w.posX = 1.0f;
    w.posY = 1.0f;
    draw();
    const std::vector<PaintedQuad> fill = skinQuads(colour(0));
    ASSERT_FALSE(fill.empty());
    EXPECT_EQ(fill.front().x, 32.0f);
    EXPECT_EQ(fill.front().y, 268.0f);  // (300 - 64 / 2) x 1
    EXPECT_EQ(skinQuads(colour(1)).size(), fill.size());
    ASSERT_EQ(blocks().size(), 1u);
    EXPECT_EQ(blocks()[0].x, 48);   // 16 inside the frame
    EXPECT_EQ(blocks()[0].y, 292);  // one row offset of 8 below y + 16
}

TEST_F(DrawFixture, EntriesStandInColumnsAndRowsBelowTheText) {
    InterfaceWindow& w = listWindow(5, 2, 5.0f);
    w.hasSecondColumn = -1;
    w.items[1].secondGlyphs = codesOf("x3");
    draw();
    // no text: the first row starts at y + 16; the columns are (5 + 2) x 32 apart
    const std::vector<PaintedText> b = blocks();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(std::make_pair(b[0].x, b[0].y), std::make_pair(24, 24));
    EXPECT_EQ(std::make_pair(b[1].x, b[1].y), std::make_pair(24 + 224, 24));
    EXPECT_EQ(std::make_pair(b[2].x, b[2].y), std::make_pair(24, 56));
    const auto right = std::find_if(painter.texts.begin(), painter.texts.end(), [](const PaintedText& t) {
        return t.kind == PaintedText::Right && !t.glyphs.empty();
    });
    ASSERT_NE(right, painter.texts.end());
    EXPECT_EQ(right->x, 16 + 224 + 224 - 8);  // 8 inside the second entry's right edge
    // the entry frames are drawn in colour 10, the cursor in 13 on the first entry
    const std::vector<PaintedQuad> cursor = skinQuads(colour(13));
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(std::make_pair(cursor.front().x, cursor.front().y), std::make_pair(16.0f, 16.0f));
    EXPECT_EQ(cursor.front().w, 16.0f);
    EXPECT_EQ(skinQuads(colour(10)).size(), 5 * cursor.size());
}

TEST_F(DrawFixture, EntryColoursFollowDisabledSelectedAndTheResting) {
    InterfaceWindow& w = listWindow(3, 1, 2.0f);
    w.items[2].disabled = -1;
    w.selectedItem = 0;
    draw();
    std::vector<PaintedText> b = blocks();
    EXPECT_EQ(b[0].colours.top, colour(11));
    EXPECT_EQ(b[1].colours.top, colour(8));
    EXPECT_EQ(b[2].colours.top, colour(5));

    w.selectedItem = 1;  // the cursor glides toward it: nothing is selected yet
    w.cursorRow = 0.5f;
    draw();
    b = blocks();
    EXPECT_EQ(b[0].colours.top, colour(8));
    EXPECT_EQ(b[1].colours.top, colour(8));

    w.noCursor = -1;
    draw();
    EXPECT_EQ(blocks()[2].colours.top, colour(2));
    EXPECT_EQ(blocks()[2].x, 16);  // plain entries start at the text edge
    EXPECT_TRUE(skinQuads(colour(13)).empty());
    EXPECT_TRUE(skinQuads(colour(10)).empty());
}

TEST_F(DrawFixture, AScrolledPageShowsItsPartialRows) {
    InterfaceWindow& w = listWindow(8, 0, 2.0f);
    w.rowsPerPage = 2;
    w.scrollRow = 0.5f;
    w.cursorRow = 0.5f;
    draw();
    const std::vector<PaintedText> b = blocks();
    ASSERT_EQ(b.size(), 4u);         // rows 0 to 3
    EXPECT_EQ(b[0].y - 8, 16 - 16);  // row 0 half above the list top
    EXPECT_EQ(b[3].y - 8, 16 + 80);
    EXPECT_EQ(w.columns, 1);  // the drawing makes no columns one
}

// The quads and the texts a painter was given that touch the screen widened by marginX pixels on the left and
// right and marginY above and below, in drawing order. A text is taken as 8 pixels a glyph and a row high.
struct CallsWithin {
    std::vector<std::tuple<float, float, float, float, float, float, std::uint32_t>> quads;
    std::vector<std::tuple<std::int32_t, std::int32_t, GlyphCodes>> texts;
    bool operator==(const CallsWithin&) const = default;
};
CallsWithin callsWithin(const RecordingPainter& painter, const View& view, float marginX = 0, float marginY = 0) {
    const auto touches = [&](float x, float y, float w, float h) {
        return x + w > -marginX && x < static_cast<float>(view.screenWidth) + marginX && y + h > -marginY &&
               y < static_cast<float>(view.screenHeight) + marginY;
    };
    CallsWithin found;
    for (const PaintedQuad& q : painter.quads) {
        if (touches(q.x, q.y, q.w, q.h)) found.quads.emplace_back(q.x, q.y, q.w, q.h, q.u0, q.v0, q.colour);
    }
    for (const PaintedText& t : painter.texts) {
        if (touches(static_cast<float>(t.x), static_cast<float>(t.y), 8.0f * static_cast<float>(t.glyphs.size()), 32))
            found.texts.emplace_back(t.x, t.y, t.glyphs);
    }
    return found;
}

// A window whose frame and list reach thousands of pixels past the screen: drawn whole, a message box of 2^17
// choices made a batch of a gigabyte every frame. Only what comes within a screen of the screen is queued, and
// what shows is just what the whole window shows.
TEST_F(DrawFixture, OnlyWhatComesNearTheScreenIsQueued) {
    struct Case {
        const char* name;
        float x, y;
        std::int32_t cols, rows, columns;
    };
    const Case cases[] = {{"from far above to far below", 0, -20000, 10, 2000, 1},
                          {"from far left to far right", -3000, 0, 400, 5, 400}};
    const View screen = view;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfaceWindow& w = listWindow(2000, c.columns, 0.0f);
        w.posX = c.x;
        w.posY = c.y;
        w.cols = c.cols;
        w.rows = c.rows;
        view.screenWidth = view.screenHeight = 1 << 20;  // everything near
        draw();
        const RecordingPainter whole = painter;
        view = screen;
        draw();
        EXPECT_EQ(callsWithin(painter, view), callsWithin(whole, view));
        // A piece or an entry is queued when it comes within a screen; its text may stand a row further.
        const CallsWithin near = callsWithin(painter, view, static_cast<float>(view.screenWidth + 32),
                                             static_cast<float>(view.screenHeight + 32));
        EXPECT_EQ(near.quads.size(), painter.quads.size());
        EXPECT_EQ(near.texts.size(), painter.texts.size());
    }
}

TEST_F(DrawFixture, ListNotTextDrawsOnlyFramesAndTheCursor) {
    InterfaceWindow& w = listWindow(3, 1, 2.0f);
    w.listNotText = -1;
    draw();
    EXPECT_TRUE(blocks().empty());
    EXPECT_FALSE(skinQuads(colour(10)).empty());
    EXPECT_FALSE(skinQuads(colour(13)).empty());
    w.itemsUpper = -1;
    draw();
    EXPECT_TRUE(skinQuads(colour(10)).empty());
    EXPECT_TRUE(skinQuads(colour(13)).empty());
}

TEST_F(DrawFixture, IconsStandBeforeTheTextAndAreFilteredSmoothly) {
    InterfaceWindow& w = listWindow(2, 1, 4.0f);
    w.hasIcons = -1;
    const TextureRef icon = textureToken(7);
    w.items[0].icon = icon;
    w.items[0].iconU1 = 0.5f;
    w.items[0].iconV1 = 0.25f;
    draw();
    const std::vector<PaintedQuad> sprites = painter.spritesOf(icon.get());
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(std::make_pair(sprites[0].x, sprites[0].y), std::make_pair(20.0f, 16.0f));
    EXPECT_EQ(std::make_pair(sprites[0].u1, sprites[0].v1), std::make_pair(0.5f, 0.25f));
    EXPECT_EQ(sprites[0].colour, colour(13));  // the selected entry's tint
    EXPECT_TRUE(sprites[0].smooth);
    EXPECT_FALSE(painter.quads.back().smooth);  // point filtering again for the frames
    EXPECT_EQ(blocks()[0].x, 16 + 40);
    EXPECT_EQ(blocks()[1].x, 16 + 8);  // no icon
}

TEST_F(DrawFixture, InputBoxesByKindAndTheTypedTextsTail) {
    struct Case {
        Id id;
        std::int32_t kind;
        std::int32_t cols;
        std::size_t pieces;
    };
    for (const Case& c :
         {Case{Id::buyQuantity, 2, 11, 4}, Case{Id::codeKeypad, 2, 6, 6}, Case{Id::slotName, 1, 10, 10}}) {
        for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) windows.windows[static_cast<std::size_t>(n)].shown = 0;
        InterfaceWindow& w = window(c.id);
        w.shown = -1;
        w.inputKind = c.kind;
        w.cols = c.cols;
        w.revealClock = Unlimited;
        w.inputText = u"123";
        w.inputGlyphs = codesOf("123");
        draw();
        std::vector<PaintedQuad> box;
        for (const PaintedQuad& q : painter.quads) {
            if (q.colour == 0xFFFFFFFFu && q.v0 == 3 * T) box.push_back(q);
        }
        ASSERT_EQ(box.size(), c.pieces);
        EXPECT_EQ(box.back().x + 32 - box.front().x, 32.0f * c.pieces);
        const auto tail = std::find_if(painter.texts.begin(), painter.texts.end(),
                                       [](const PaintedText& t) { return t.kind == PaintedText::Tail; });
        ASSERT_NE(tail, painter.texts.end());
        EXPECT_EQ(tail->x, static_cast<std::int32_t>(box.front().x) + 8);
        EXPECT_EQ(tail->maxWidth, c.cols * 32 - 16);
    }
}

TEST_F(DrawFixture, TheSpeakerPortraitSitsBesideTheMessage) {
    const TextureRef face = textureToken(3);
    data.characterPieces[0].resize(1);
    data.characterPieces[0][0].portrait.texture = face;
    member(0).pieces[0] = 0;
    InterfaceWindow& box = window(Id::messageBox);
    box.shown = -1;
    box.cols = 22;
    box.rows = 4;
    box.posX = 1.0f;
    box.posY = 0.0f;
    box.glyphs = codesOf("Hi");
    state.messageBoxSpeakerMap = 0;
    state.messageBoxSpeaker = 0;
    struct Case {
        std::uint8_t right;
        float portraitX;
        std::int32_t textX;
    };
    for (const Case& c : {Case{0, 64.0f, 176}, Case{1, 32.0f + 19 * 32, 48}}) {
        state.messageBoxPortraitRight = c.right;
        draw();
        const std::vector<PaintedQuad> sprites = painter.spritesOf(face.get());
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(std::make_tuple(sprites[0].x, sprites[0].y, sprites[0].w),
                  std::make_tuple(c.portraitX, 32.0f, 96.0f));
        EXPECT_EQ(blocks()[0].x, c.textX);
    }
    state.messageBoxSpeaker = -1;
    draw();
    EXPECT_TRUE(painter.spritesOf(face.get()).empty());
}

}  // namespace
}  // namespace yeb::test
