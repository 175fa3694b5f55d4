// The portrait's layers: the order of the piece kinds, what worn items add from area 2 on, the hat rule,
// tints, and pieces or items outside their tables.
#include "interface/portrait.h"
#include "interface_fixture.h"

namespace yeb::test {
namespace {

constexpr std::size_t Body = 0, Hair = 2, Hat = 4, Arms = 9, Shirt = 8;

struct PortraitFixture : InterfaceFixture {
    std::vector<TextureRef> tokens;  // kept alive while the painter holds their addresses

    PortraitFixture() {
        // One piece per kind, its portrait named kind * 10 + 1 and, for the hat, an overlay kind * 10 + 2.
        for (std::size_t kind = 0; kind < PieceKindCount; ++kind) {
            data.characterPieces[kind].resize(2);
            for (std::size_t p = 0; p < 2; ++p) {
                data.characterPieces[kind][p].portrait.texture = token(kind * 10 + p * 100 + 1);
            }
        }
        data.characterPieces[Hat][0].portraitOverlay.texture = token(Hat * 10 + 2);
        data.itemTypes[1].bodyPieces.resize(1);
        data.itemTypes[1].pieceColours.fill(-1);
        Character& c = member(0);
        c.pieces.fill(-1);
        c.pieces[Body] = 0;
        c.pieces[Hair] = 0;
        c.pieceColors.fill(-1);
    }
    TextureRef token(std::size_t n) { return tokens.emplace_back(textureToken(n + 1000)); }
    std::uintptr_t nameOf(const Texture* t) const { return reinterpret_cast<std::uintptr_t>(t) / 64 - 1000; }

    // The portraits drawn for member 0, by their names.
    std::vector<std::uintptr_t> layers(std::int32_t tint = -1) {
        painter.clear();
        drawCharacterPortrait(context, painter, 0, 0, 5, 6, 48, 48, tint);
        std::vector<std::uintptr_t> names;
        for (const PaintedQuad& q : painter.quads) names.push_back(nameOf(q.texture));
        return names;
    }
    // Item 1 worn in an area, putting piece p of a kind on body 0.
    void wear(std::size_t area, std::size_t kind, std::int32_t piece) {
        data.itemTypes[1].bodyPieces[0].pieceIndex[kind] = piece;
        member(0).equipment[area].itemType = 1;
    }
};

TEST_F(PortraitFixture, OwnPiecesInKindOrderAt96Pixels) {
    member(0).pieces[Shirt] = 1;
    EXPECT_EQ(layers(), (std::vector<std::uintptr_t>{1, 21, 181}));
    EXPECT_EQ(painter.quads[0].w, 96.0f);  // whatever size the caller asked for
    EXPECT_EQ(std::make_pair(painter.quads[0].x, painter.quads[0].y), std::make_pair(5.0f, 6.0f));
}

TEST_F(PortraitFixture, WornItemsAddTheirPiecesFromAreaTwoOn) {
    wear(3, Shirt, 0);
    wear(0, Shirt, 0);  // the weapon area adds nothing: the same item there counts once, from area 3
    EXPECT_EQ(layers(), (std::vector<std::uintptr_t>{1, 21, 81}));
    member(0).equipment[4].itemType = 1;
    EXPECT_EQ(layers(), (std::vector<std::uintptr_t>{1, 21, 81, 81}));
}

TEST_F(PortraitFixture, BodyAndArmsComeFromTheCharacterAlone) {
    wear(2, Body, 1);
    data.itemTypes[1].bodyPieces[0].pieceIndex[Arms] = 1;
    member(0).pieces[Arms] = 0;
    EXPECT_EQ(layers(), (std::vector<std::uintptr_t>{1, 21, 91}));
}

TEST_F(PortraitFixture, TheHatRuleHidesOnlyTheOwnHair) {
    struct Case {
        const char* name;
        bool ownHat;
        std::size_t itemArea;  // 0: no item
        std::size_t itemKind;
        std::vector<std::uintptr_t> layers;
    };
    const std::vector<Case> cases{
        {"bare", false, 0, Hat, {1, 21}},
        {"own hat", true, 0, Hat, {1, 41, 42}},
        {"own hat, worn hair", true, 2, Hair, {1, 21, 41, 42}},
        {"worn hat in area 3", false, 3, Hat, {1, 41, 42}},
        {"hat in the shield area", false, 1, Hat, {1, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        member(0).equipment.assign(5, InventoryEntry{});
        data.itemTypes[1].bodyPieces[0] = BodyPieceSet{};
        member(0).pieces[Hat] = c.ownHat ? 0 : -1;
        if (c.itemArea != 0) wear(c.itemArea, c.itemKind, 0);
        EXPECT_EQ(layers(), c.layers);
    }
}

TEST_F(PortraitFixture, WithoutABodyOnlyTheOwnPiecesShow) {
    member(0).pieces[Body] = -1;
    wear(2, Shirt, 0);
    wear(3, Hat, 0);
    EXPECT_EQ(layers(), (std::vector<std::uintptr_t>{21}));
}

TEST_F(PortraitFixture, FewAreasStillDrawTheOwnPieces) {
    wear(2, Shirt, 0);
    for (const std::size_t areas : {2u, 1u, 0u}) {
        data.equipmentAreas.resize(areas);
        EXPECT_EQ(layers(), (std::vector<std::uintptr_t>{1, 21}));
    }
}

TEST_F(PortraitFixture, TintsModulateThePieceAndColourTheOverlay) {
    member(0).pieces[Hat] = 0;
    member(0).pieceColors[Hat] = static_cast<std::int32_t>(0xFF804020u);
    member(0).specular = 0x00102030;
    layers(-1);
    EXPECT_EQ(painter.quads[1].colour, 0xFF804020u);  // white leaves the colour
    EXPECT_EQ(painter.quads[1].specular, 0x00102030u);
    EXPECT_EQ(painter.quads[2].colour, 0xFFFFFFFFu);
    layers(static_cast<std::int32_t>(0x80FF8000u));
    EXPECT_EQ(painter.quads[1].colour, 0x80802000u);  // each channel a x b / 255, rounded down
    EXPECT_EQ(painter.quads[2].colour, 0x80FF8000u);
}

TEST_F(PortraitFixture, PiecesItemsAndCharactersOutsideTheirTablesAreSkipped) {
    member(0).pieces[Shirt] = 9;
    member(0).equipment[2].itemType = 40;
    data.itemTypes[1].bodyPieces.clear();  // no entry for this body
    member(0).equipment[3].itemType = 1;
    member(0).equipment.resize(3);  // fewer entries than areas
    EXPECT_EQ(layers(), (std::vector<std::uintptr_t>{1, 21}));
    painter.clear();
    drawCharacterPortrait(context, painter, 0, 7, 0, 0, 96, 96, -1);
    drawCharacterPortrait(context, painter, 3, 0, 0, 0, 96, 96, -1);
    EXPECT_TRUE(painter.quads.empty());
    data.characterPieces[Hair][0].portrait.texture.reset();  // neither picture: nothing
    EXPECT_EQ(layers(), (std::vector<std::uintptr_t>{1}));
}

}  // namespace
}  // namespace yeb::test
