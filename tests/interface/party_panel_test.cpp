// The party status panel over window 9 through the recording painter: one band per present member with its
// portrait and six texts, the colours by the list cursor, and the statistics a game defines.
#include "interface/window_drawing.h"
#include "menu_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

// Opaque ARGB with the index in its low bits: colour(8) is 0xFF000008, so a mismatch reads back as
// an index. Neighbours differ by one, which the top + 1 check below relies on.
std::uint32_t colour(std::uint32_t i) {
    return 0xFF000000u + i;
}

struct PanelFixture : MenuFixture {
    PanelFixture() {
        data.characterPieces[0].resize(1);
        data.characterPieces[0][0].portrait.texture = textureToken(400);
        // One shared face lets portraits() find the bands by a single texture. Piece colour -1 is
        // 0xFFFFFFFF, white, so a portrait's colour is the band's tint unchanged.
        for (Character& c : state.maps[0].characters) {
            c.pieces[0] = 0;
            c.pieceColors[0] = -1;
        }
        PartyMember& ann = player().party[0];
        ann.level = 3;
        ann.experience = 20;
        // The 250 expected at level 3 is this base of 100 plus three steps of 50.
        ann.experienceBase = 100;
        ann.experienceStep = 50;
        window(Id::partyList).shown = -1;
        window(Id::partyList).noCursor = -1;
    }
    void draw() {
        // Recording starts afresh, so the exact counts and indices checked after a second draw()
        // belong to that frame alone.
        painter.clear();
        drawInterfaceWindows(context, painter);
    }
    struct Line {
        std::int32_t x, y;
        GlyphCodes glyphs;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> texts() const {
        std::vector<Line> out;
        for (const PaintedText& t : painter.texts) out.push_back({t.x, t.y, t.glyphs});
        return out;
    }
    // Matches by address, so textureToken(400) must give the same pointer here as in the
    // constructor.
    std::vector<PaintedQuad> portraits() const { return painter.spritesOf(textureToken(400).get()); }
};

TEST_F(PanelFixture, OneBandPerPresentMember) {
    // Having no hit points turns Bob's state text into Dead; negative experience is printed as it
    // stands, not raised to zero.
    member(1).stats[0].current = 0;
    player().party[1].experience = -5;
    draw();
    // Drawing order counts as well as place. Bob's band is Ann's moved down by 112 pixels, 28 to
    // 140, with the lines of a band 32 apart.
    const std::vector<Line> expected = {
        {144, 28, laid(u"Ann")},         {144, 60, laid(u"Level: 3")},  {144, 92, laid(u"20 / 250")},
        {272, 60, laid(u"HP: 10 / 10")}, {272, 28, laid(u"Normal")},    {272, 92, laid(u"MP: 10 / 10")},
        {144, 140, laid(u"Bob")},        {144, 172, laid(u"Level: 0")}, {144, 204, laid(u"-5 / 0")},
        {272, 172, laid(u"HP: 0 / 10")}, {272, 140, laid(u"Dead")},     {272, 204, laid(u"MP: 10 / 10")},
    };
    EXPECT_EQ(texts(), expected);  // Cy is out of the world: no band
    const std::vector<PaintedQuad> faces = portraits();
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].x, 24.0f);
    EXPECT_EQ(faces[0].y, 24.0f);
    EXPECT_EQ(faces[1].y, 136.0f);
    EXPECT_EQ(faces[1].w, 96.0f);
}

TEST_F(PanelFixture, TheBandColoursFollowTheCursor) {
    struct Case {
        const char* name;
        std::int16_t noCursor;
        float cursorRow;
        std::array<std::uint32_t, 2> tops;   // by band
        std::array<std::uint32_t, 2> tints;  // by band
    };
    // Bob's band takes the second set of colours when cursorRow equals selectedItem, 1; at 0.5
    // both bands keep the first set. Without a cursor the matching row changes nothing.
    const Case cases[] = {
        {"no cursor", -1, 1.0f, {colour(2), colour(2)}, {0xFFFFFFFFu, 0xFFFFFFFFu}},
        {"at rest on Bob", 0, 1.0f, {colour(8), colour(11)}, {colour(10), colour(13)}},
        {"still moving", 0, 0.5f, {colour(8), colour(8)}, {colour(10), colour(10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfaceWindow& party = window(Id::partyList);
        party.noCursor = c.noCursor;
        party.itemsUpper = 1;
        party.items.resize(2);
        party.selectedItem = 1;
        party.cursorRow = c.cursorRow;
        draw();
        ASSERT_EQ(painter.texts.size(), 12u);
        for (std::size_t band = 0; band < 2; ++band) {
            for (std::size_t t = 0; t < 6; ++t) {
                const TextColours& colours = painter.texts[band * 6 + t].colours;
                EXPECT_EQ(colours.top, c.tops[band]);
                EXPECT_EQ(colours.bottom, c.tops[band] + 1);
                EXPECT_EQ(colours.shadow, colour(4));
            }
            EXPECT_EQ(portraits()[band].colour, c.tints[band]);
        }
    }
}

TEST_F(PanelFixture, OnlyStatisticsThatExistAndHaveAMaximumAreShown) {
    // The pair is maximum, then current: Bob's {0, 5} drops his MP line despite the 5. Ann's HP
    // without a maximum takes her state word away too.
    member(0).stats[0] = {0, 0};
    member(1).stats[1] = {0, 5};
    draw();
    std::vector<GlyphCodes> second;
    for (const Line& line : texts()) {
        if (line.x == 272) second.push_back(line.glyphs);
    }
    EXPECT_EQ(second, (std::vector<GlyphCodes>{laid(u"MP: 10 / 10"), laid(u"HP: 10 / 10"), laid(u"Normal")}));

    // Ann still has a second statistic, but without its definition her MP line goes.
    data.statDefinitions.resize(1);  // a game with hit points alone
    member(0).stats[0] = {10, 10};
    member(1).stats.clear();  // and a character without statistics
    draw();
    second.clear();
    for (const Line& line : texts()) {
        if (line.x == 272) second.push_back(line.glyphs);
    }
    EXPECT_EQ(second, (std::vector<GlyphCodes>{laid(u"HP: 10 / 10"), laid(u"Normal")}));
}

TEST_F(PanelFixture, AFifthMemberIsDrawnBelowTheFrameAndABadCharacterIsSkipped) {
    Map& map = state.maps[0];
    map.characters.resize(6);
    for (std::size_t c = 2; c < 6; ++c) {
        // The copy brings character 0's piece along, so the new members have a face to count.
        map.characters[c] = map.characters[0];
        map.characters[c].nonExistent = 0;
    }
    player().party.resize(7);
    for (std::size_t m = 2; m < 6; ++m) player().party[m].character = static_cast<std::int32_t>(m);
    player().party[6].character = 99;  // names no character of the map
    draw();
    const std::vector<PaintedQuad> faces = portraits();
    ASSERT_EQ(faces.size(), 6u);
    // Bands are 112 pixels apart from 24: 24 + 4 * 112 = 472 and 24 + 5 * 112 = 584.
    EXPECT_EQ(faces[4].y, 472.0f);
    EXPECT_EQ(faces[5].y, 584.0f);
}

}  // namespace
}  // namespace yeb::test
