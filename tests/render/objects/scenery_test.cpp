// Sceneries and wall blocks: at the default tilt a scenery covers its own footprint and a wall block its cell
// raised by its height; the faces of the blocks are counted by what the device is asked to draw.
#include <gtest/gtest.h>

#include <cmath>

#include "object_shots.h"
#include "render/frame_fixture.h"
#include "render/objects/scenery.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::cellColour;
using test::fillRect;

constexpr std::uint32_t Ambient = 0xFF808080u;

std::uint32_t dimmed(std::uint32_t colour) {
    std::uint32_t out = 0xFF000000u;
    for (int shift : {0, 8, 16}) {
        const auto c = static_cast<float>((colour >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(std::nearbyint(c * 128.0f / 255.0f)) << shift;
    }
    return out;
}

class SceneryAndWalls : public test::FrameFixture {
  protected:
    SceneryAndWalls() : FrameFixture(128, 128) {
        Map& map = addWorldMap(4, 4);
        map.ambientColour = static_cast<std::int32_t>(Ambient);
        // A 48 x 40 picture in the top-left of a 64 x 64 image: red over blue.
        Image picture(64, 64, Magenta);
        fillRect(picture, 0, 0, 48, 20, Red);
        fillRect(picture, 0, 20, 48, 40, Blue);
        SceneryType& type = data.sceneryTypes.emplace_back();
        type.texture = texture(picture);
        type.width = 48;
        type.height = 40;
        type.textureU = 0.75f;
        type.textureV = 0.625f;
        data.textures.wallTextures = {texture(test::numberedCells(8, 8, 32))};
    }
    Map& map() { return state.maps[0]; }
    static WallBlock block(std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t drawnHeight) {
        WallBlock b;
        b.x = x;
        b.y = y;
        b.height = height;
        b.drawnHeight = drawnHeight;
        b.topColumn = 1;
        b.sideColumn = 2;
        b.sideRow = 3;
        return b;
    }
    std::uint64_t drawsOf() {
        cameraOn(0);
        const std::uint64_t before = device().primitiveCalls();
        drawSceneryAndWallBlocks(frame, 0);
        return device().primitiveCalls() - before;
    }
};

TEST_F(SceneryAndWalls, AtTheDefaultTiltEachCoversItsFootprintRaisedByItsHeight) {
    map().sceneries.push_back({16, 24, 0, {}, {}});
    // Height 2, its south face on the top storey only: the top on rows 0 to 32, that storey's face on rows
    // 32 to 64, nothing below; the side faces are edge-on.
    map().wallBlocks = {block(64, 64, 2, 1)};
    cameraOn(0);
    drawSceneryAndWallBlocks(frame, 0);
    Image expected(128, 128, Black);
    fillRect(expected, 16, 24, 64, 44, dimmed(Red));
    fillRect(expected, 16, 44, 64, 64, dimmed(Blue));
    fillRect(expected, 64, 0, 96, 32, dimmed(cellColour(1)));  // the top in the ambient light alone
    fillRect(expected, 64, 32, 96, 64, cellColour(26));        // the grid corners are white
    const Image image = shot();
    test::keepShot(image, "scenery-and-wall");
    EXPECT_TRUE(test::imagesMatch(image, expected, 1, "scenery-and-wall"));
}

TEST_F(SceneryAndWalls, ABlockDrawsItsTopTwoSideFacesPerStoreyAndItsDrawnSouthFaces) {
    struct Case {
        std::int32_t height, drawnHeight;
        bool wallTexture;
        std::uint64_t draws;
    };
    const Case cases[] = {
        {0, 0, true, 1},
        {0, 3, true, 1},
        {3, 1, true, 8},
        {3, 0, true, 7},
        {3, 5, true, 10},
        {3, 1, false, 0},
        {2147483647, 2147483647, true, 1 + 3 * 1024},
    };
    const TextureRef wall = data.textures.wallTextures[0];
    for (const Case& c : cases) {
        map().wallBlocks = {block(64, 64, c.height, c.drawnHeight)};
        data.textures.wallTextures = c.wallTexture ? std::vector<TextureRef>{wall} : std::vector<TextureRef>{};
        EXPECT_EQ(drawsOf(), c.draws) << "case " << &c - cases;
    }
}

TEST_F(SceneryAndWalls, ASceneryStaysWhileAnyOfItsPictureIsOnScreen) {
    SceneryType large = data.sceneryTypes[0];
    large.width = 200;
    large.height = 160;
    data.sceneryTypes.push_back(large);
    struct Case {
        std::int32_t x, y, type;
        std::uint64_t draws;
    };
    const Case cases[] = {
        {0, 0, 0, 1},    {-128, 0, 0, 0}, {-127, 0, 0, 1}, {0, -128, 0, 0}, {127, 0, 0, 1}, {128, 0, 0, 0},
        {-199, 0, 1, 1}, {-200, 0, 1, 0}, {0, -159, 1, 1}, {0, -160, 1, 0}, {0, 0, -1, 0},  {0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        map().sceneries = {{c.x, c.y, c.type, {}, {}}};
        EXPECT_EQ(drawsOf(), c.draws) << "case " << &c - cases;
    }
}

TEST_F(SceneryAndWalls, UnderTheFreeCameraTheFacesTowardTheEyeShow) {
    // Two blocks of height 3 left and right of the view's middle, lit darker toward the east: seen from the
    // south, the left one shows its east face and the right one its west face; no north face shows.
    for (std::int32_t j = 0; j < map().lightGrid.rows; ++j)
        for (std::int32_t i = 0; i < map().lightGrid.columns; ++i)
            map().lightGrid.at(i, j) =
                static_cast<std::int32_t>(0xFF000000u | 0x010101u * static_cast<std::uint32_t>(255 - 50 * i));
    map().wallBlocks = {block(0, 64, 3, 1), block(96, 64, 3, 1)};
    state.freeCamera = 1;
    state.cameraDistance = 200.0f;
    cameraOn(0);
    drawSceneryAndWallBlocks(frame, 0);
    const Image image = shot();
    test::keepShot(image, "wall-blocks-free-camera");
    int lit = 0;
    for (std::uint32_t p : image.pixels) lit += p != Black ? 1 : 0;
    EXPECT_GT(lit, 1000);
}

}  // namespace
}  // namespace yeb
