// The ground: tiles per slot with their animation and mirroring, corner light, and the animated edge pieces
// spilled over the neighbours of a tile with an edge sheet.
#include <gtest/gtest.h>

#include "frame_fixture.h"
#include "render/map/ground_layer.h"
#include "render/map/tile_masks.h"
#include "render/map/tile_pictures.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::cellColour;
using test::fillRect;

constexpr std::uint32_t Grass = 0xFF208020u, Water = 0xFF2020C0u;

TEST(TileAnimation, FramesFollowTheTickCountAndKeepTheMirrorBits) {
    Tileset set;
    set.flags = 1;
    set.animations.resize(3);
    set.animations[0] = TileAnimation{{10, 11, 12, 13, 14, 15, 16, 17}, 100};
    set.animations[1] = TileAnimation{{20, 21, 0x40 | 22, 23}, 100};
    set.animations[2] = TileAnimation{{30, 31}, 0};  // cannot run
    struct Case {
        std::uint8_t tile;
        std::int32_t tick;
        std::uint8_t drawn;
    };
    const Case cases[] = {
        {0, 12345, 13},            // (12345 mod 800) div 100 = 3
        {0x80, 12345, 0x80 | 13},  // the cell stays mirrored
        {1, 1000250, 22 | 0x40},   // 1,000,250 mod 400 = 250: a frame byte may mirror
        {1, static_cast<std::int32_t>(0x80000000u + 250), 22 | 0x40},  // the top bit is cleared first
        {2, 12345, 2},                                                 // frame time 0: drawn as stored
        {5, 12345, 5},                                                 // beyond the animations
    };
    for (const Case& c : cases) EXPECT_EQ(animatedTile(set, c.tile, c.tick), c.drawn) << "case " << (&c - cases);
    set.animations[2] = TileAnimation{std::vector<std::uint8_t>(3, 9), 0x40000000};  // a cycle past 32 bits
    EXPECT_EQ(animatedTile(set, 2, 12345), 2);
    set.animations[2] = TileAnimation{{}, 100};  // no frames
    EXPECT_EQ(animatedTile(set, 2, 12345), 2);
    set.flags = 0;
    EXPECT_EQ(animatedTile(set, 0, 12345), 0);
}

