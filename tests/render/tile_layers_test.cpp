// Tile layers 1 and 2: each shape drawn at its height and moved south by it, so that at the default tilt it
// covers its own cell; seen from straight above the same quads show where they really lie.
#include <gtest/gtest.h>

#include <cmath>

#include "frame_fixture.h"
#include "render/map/ground_layer.h"
#include "render/map/tile_layers.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::cellColour;
using test::fillRect;

constexpr std::uint32_t GroundGrey = 0xFF404040u;

struct Shape {
    int layer;
    std::uint8_t shape, collision, wallHeight;
    bool drawn;
};

// The forms a tile takes by its layer, shape and classes.
const Shape Shapes[] = {
    {1, 0, 0, 0, true},  {1, 1, 0, 40, true}, {1, 1, 1, 32, true},  {1, 1, 1, 33, true}, {1, 1, 2, 0, true},
    {1, 1, 2, 1, true},  {1, 1, 2, 40, true}, {1, 3, 0, 0, true},   {1, 3, 0, 31, true}, {1, 3, 0, 49, true},
    {1, 3, 0, 48, true}, {1, 3, 0, 72, true}, {1, 3, 0, 255, true}, {1, 4, 0, 0, true},  {1, 5, 0, 0, true},
    {1, 2, 0, 0, false}, {1, 6, 0, 0, false}, {2, 1, 0, 0, true},   {2, 1, 1, 0, true},  {2, 1, 2, 0, true},
    {2, 2, 0, 0, false},
};

class TileLayers : public test::FrameFixture {
  protected:
    TileLayers(int width = 160, int height = 160) : FrameFixture(width, height) {
        const TextureRef sheet = texture(test::numberedCells(16, 16, 16));
        data.tilesets[1][0].texture = sheet;
        data.tilesets[2][0].texture = sheet;
    }
    // The tile of case i: tile number i of its layer's first tile set, placed at the cell.
    void place(Map& map, const Shape& s, int tile, int x, int y) {
        TileEntry& entry = data.tilesets[static_cast<std::size_t>(s.layer)][0].tiles[static_cast<std::size_t>(tile)];
        entry.shape = s.shape;
        entry.collision = s.collision;
        entry.wallHeight = s.wallHeight;
        map.layers[static_cast<std::size_t>(s.layer)].slotGrid.at(x, y) = 1;
        map.layers[static_cast<std::size_t>(s.layer)].tileGrid.at(x, y) = static_cast<std::uint8_t>(tile);
    }
    static void paintTile(Image& image, int tile, int left, int top) {
        for (int q = 0; q < 4; ++q) {
            const int piece = 16 * (2 * (tile / 8) + q / 2) + 2 * (tile % 8) + q % 2;
            fillRect(image, left + 16 * (q % 2), top + 16 * (q / 2), left + 16 * (q % 2) + 16, top + 16 * (q / 2) + 16,
                     cellColour(piece));
        }
    }
};

TEST_F(TileLayers, AtTheDefaultTiltEveryShapeCoversItsOwnCell) {
    data.tilesets[0][0].texture = texture(Image(256, 256, GroundGrey));
    Map& map = addWorldMap(5, 5);
    for (auto& s : map.layers[0].slotGrid.cells) s = 1;
    Image expected(160, 160, GroundGrey);
    for (int i = 0; i < static_cast<int>(std::size(Shapes)); ++i) {
        place(map, Shapes[i], i, i % 5, i / 5);
        if (Shapes[i].drawn) paintTile(expected, i, 32 * (i % 5), 32 * (i / 5));
    }
    cameraOn(0);
    drawGround(frame, 0);
    drawTileLayers(frame, 0);
    EXPECT_EQ(device().renderState(RenderState::ZBias), 16u);  // handed over to the map items
    EXPECT_TRUE(test::imagesMatch(shot(), expected, 0, "tile-layers-own-cells"));
}

