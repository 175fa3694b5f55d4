// Each quad primitive drawn headless and compared with the picture it must give.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "base/geometry.h"
#include "render/device/standing_states.h"
#include "render/device/texture_loading.h"
#include "render/primitives/quads.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

using test::fillRect;
using test::imagesMatch;
using namespace test::colours;

// Side in pixels of the square back buffer. Positions written as 32, 63 and 64 in the tests below,
// and the distance in topDownCamera, rest on this value.
constexpr int Size = 64;

// Gives each test a fresh black screen with the screen vertices and standing states set up. A draw
// leaves its four corners in graphics.screenVertices or graphics.worldVertices and its pixels in
// the back buffer, so a test can check the geometry, the picture or both. Another draw of the same
// kind overwrites the corners, so they must be read or copied before it.
class Quads : public ::testing::Test {
  protected:
    Quads() : screen(Size, Size) {
        graphics.device = screen.takeDevice();
        prepareScreenVertices(graphics);
        // The standing states of a game: colour-keyed texels fall to the alpha test.
        setStandingRenderStates(graphics, DetailSettings{});
        // Black must match blank(), from which the expected pictures are built; depth 1.0 is the
        // far end, so nothing drawn first is hidden.
        device().clear(ClearTarget | ClearZBuffer, Black, 1.0f, 0);
    }
    GraphicsDevice& device() { return *graphics.device; }
    Image blank() const { return Image(Size, Size, Black); }
    // Passes the image through the BMP loader with magenta as the colour key, so Magenta texels
    // come out keyed rather than visible.
    TextureRef texture(const Image& image) {
        return loadTextureFromBytes(device(), test::bmpBytes(image), 0, 0, ColourKeyMagenta, 0);
    }

    // Declared before graphics so that it is destroyed after it: graphics uses the device taken
    // from this screen.
    test::HeadlessScreen screen;
    Graphics graphics;
};

// Pixel centres lie at whole coordinates, so both primitives shift their edges by half a pixel.
// The span is 10.3 to 30.3: the sprite widens it to 10 and 31, giving 9.5 and 30.5, while the quad
// only shifts it to 9.8 and 29.8. That costs the quad column 30.
TEST_F(Quads, SpriteSnapsOutwardToWholePixelsAndQuadDoesNot) {
    drawSprite(graphics, nullptr, 10.3f, 5.0f, 20.0f, 4.0f, 0, 0, 1, 1, Red, 0);
    EXPECT_FLOAT_EQ(graphics.screenVertices[1].x, 9.5f);
    EXPECT_FLOAT_EQ(graphics.screenVertices[2].x, 30.5f);
    EXPECT_FLOAT_EQ(graphics.screenVertices[0].rhw, 1.0f);
    drawQuad(graphics, 10.3f, 20.0f, 20.0f, 4.0f, 0, 0, 1, 1, Green, 0);
    EXPECT_FLOAT_EQ(graphics.screenVertices[1].x, 9.8f);
    EXPECT_FLOAT_EQ(graphics.screenVertices[2].x, 29.8f);
    Image expected = blank();
    fillRect(expected, 10, 5, 31, 9, Red);      // columns 10 to 30
    fillRect(expected, 10, 20, 30, 24, Green);  // columns 10 to 29
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 0, "sprite-snapping"));
}

TEST_F(Quads, ColourKeyedSpritesShowOnlyTheirOpaqueTexels) {
    const TextureRef sprite = texture(test::magentaKeyedSprite(16, Green));
    // Untextured sprites are drawn in plain colour, so a failed load has to stop the test here
    // instead of showing up as a puzzling picture.
    ASSERT_NE(sprite, nullptr);
    drawSprite(graphics, sprite, 8, 8, 16, 16, 0, 0, 1, 1, White, 0);
    drawSprite(graphics, sprite, 12, 12, 16, 16, 0, 0, 1, 1, 0xFFFF8080u, 0);  // its keyed border hides nothing
    Image expected = blank();
    // The keyed border is 4 texels wide, so the sprite at 8 shows green from 12 to 20 and the one
    // at 12 from 16 to 24. The strip from 12 to 16 lies under the second sprite's border and must
    // stay pure green.
    fillRect(expected, 12, 12, 20, 20, Green);
    fillRect(expected, 16, 16, 24, 24, 0xFF008000u);  // green tinted by the diffuse colour
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 1, "colour-keyed-sprites"));
}

