// Items lying on the map as pictures: a flat square of 48 pixels 4 above the floor, showing the item's large
// picture, then the orb and then the coin in the same square.
#include <gtest/gtest.h>

#include "object_shots.h"
#include "render/frame_fixture.h"
#include "render/objects/map_items.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::cellColour;
using test::fillRect;

constexpr std::uint32_t Orb = 0xFF20E0E0u, Coin = 0xFFE0C020u;

class MapItems : public test::FrameFixture {
  protected:
    MapItems() : FrameFixture(128, 128) {
        addWorldMap(4, 4);
        // Two large textures of four 128-pixel cells; cell c of texture t shows item 4 t + c, its left half
        // in the item's colour and its right half in that colour's neighbour.
        for (int t = 0; t < 2; ++t) {
            Image image(256, 256);
            for (int c = 0; c < 4; ++c) {
                const int left = 128 * (c % 2), top = 128 * (c / 2);
                fillRect(image, left, top, left + 64, top + 128, cellColour(4 * t + c));
                fillRect(image, left + 64, top, left + 128, top + 128, cellColour(100 + 4 * t + c));
            }
            data.textures.largeItemTextures.push_back(texture(image));
        }
        Image system(256, 256, Black);
        fillRect(system, 128, 0, 192, 64, Coin);
        fillRect(system, 192, 0, 256, 64, Orb);
        data.textures.systemTextures[1] = texture(system);
    }
    MapItem& addItem(std::int32_t type) {
        MapItem& item = state.maps[0].mapItems.emplace_back();
        item.x = 64;
        item.y = 64;
        item.face = 1;
        item.color = -1;
        item.items[0].itemType = type;
        return item;
    }
    // The square spans columns 40 to 88 and, 4 rows up, rows 36 to 84.
    Image drawn() {
        cameraOn(0);
        device().setRenderState(RenderState::ZBias, 16);
        drawMapItems(frame, 0);
        return shot();
    }
};

TEST_F(MapItems, AnItemShowsItsCellOfTheLargePictures) {
    struct Case {
        std::int32_t type;
        std::uint8_t flipX;
        std::uint32_t left, right;
    };
    const Case cases[] = {{6, 0, cellColour(6), cellColour(106)},
                          {6, 1, cellColour(106), cellColour(6)},
                          {1, 0, cellColour(1), cellColour(101)},
                          {0, 0, cellColour(0), cellColour(100)}};
    for (const Case& c : cases) {
        state.maps[0].mapItems.clear();
        addItem(c.type).flipX = c.flipX;
        const Image image = drawn();
        if (c.flipX == 1) test::keepShot(image, "map-item-mirrored");
        EXPECT_EQ(image.at(50, 60), c.left) << "case " << &c - cases;
        EXPECT_EQ(image.at(78, 60), c.right) << "case " << &c - cases;
        EXPECT_EQ(image.at(64, 34), Black) << "case " << &c - cases;
        EXPECT_EQ(image.at(64, 86), Black) << "case " << &c - cases;
        EXPECT_EQ(image.at(38, 60), Black) << "case " << &c - cases;
    }
    EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
    EXPECT_EQ(device().textureStageState(TextureStageState::MinFilter), tss::FilterPoint);
}

TEST_F(MapItems, TheOrbThenTheCoinLieOverThePicture) {
    struct Case {
        std::int32_t type, experience;
        std::int64_t money;
        std::int32_t respawn;
        std::uint8_t noDraw;
        std::uint32_t seen;
    };
    const Case cases[] = {
        {6, 0, 0, 0, 0, cellColour(6)}, {6, 1, 0, 0, 0, Orb},
        {6, 1, 1, 0, 0, Coin},          {-1, 0, 1, 0, 0, Coin},
        {-1, 5, 0, 0, 0, Orb},          {-1, 0, 0, 0, 0, Black},
        {6, 0, 0, 1, 0, Black},         {6, 0, 0, -5, 0, cellColour(6)},
        {6, 0, 0, 0, 2, Black},         {9, 0, 0, 0, 0, Black},
    };
    for (const Case& c : cases) {
        state.maps[0].mapItems.clear();
        MapItem& item = addItem(c.type);
        item.experience = c.experience;
        item.money.scaled = c.money;
        item.respawnCounter = c.respawn;
        item.noDraw = c.noDraw;
        EXPECT_EQ(drawn().at(50, 60), c.seen) << "case " << &c - cases;
    }
}

// Loot where a character fell again and again: one pile, and two piles a little apart whose records take turns.
// Drawn in one go, each shows exactly what its records show drawn one at a time, in one draw call, and the one
// pile draws no more records than settle its pixels. The picture
// is of sparse opaque texels, which the smooth shrinking blends at every alpha the alpha test lets through, onto
// black from white: the slowest a pile settles.
TEST_F(MapItems, APileOfLootDrawsInOneCallWhatItsRecordsDrawOneByOne) {
    Image sparse(256, 256, Magenta);
    for (int y = 0; y < 256; y += 3) {
        for (int x = 0; x < 256; x += 3) sparse.at(x, y) = White;
    }
    data.textures.largeItemTextures[0] = texture(sparse);
    constexpr int Records = 300;
    const auto pile = [](int places) {
        std::vector<MapItem> items(Records);
        for (int i = 0; i < Records; ++i) {
            items[i].x = 64 + 3 * (i % places);
            items[i].y = 64 + 2 * (i % places);
            items[i].face = 1;
            items[i].color = -1;
            items[i].items[0].itemType = 0;
        }
        return items;
    };
    for (const int places : {1, 2}) {
        SCOPED_TRACE(places);
        const std::vector<MapItem> items = pile(places);
        cameraOn(0);
        for (const MapItem& item : items) {
            state.maps[0].mapItems = {item};
            device().setRenderState(RenderState::ZBias, 16);
            drawMapItems(frame, 0);
        }
        const Image oneByOne = shot();

        state.maps[0].mapItems = items;
        const std::uint64_t calls = device().drawCalls(), asked = device().primitiveCalls();
        const Image together = drawn();
        EXPECT_LE(device().drawCalls() - calls, 2u);
        if (places == 1) {
            EXPECT_LT(device().primitiveCalls() - asked, static_cast<std::uint64_t>(Records))
                << "the records after those that settle the pile draw nothing";
        }
        if (places == 1) test::keepShot(together, "map-items-pile");
        EXPECT_TRUE(test::imagesMatch(together, oneByOne, 0, "map-items-pile"));
    }
}

}  // namespace
}  // namespace yeb