class Ground : public test::FrameFixture {
  protected:
    Ground() : FrameFixture(160, 160) {}
    // A 5 x 5 map of grass (slot 1) with water (slot 2) where the rows say 'w'.
    Map& pondMap(const std::vector<std::string>& rows) {
        Map& map = addWorldMap(5, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                map.layers[0].slotGrid.at(x, y) =
                    rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'w' ? 2 : 1;
        return map;
    }
};

TEST_F(Ground, WaterSpillsItsAnimatedEdgePiecesOverTheGrassAround) {
    data.tilesets[0][0].texture = texture(Image(256, 256, Grass));
    data.tilesets[0][1].texture = texture(Image(256, 256, Water));
    data.tilesets[0][1].tiles[0].sinkDivisor = 3.0f;
    data.tilesets[0][1].pictureFor(0).texture = texture(test::numberedCells(16, 16, 16));  // piece n in colour n
    pondMap({".....", ".....", "..w..", ".....", "....."});
    buildTileMasks(state.maps, 0, data.tilesets[0]);
    // The piece of the sheet each neighbour's corner takes in frame 0: (left, top, piece).
    struct Piece {
        int left, top, piece;
    };
    const Piece pieces[] = {{48, 64, 16}, {48, 80, 0},  {96, 64, 17},  {96, 80, 1},     // west and east: mask 1
                            {64, 48, 33}, {80, 48, 32}, {64, 96, 49},  {80, 96, 48},    // north and south: mask 2
                            {48, 48, 96}, {96, 48, 97}, {48, 96, 112}, {96, 96, 113}};  // diagonals: mask 4
    for (auto [tick, frameRows] : {std::pair{0, 0}, std::pair{850, 8}}) {
        state.lastTickCount = tick;
        cameraOn(0);
        drawGround(frame, 0);
        drawGroundEdges(frame, 0);
        EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
        Image expected(160, 160, Grass);
        fillRect(expected, 64, 64, 96, 96, Water);
        for (const Piece& p : pieces)
            fillRect(expected, p.left, p.top, p.left + 16, p.top + 16, cellColour(p.piece + 16 * frameRows));
        EXPECT_TRUE(test::imagesMatch(shot(), expected, 0, "ground-edges-" + std::to_string(tick)));
    }
}

TEST_F(Ground, MirrorBitsTurnTheTileAndAnimationsPlayOnTheTickCount) {
    // Tile n of the sheet: four 16-pixel quarters in the colours 16 (2 (n div 8)) + 2 (n mod 8) and on.
    data.tilesets[0][0].texture = texture(test::numberedCells(16, 16, 16));
    data.tilesets[0][0].flags = 1;
    data.tilesets[0][0].animations.resize(2);
    data.tilesets[0][0].animations[1] = TileAnimation{{0, 1, 2, 3, 4, 5, 6, 7}, 100};
    Map& map = addWorldMap(5, 5);
    const std::uint8_t bytes[] = {0, 0x40, 0x80, 0xC0, 1};
    for (int x = 0; x < 5; ++x) {
        map.layers[0].slotGrid.at(x, 0) = 1;
        map.layers[0].tileGrid.at(x, 0) = bytes[x];
    }
    state.lastTickCount = 12345;  // tile 1 shows frame 3: tile 3
    cameraOn(0);
    drawGround(frame, 0);
    Image expected(160, 160, Black);
    const auto quarters = [&](int left, int tile, bool flipX, bool flipY) {
        for (int q = 0; q < 4; ++q) {
            const int qx = q % 2, qy = q / 2;
            const int piece = 16 * (2 * (tile / 8) + qy) + 2 * (tile % 8) + qx;
            const int sx = left + 16 * (flipX ? 1 - qx : qx), sy = 16 * (flipY ? 1 - qy : qy);
            fillRect(expected, sx, sy, sx + 16, sy + 16, cellColour(piece));
        }
    };
    quarters(0, 0, false, false);
    quarters(32, 0, true, false);
    quarters(64, 0, false, true);
    quarters(96, 0, true, true);
    quarters(128, 3, false, false);
    EXPECT_TRUE(test::imagesMatch(shot(), expected, 0, "ground-mirror-animation"));
}

TEST_F(Ground, SlotsWithoutATileSetDrawNothing) {
    data.tilesets[0][0].texture = texture(Image(256, 256, Grass));
    Map& map = pondMap({"w....", ".....", ".....", ".....", "....."});
    map.layers[0].tilesetIndices = {0, -2, 2, 3};  // slot 2 unresolved
    map.layers[0].slotGrid.at(4, 4) = 0;
    map.layers[0].slotGrid.at(3, 4) = 9;  // beyond the slots
    cameraOn(0);
    drawGround(frame, 0);
    const Image image = shot();
    EXPECT_EQ(image.at(10, 10), Black);
    EXPECT_EQ(image.at(150, 150), Black);
    EXPECT_EQ(image.at(110, 150), Black);
    EXPECT_EQ(image.at(50, 10), Grass);
}

class GroundShading : public test::FrameFixture {
  protected:
    explicit GroundShading(bool smooth) : FrameFixture(64, 64, DetailSettings{smooth, true, true}) {}
    Image litCell() {
        data.tilesets[0][0].texture = texture(Image(256, 256, White));
        Map& map = addWorldMap(1, 1);
        map.layers[0].slotGrid.at(0, 0) = 1;
        map.lightGrid.at(0, 0) = map.lightGrid.at(0, 1) = static_cast<std::int32_t>(Black);  // dark west edge
        cameraOn(0);
        drawGround(frame, 0);
        return shot();
    }
};
struct SmoothShading : GroundShading {
    SmoothShading() : GroundShading(true) {}
};
struct FlatShading : GroundShading {
    FlatShading() : GroundShading(false) {}
};

TEST_F(SmoothShading, CornerLightBlendsAcrossTheCell) {
    const Image image = litCell();
    EXPECT_LT(image.at(1, 16) & 0xFF, 0x10u);
    EXPECT_NEAR(static_cast<int>(image.at(16, 16) & 0xFF), 128, 6);
    EXPECT_GT(image.at(30, 16) & 0xFF, 0xEEu);
}

TEST_F(FlatShading, EachTriangleTakesOneColour) {
    const Image image = litCell();
    EXPECT_EQ(image.at(2, 28), image.at(24, 28));  // both in the lower-left triangle
    EXPECT_EQ(image.at(28, 2), image.at(28, 20));  // both in the upper-right one
}

}  // namespace
}  // namespace yeb