TEST_F(Quads, CurrentTexturePrimitivesReuseTheLastTexture) {
    const TextureRef cells = texture(test::numberedCells(2, 2, 8));
    drawSprite(graphics, cells, 0, 0, 16, 16, 0, 0, 1, 1, White, 0);
    // drawQuad takes no texture argument: it draws with whatever the sprite before it left set on
    // the device, so the order of these two calls matters.
    drawQuad(graphics, 32.0f, 0.0f, 16.0f, 16.0f, 0, 0, 1, 1, White, 0);
    EXPECT_EQ(device().texture(), cells);
    const Image shot = device().readBackBuffer();
    for (int cell = 0; cell < 4; ++cell) {
        // Samples the middle of each 8 pixel cell, away from its edges: cell 3 is read at (12,
        // 12), and at (44, 12) in the quad's copy.
        const int x = 4 + (cell % 2) * 8, y = 4 + (cell / 2) * 8;
        EXPECT_EQ(shot.at(x, y), test::cellColour(cell));
        EXPECT_EQ(shot.at(32 + x, y), test::cellColour(cell));
    }
}

TEST_F(Quads, GradientCornersTakeTheirOwnColours) {
    drawSprite(graphics, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);  // leaves no texture set
    drawQuadGradient(graphics, 0, 0, 64, 64, 0, 0, 1, 1, Red, Green, 0xFF0000FFu, White, 0);
    const Image shot = device().readBackBuffer();
    // Compares the three colour bytes and ignores alpha. A corner pixel's centre is not exactly on
    // the corner, so a little of the other colours blends in; one pixel of 64 is about 4 levels of
    // 255 along each axis, hence the margin of 8.
    auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
        return true;
    };
    EXPECT_TRUE(near(shot.at(0, 0), Red)) << std::hex << shot.at(0, 0);
    EXPECT_TRUE(near(shot.at(63, 0), Green)) << std::hex << shot.at(63, 0);
    EXPECT_TRUE(near(shot.at(0, 63), 0xFF0000FFu)) << std::hex << shot.at(0, 63);
    EXPECT_TRUE(near(shot.at(63, 63), White)) << std::hex << shot.at(63, 63);
}

// Width and height swap, and each output pixel looks up its source. In a 16 x 16 image the
// source's (0, 0) lands at (15, 0): top left becomes top right.
Image turnedClockwise(const Image& image) {
    Image out(image.height, image.width);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.at(x, y) = image.at(y, image.height - 1 - x);
    return out;
}

TEST_F(Quads, TurnedSpritesTurnClockwiseOnTheScreen) {
    const Image cells = test::numberedCells(2, 2, 8);
    const TextureRef texture = this->texture(cells);
    drawSpriteRotated(graphics, texture, 20, 20, 16, 16, 0, 0, 1, 1, White, 0, QuarterTurn);
    Image expected = blank();
    const Image turned = turnedClockwise(cells);
    // The sprite turns about its own centre, so a square one still fills the same 16 x 16 pixels
    // from (20, 20).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) expected.at(20 + x, 20 + y) = turned.at(x, y);
    const Image rotated = device().readBackBuffer();
    EXPECT_TRUE(imagesMatch(rotated, expected, 0, "sprite-rotated"));

    // The same turn given as a quaternion about the screen's z axis.
    device().clear(ClearTarget, Black, 1.0f, 0);
    // A quaternion holds the sine and cosine of half the angle it turns by; passing the whole
    // angle would give a half turn.
    const float half = QuarterTurn / 2.0f;
    drawSpriteOriented(graphics, texture, 20, 20, 16, 16, 0, 0, 1, 1, White, 0,
                       Quaternion{0, 0, std::sin(half), std::cos(half)});
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 0, "sprite-oriented"));
}

TEST_F(Quads, AnOddWidthTurnsAsTheEvenWidthBelowIt) {
    // w = 5: half sizes -2 and 2, a quad four pixels wide centred at x + 2.
    drawSpriteRotated(graphics, nullptr, 10, 10, 5, 5, 0, 0, 1, 1, Red, 0, 0.0f);
    // The centre is 10 + 2 = 12; two either side, less the half pixel shift, gives 9.5 and 13.5,
    // which covers columns 10 to 13.
    EXPECT_FLOAT_EQ(graphics.screenVertices[1].x, 9.5f);
    EXPECT_FLOAT_EQ(graphics.screenVertices[3].x, 13.5f);
    Image expected = blank();
    fillRect(expected, 10, 10, 14, 14, Red);
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 0, "odd-width"));
}