TEST_F(TileLayers, FromStraightAboveTopsLieSouthByTheirHeightAndFacesVanish) {
    // Seen from above a map pixel is sqrt(2) rows tall (the view keeps its height over the square root of 2),
    // and the view's centre row 80 shows map row 80.5.
    const auto screenRow = [](float mapY) { return 80.0f + (mapY - 80.5f) * std::sqrt(2.0f); };
    struct Case {
        Shape shape;
        float top, bottom;  // map rows covered; equal: nothing seen
    };
    const Case cases[] = {
        {{1, 0, 0, 0, true}, 32, 64},   // flat
        {{1, 1, 1, 32, true}, 48, 64},  // step: its top over the south half, its front edge-on
        {{1, 1, 2, 1, true}, 0, 0},     // block face: edge-on
        {{1, 1, 1, 33, true}, 48, 80},  // top 16
        {{1, 1, 2, 0, true}, 64, 96},   // top 32
        {{1, 3, 0, 31, true}, 0, 0},    // wall faces: edge-on
        {{1, 3, 0, 72, true}, 0, 0},   {{2, 1, 1, 0, true}, 48, 64}, {{2, 1, 0, 0, true}, 0, 0},
    };
    state.cameraAngle = 1.5707964f;
    for (const Case& c : cases) {
        state.maps.clear();
        Map& map = addWorldMap(5, 5);
        place(map, c.shape, 0, 1, 1);
        cameraOn(0);
        drawTileLayers(frame, 0);
        const Image image = shot();
        int first = -1, last = -1;
        for (int y = 0; y < 160; ++y) {
            if (image.at(48, y) == Black) continue;
            if (first < 0) first = y;
            last = y;
        }
        const int index = static_cast<int>(&c - cases);
        if (c.top == c.bottom) {
            EXPECT_EQ(first, -1) << "case " << index;
            continue;
        }
        EXPECT_NEAR(first, screenRow(c.top), 1.5f) << "case " << index;
        EXPECT_NEAR(last + 1, screenRow(c.bottom), 1.5f) << "case " << index;
    }
}

class WallBlockFaces : public TileLayers {
  protected:
    WallBlockFaces() : TileLayers(96, 160) {
        Map& map = addWorldMap(3, 16);
        for (int j = 0; j < 17; ++j)
            for (int i = 0; i < 4; ++i)
                map.lightGrid.at(i, j) =
                    static_cast<std::int32_t>(0xFF000000u | 0x010101u * static_cast<std::uint32_t>(16 * j));
        data.tilesets[2][0].texture = texture(Image(256, 256, White));
        for (int y = 6; y <= 10; ++y) place(map, Shape{2, 3, 0, 0, true}, 0, 1, y);  // a top 32 by itself
    }
    // The grey seen in the middle of each row's cell, rows 6 to 10 on screen from the top.
    std::vector<int> greys() {
        cameraOn(0, 0, 192);
        drawTileLayers(frame, 0);
        const Image image = shot();
        std::vector<int> out;
        for (int row = 0; row < 5; ++row) out.push_back(static_cast<int>(image.at(48, 32 * row + 16) & 0xFF));
        return out;
    }
    static WallBlock block(int row, int height, int drawnHeight) {
        WallBlock b;
        b.x = 32;
        b.y = 32 * row;
        b.height = height;
        b.drawnHeight = drawnHeight;
        return b;
    }
};

TEST_F(WallBlockFaces, WallsOverEmptyCellsStandOnTheFirstBlockOfTheirColumn) {
    Map& map = state.maps[0];
    map.wallBlocks = {block(10, 3, 2)};
    // Rows 7 to 9 take the block face's one colour from row 12; rows 6 and 10 are top-32 quads, shaded from
    // their own row to two below.
    const std::vector<int> onBlock = greys();
    EXPECT_NEAR(onBlock[0], 112, 3);
    EXPECT_EQ(onBlock[1], 192);
    EXPECT_EQ(onBlock[2], 192);
    EXPECT_EQ(onBlock[3], 192);
    EXPECT_NEAR(onBlock[4], 176, 3);

    map.wallBlocks = {block(12, 5, 5), block(10, 3, 2)};  // both match rows 7 to 9: the first wins
    EXPECT_EQ(greys()[2], 224);

    place(map, Shape{1, 2, 0, 0, false}, 1, 1, 8);  // layer 1 holds a tile there: no search
    EXPECT_NEAR(greys()[2], 144, 3);
}

class BottomRow : public TileLayers {
  protected:
    BottomRow() : TileLayers(64, 240) {}
};

TEST_F(BottomRow, TheRowBelowTheLastWholeCellIsDrawn) {
    // 240 rows are 7.5 cells: seen from 24 pixels down, row 8 fills the screen's last 8 rows.
    Map& map = addWorldMap(2, 12);
    for (int y = 0; y < 12; ++y) place(map, Shape{1, 3, 0, 72, true}, 0, 0, y);
    cameraOn(0, 0, 24);
    drawTileLayers(frame, 0);
    const Image image = shot();
    EXPECT_EQ(image.at(8, 232), cellColour(0));
    EXPECT_EQ(image.at(8, 239), cellColour(0));
}

}  // namespace
}  // namespace yeb