TEST_F(Quads, IdentityOrientationEqualsNoTurn) {
    drawSpriteRotated(graphics, nullptr, 3.5f, 7.25f, 11, 6, 0.1f, 0.2f, 0.3f, 0.4f, Red, 5, 0.0f);
    // A copy, because the oriented draw that follows writes its corners into the same array.
    const ScreenVertices rotated = graphics.screenVertices;
    drawSpriteOriented(graphics, nullptr, 3.5f, 7.25f, 11, 6, 0.1f, 0.2f, 0.3f, 0.4f, Red, 5, identityQuaternion());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(graphics.screenVertices[i].x, rotated[i].x) << i;
        EXPECT_FLOAT_EQ(graphics.screenVertices[i].y, rotated[i].y) << i;
        EXPECT_EQ(graphics.screenVertices[i].tu, rotated[i].tu) << i;
        EXPECT_EQ(graphics.screenVertices[i].tv, rotated[i].tv) << i;
    }

    device().setVertexShader(WorldVertexFormat);
    drawSprite3DOriented(graphics, nullptr, 10, 20, 7, 8, 4, 0, 0, 1, 1, Red, 0, identityQuaternion());
    // With no turn the quad lies flat: x runs from 10 to 18, y from 20 to 24, and all four corners
    // keep z = 7.
    const float expected[4][3] = {{10, 24, 7}, {10, 20, 7}, {18, 24, 7}, {18, 20, 7}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(graphics.worldVertices[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(graphics.worldVertices[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(graphics.worldVertices[i].z, expected[i][2]) << i;
    }
}

// Corners as the vertex array holds them after a world primitive: bottom-left, top-left, bottom-right, top-right.
void expectCorners(const WorldVertices& v, const float (&expected)[4][3], const char* what) {
    for (size_t i = 0; i < 4; ++i) {
        // Compared within a margin because the sine and cosine of a quarter turn are not exact in
        // floats.
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-4) << what << " corner " << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-4) << what << " corner " << i;
        EXPECT_NEAR(v[i].z, expected[i][2], 1e-4) << what << " corner " << i;
    }
}

TEST_F(Quads, WorldQuadsStandLieAndTurnWhereTheyShould) {
    device().setVertexShader(WorldVertexFormat);
    // The three sizes are along x, y and z. A y size of 0 makes the quad stand, using the z size
    // as its height: 100 rises to 140 here, whereas the turned variant below goes down from 100 to
    // 60.
    drawSprite3D(graphics, nullptr, 10, 20, 100, 30, 0, 40, 0, 0, 1, 1, Red, 0);
    expectCorners(graphics.worldVertices, {{10, 20, 100}, {10, 20, 140}, {40, 20, 100}, {40, 20, 140}},
                  "standing sprite rises from z");
    drawSprite3DRotated(graphics, nullptr, 10, 20, 100, 30, 0, 40, 0, 0, 1, 1, Red, 0, 0.0f);
    expectCorners(graphics.worldVertices, {{10, 20, 60}, {10, 20, 100}, {40, 20, 60}, {40, 20, 100}},
                  "standing turned sprite hangs below z");
    // A y size other than 0 makes the quad lie flat, and the z size of 99 has no effect. The
    // centre (25, 25) stays put while the 30 x 10 shape becomes 10 x 30; the first top-left corner
    // (10, 20) moves to (30, 10).
    drawSprite3DRotated(graphics, nullptr, 10, 20, 5, 30, 10, 99, 0, 0, 1, 1, Red, 0, QuarterTurn);
    expectCorners(graphics.worldVertices, {{20, 10, 5}, {30, 10, 5}, {20, 40, 5}, {30, 40, 5}}, "flat turned sprite");
    drawSprite3DGradient(graphics, nullptr, 10, 20, 5, 0, 30, 40, 0, 0, 1, 1, Red, Red, Red, Red, 0);
    expectCorners(graphics.worldVertices, {{10, 20, 5}, {10, 20, 45}, {10, 50, 5}, {10, 50, 45}}, "face along y");
    drawQuadGradient3D(graphics, 10, 20, 5, 30, 10, 0, 0, 0, 1, 1, Red, Green, Black, White, 0);
    expectCorners(graphics.worldVertices, {{10, 30, 5}, {10, 20, 5}, {40, 30, 5}, {40, 20, 5}}, "flat gradient");
    // Colours are passed as top left, top right, bottom left, bottom right, but the vertices are
    // stored bottom left first, so the indices run 1, 3, 0, 2.
    EXPECT_EQ(graphics.worldVertices[1].diffuse, Red);
    EXPECT_EQ(graphics.worldVertices[3].diffuse, Green);
    EXPECT_EQ(graphics.worldVertices[0].diffuse, Black);
    EXPECT_EQ(graphics.worldVertices[2].diffuse, White);
}

TEST_F(Quads, TopsTurnWithTheirBaseAboutThePivot) {
    device().setVertexShader(WorldVertexFormat);
    const TextureRef base = texture(Image(4, 4, Red));
    // Flat base 40 x 20 at the origin, pivot (30, 10) from its corner: the 10 x 10 top is centred there.
    drawSprite3DWithTop(graphics, base, 0, 0, 0, 40, 20, 0, nullptr, 30, 10, 5, 10, 10, 0, 0, 0, 1, 1, White, 0, 0.0f,
                        0.0f);
    expectCorners(graphics.worldVertices, {{25, 15, 5}, {25, 5, 5}, {35, 15, 5}, {35, 5, 5}}, "top");
    EXPECT_EQ(device().texture(), nullptr);  // no top texture: drawn untextured

    // Turned a quarter: the pivot, 10 right of the centre (20, 10), now lies 10 below it.
    drawSprite3DWithTop(graphics, nullptr, 0, 0, 0, 40, 20, 0, base, 30, 10, 5, 10, 10, 0, 0, 0, 1, 1, White, 0,
                        QuarterTurn, 0.0f);
    // The pivot ends at (20, 20), so the top spans 15 to 25 both ways. Its own angle is 0, yet its
    // corners have moved round one place: it takes on the base's turn.
    expectCorners(graphics.worldVertices, {{15, 15, 5}, {25, 15, 5}, {15, 25, 5}, {25, 25, 5}}, "turned top");
    EXPECT_EQ(device().texture(), base);
}

// A camera looking straight down from the distance at which the ground maps one map pixel to one screen pixel.
void topDownCamera(GraphicsDevice& device) {
    const float fov = 0.7853982f;
    // Half the screen, 32 pixels, must fill half the field of view at ground level: 32 / tan(pi/8)
    // is about 77.25 units up.
    const float distance = Size / 2.0f / std::tan(fov / 2.0f);
    device.setTransform(TransformState::Projection,
                        glm::perspectiveFovLH_ZO(fov, float(Size), float(Size), 1.0f, 1000.0f));
    // The up vector points to negative y, so that map y grows down the screen as rows do, with x
    // still growing to the right.
    device.setTransform(TransformState::View,
                        glm::lookAtLH(glm::vec3(32, 32, distance), glm::vec3(32, 32, 0), glm::vec3(0, -1, 0)));
}

TEST_F(Quads, PerspectiveCameraMapsTheGroundPixelForPixel) {
    device().setVertexShader(WorldVertexFormat);
    topDownCamera(device());
    const Image cells = test::numberedCells(2, 2, 16);
    drawSprite3D(graphics, texture(cells), 10.25f, 10.25f, 0, 32, 32, 0, 0, 0, 1, 1, White, 0);
    Image expected = blank();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) expected.at(11 + x, 11 + y) = cells.at(x, y);
    EXPECT_TRUE(imagesMatch(device().readBackBuffer(), expected, 0, "perspective-ground"));
}

TEST_F(Quads, StandingQuadsRiseTowardTheTopOfATiltedView) {
    device().setVertexShader(WorldVertexFormat);
    // With culling off, the quad shows whichever way its corners wind in this view.
    device().setRenderState(RenderState::CullMode, rs::CullNone);
    const Matrix projection = glm::perspectiveFovLH_ZO(0.7853982f, float(Size), float(Size), 1.0f, 1000.0f);
    // The camera looks down at 45 degrees from the south, with z as up, and its target (32, 32, 0)
    // is the middle of the quad's bottom edge.
    const Matrix view = glm::lookAtLH(glm::vec3(32, 132, 100), glm::vec3(32, 32, 0), glm::vec3(0, 0, 1));
    device().setTransform(TransformState::Projection, projection);
    device().setTransform(TransformState::View, view);
    drawSprite3D(graphics, nullptr, 22, 32, 0, 20, 0, 20, 0, 0, 1, 1, Red, 0);
    // Projects a point on the quad's middle line by hand: divide by w, then flip, since clip y
    // grows upward and rows grow downward. Height 0 gives row 32 and height 20 about row 23.4.
    auto screenY = [&](float z) {
        const glm::vec4 clip = projection * view * glm::vec4(32, 32, z, 1);
        return (1.0f - clip.y / clip.w) / 2.0f * Size;
    };
    const float bottom = screenY(0), top = screenY(20);
    // Checks that the quad rises up the screen, and by enough rows that the sample in the middle
    // is clear of both edges.
    ASSERT_LT(top + 4, bottom);
    const Image shot = device().readBackBuffer();
    EXPECT_EQ(shot.at(32, static_cast<int>(std::lrint((top + bottom) / 2))), Red);
    EXPECT_EQ(shot.at(32, static_cast<int>(std::lrint(top)) - 2), Black);
    EXPECT_EQ(shot.at(32, static_cast<int>(std::lrint(bottom)) + 2), Black);
}

TEST(QuadRecords, Builders) {
    EXPECT_EQ(makeRect(1, 2, 3, 4), (Rect{1, 2, 3, 4}));
    // A negative height is added as it is, 20 - 3 = 17, so the bottom ends up above the top; the
    // corners are not swapped.
    EXPECT_EQ(makeRectWH(10, 20, 5, -3), (Rect{10, 20, 15, 17}));
    EXPECT_EQ(makeColorValue(0.1f, 0.2f, 0.3f, 0.4f), (ColorValue{0.1f, 0.2f, 0.3f, 0.4f}));
}

}  // namespace
}  // namespace yeb
