// The state mappings of the device, each shown on a small headless scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/graphics_device.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

using test::fillRect;
using test::imagesMatch;
using namespace test::colours;

// Width and height of the back buffer in pixels. Several tests write 32, or 16 for its half, as
// plain numbers, so they have to change along with it.
constexpr int Size = 32;

// Gives each test a new 32 by 32 headless device, unlit, set to pre-transformed vertices and
// cleared to black, depth 1 and stencil 0. A test draws on it, reads the back buffer and usually
// compares it with an image painted by fillRect. As the test library builds a new fixture for each
// test, states set in one do not reach the next.
class DeviceStates : public ::testing::Test {
  protected:
    DeviceStates() : screen(Size, Size), device(screen.device()) {
        device.setVertexShader(ScreenVertexFormat);
        device.setRenderState(RenderState::Lighting, 0);
        device.clear(ClearTarget | ClearZBuffer | ClearStencil, Black, 1.0f, 0);
    }

    // A pre-transformed rectangle whose corners sit at the given screen coordinates.
    void rect(float x0, float y0, float x1, float y1, std::uint32_t colour, float z = 0.0f,
              std::uint32_t specular = 0) {
        // The corners run bottom left, top left, bottom right, top right, which makes the first
        // triangle clockwise on the screen, so the default culling keeps it. Texture coordinates
        // go from 0 to 1 across the rectangle, whatever its size.
        const ScreenVertex v[4] = {{x0, y1, z, 1, colour, specular, 0, 1},
                                   {x0, y0, z, 1, colour, specular, 0, 0},
                                   {x1, y1, z, 1, colour, specular, 1, 1},
                                   {x1, y0, z, 1, colour, specular, 1, 0}};
        device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v);
    }
    // A rectangle covering the pixels x0 <= x < x1, y0 <= y < y1.
    void pixels(int x0, int y0, int x1, int y1, std::uint32_t colour, float z = 0.0f, std::uint32_t specular = 0) {
        // Pixel centres lie on whole coordinates, so the edges are moved half a pixel off them: 0
        // to 10 becomes -0.5 to 9.5, which holds the centres 0 to 9. The result therefore does not
        // depend on how an edge that runs through a centre is treated.
        rect(static_cast<float>(x0) - 0.5f, static_cast<float>(y0) - 0.5f, static_cast<float>(x1) - 0.5f,
             static_cast<float>(y1) - 0.5f, colour, z, specular);
    }
    Image blank() const { return Image(Size, Size, Black); }

    // Declared before the device reference, which the constructor takes from it; members are
    // initialised in the order of declaration.
    test::HeadlessScreen screen;
    GraphicsDevice& device;
};

TEST_F(DeviceStates, ClearFillsTheWholeBackBufferWithTheExactColour) {
    // The three colour channels differ from one another, so a swap of channels would show.
    device.clear(ClearTarget, 0xFF123456u, 1.0f, 0);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), Image(Size, Size, 0xFF123456u), 0, "clear"));
}

TEST_F(DeviceStates, PixelCentresLieOnWholeScreenCoordinates) {
    // The device covers the pixels whose centres (whole coordinates) lie inside: 10.25 .. 20.25 gives 11 .. 20.
    rect(10.25f, 4.25f, 20.25f, 8.25f, Red);
    // Edges through pixel centres: the top and left rows are filled, the bottom and right ones not.
    rect(10.0f, 20.0f, 20.0f, 24.0f, Green);
    Image expected = blank();
    // The right and bottom bounds are exclusive: 11 to 21 stands for the columns 11 to 20, and 5
    // to 9 for the rows 5 to 8.
    fillRect(expected, 11, 5, 21, 9, Red);
    fillRect(expected, 10, 20, 20, 24, Green);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "pixel-centres-screen"));
}

TEST_F(DeviceStates, WorldProjectionKeepsTheSamePixelCentres) {
    device.setVertexShader(WorldVertexFormat);
    // One unit is one pixel, and passing the height as the bottom and 0 as the top makes y run
    // down. The corners of the screen test's first rectangle must then cover the very same pixels.
    device.setTransform(TransformState::Projection, glm::orthoLH_ZO(0.0f, float(Size), float(Size), 0.0f, 0.0f, 1.0f));
    const WorldVertex v[4] = {{10.25f, 8.25f, 0.5f, Red, 0, 0, 0},
                              {10.25f, 4.25f, 0.5f, Red, 0, 0, 0},
                              {20.25f, 8.25f, 0.5f, Red, 0, 0, 0},
                              {20.25f, 4.25f, 0.5f, Red, 0, 0, 0}};
    device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v);
    Image expected = blank();
    fillRect(expected, 11, 5, 21, 9, Red);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "pixel-centres-world"));
}

TEST_F(DeviceStates, AlphaTestAtReference32DropsAlpha31AndKeeps32) {
    Image texels(2, 1);
    texels.at(0, 0) = 0x1F00FF00u;  // alpha 31
    texels.at(1, 0) = 0x2000FF00u;  // alpha 32
    // Two texels stretched over 32 pixels give alpha 31 to the left half and alpha 32 to the right
    // half.
    device.setTexture(0, device.createTexture(texels));
    device.setRenderState(RenderState::AlphaTestEnable, 1);
    device.setRenderState(RenderState::AlphaRef, 32);
    device.setRenderState(RenderState::AlphaFunc, rs::CmpGreaterEqual);
    // The texture's alpha is multiplied by the vertex alpha, which is full, so 31 and 32 reach the
    // alpha test unchanged.
    device.setTextureStageState(0, TextureStageState::AlphaOp, tss::OpModulate);
    device.setTextureStageState(0, TextureStageState::AlphaArg2, tss::ArgDiffuse);
    pixels(0, 0, Size, Size, 0xFFFFFFFFu);
    Image expected = blank();
    fillRect(expected, Size / 2, 0, Size, Size, Green);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "alpha-test"));
}

TEST_F(DeviceStates, DepthTestPassesEqualDepthAndStopsFartherOnes) {
    pixels(0, 0, 10, 10, Red, 0.5f);
    pixels(0, 0, 10, 10, Green, 0.5f);  // equal depth passes LESSEQUAL
    pixels(0, 0, 10, 10, Blue, 0.6f);   // farther: hidden
    Image expected = blank();
    fillRect(expected, 0, 0, 10, 10, Green);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "depth-lessequal"));
}

TEST_F(DeviceStates, DepthBiasPullsTowardTheViewer) {
    // With a strict comparison a draw at equal depth is hidden, so one that shows over an equal
    // depth owes it to the bias alone.
    device.setRenderState(RenderState::ZFunc, rs::CmpLess);
    pixels(0, 0, 10, 10, Red, 0.5f);
    pixels(0, 0, 10, 10, Green, 0.5f);  // not nearer: stays red
    device.setRenderState(RenderState::ZBias, 1);
    // A biased draw over the cleared depth lands on its usual pixels; it joins the first rectangle
    // to make the red area from 0 to 20.
    pixels(10, 0, 20, 10, Red, 0.5f);
    device.setRenderState(RenderState::ZBias, 0);
    pixels(20, 0, 30, 10, Red, 0.5f);
    device.setRenderState(RenderState::ZBias, 2);
    pixels(20, 0, 30, 10, Blue, 0.5f);  // biased over the unbiased red
    Image expected = blank();
    fillRect(expected, 0, 0, 20, 10, Red);
    fillRect(expected, 20, 0, 30, 10, Blue);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "depth-bias"));
}

TEST_F(DeviceStates, NoDepthBufferMeansNoDepthTest) {
    // The third argument of 0 asks for a screen without a depth buffer. The clear below still
    // names depth, which must do no harm.
    test::HeadlessScreen plain(Size, Size, 0);
    GraphicsDevice& d = plain.device();
    d.setVertexShader(ScreenVertexFormat);
    d.clear(ClearTarget | ClearZBuffer, Black, 1.0f, 0);
    const ScreenVertex near[3] = {
        {0, 0, 0.1f, 1, Red, 0, 0, 0}, {40, 0, 0.1f, 1, Red, 0, 0, 0}, {0, 40, 0.1f, 1, Red, 0, 0, 0}};
    const ScreenVertex far[3] = {
        {0, 0, 0.9f, 1, Green, 0, 0, 0}, {40, 0, 0.9f, 1, Green, 0, 0, 0}, {0, 40, 0.9f, 1, Green, 0, 0, 0}};
    d.drawPrimitiveUP(PrimitiveType::TriangleList, 1, near);
    // Drawn second at depth 0.9 behind 0.1, it would stay hidden under a depth test; here the
    // later draw wins.
    d.drawPrimitiveUP(PrimitiveType::TriangleList, 1, far);
    EXPECT_EQ(d.readBackBuffer().at(2, 2), Green);
}

TEST_F(DeviceStates, CullingFollowsTheWindingOnTheScreen) {
    // Screen y runs down: (0,0) (20,0) (0,20) turns clockwise on the screen, (0,0) (0,20) (20,0) counter-clockwise.
    const ScreenVertex clockwise[3] = {
        {0, 0, 0, 1, Red, 0, 0, 0}, {20, 0, 0, 1, Red, 0, 0, 0}, {0, 20, 0, 1, Red, 0, 0, 0}};
    const ScreenVertex counter[3] = {
        {0, 0, 0, 1, Red, 0, 0, 0}, {0, 20, 0, 1, Red, 0, 0, 0}, {20, 0, 0, 1, Red, 0, 0, 0}};
    struct Case {
        std::uint32_t cull;
        bool clockwiseShown, counterShown;
    };
    // Pixel (3, 3) lies inside both triangles, as 3 + 3 is less than 20. Clearing before each draw
    // keeps a triangle shown earlier from passing for the one under test.
    for (const Case c :
         {Case{rs::CullCcw, true, false}, Case{rs::CullCw, false, true}, Case{rs::CullNone, true, true}}) {
        device.setRenderState(RenderState::CullMode, c.cull);
        device.clear(ClearTarget, Black, 1.0f, 0);
        device.drawPrimitiveUP(PrimitiveType::TriangleList, 1, clockwise);
        EXPECT_EQ(device.readBackBuffer().at(3, 3) == Red, c.clockwiseShown) << "cull " << c.cull;
        device.clear(ClearTarget, Black, 1.0f, 0);
        device.drawPrimitiveUP(PrimitiveType::TriangleList, 1, counter);
        EXPECT_EQ(device.readBackBuffer().at(3, 3) == Red, c.counterShown) << "cull " << c.cull;
    }
}

TEST_F(DeviceStates, StencilNotEqualAfterReplaceMasksTheMarkedPixels) {
    device.setRenderState(RenderState::StencilEnable, 1);
    device.setRenderState(RenderState::StencilFunc, rs::CmpAlways);
    device.setRenderState(RenderState::StencilPass, rs::StencilReplace);
    device.setRenderState(RenderState::StencilRef, 1);
    // Marks the left 16 columns with the reference 1 while painting them; the rest keeps the 0
    // from the clear in the constructor.
    pixels(0, 0, 16, Size, Red);
    // The reference is still 1, so the draw passes only where the stencil holds something else,
    // which is the right half. Keep leaves the marks as they are.
    device.setRenderState(RenderState::StencilFunc, rs::CmpNotEqual);
    device.setRenderState(RenderState::StencilPass, rs::StencilKeep);
    pixels(0, 0, Size, Size, Green);
    Image expected = blank();
    fillRect(expected, 0, 0, 16, Size, Red);
    fillRect(expected, 16, 0, Size, Size, Green);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "stencil"));
}

TEST_F(DeviceStates, LinearVertexFogBlendsTowardTheFogColourWithEyeDistance) {
    device.setVertexShader(WorldVertexFormat);
    // The depth range reaches to 200, so the quad at 75 is not clipped, and its distance is
    // measured in the same units as the fog's start and end.
    device.setTransform(TransformState::Projection,
                        glm::orthoLH_ZO(0.0f, float(Size), float(Size), 0.0f, 0.0f, 200.0f));
    device.setRenderState(RenderState::FogEnable, 1);
    device.setRenderState(RenderState::FogVertexMode, rs::FogLinear);
    device.setRenderState(RenderState::FogColor, 0xFF0000FFu);
    // Render states are 32-bit integers, so the two distances are passed as the bit patterns of
    // their floats.
    device.setRenderState(RenderState::FogStart, floatBits(0.0f));
    device.setRenderState(RenderState::FogEnd, floatBits(100.0f));
    const float z = 75.0f;  // three quarters of the way to the fog's end
    const WorldVertex v[4] = {
        {0, 32, z, Red, 0, 0, 0}, {0, 0, z, Red, 0, 0, 0}, {32, 32, z, Red, 0, 0, 0}, {32, 0, z, Red, 0, 0, 0}};
    device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v);
    // A quarter of the red is left, 255 * 0.25 = 64 or hex 40, and three quarters of the blue are
    // added, 191 or hex BF. The tolerance of 1 allows for rounding.
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), Image(Size, Size, 0xFF4000BFu), 1, "fog"));
}

TEST_F(DeviceStates, SpecularIsAddedOnlyWhenEnabled) {
    pixels(0, 0, 16, Size, 0xFF402010u, 0.0f, 0xFF101010u);
    // Switched on between two draws that both carry a specular colour: the first must come out
    // plain even if it is still waiting when the state changes. In the second each channel gains
    // hex 10, so 402010 becomes 503020.
    device.setRenderState(RenderState::SpecularEnable, 1);
    pixels(16, 0, Size, Size, 0xFF402010u, 0.0f, 0xFF101010u);
    Image expected = blank();
    fillRect(expected, 0, 0, 16, Size, 0xFF402010u);
    fillRect(expected, 16, 0, Size, Size, 0xFF503020u);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "specular"));
}

// Each colour operation of the texture stage on the texture as its first argument and the texture factor as its
// second; the operations that read neither show the diffuse colour.
TEST_F(DeviceStates, EachTextureStageOperationCombinesItsArguments) {
    // The values drive some operations past their limits: in green, hex 20 + FF goes beyond full
    // and hex 20 - FF below zero, so the clamping is tested too.
    constexpr std::uint32_t Diffuse = 0xFF804020u, Texel = 0xFF402080u, Factor = 0xFF10FF40u;
    struct Case {
        std::uint32_t op;
        // Works on one channel at a time, with values from 0 to 1.
        double (*combine)(double texel, double factor, double diffuse);
    };
    const Case cases[] = {
        {tss::OpDisable, [](double, double, double d) { return d; }},
        {tss::OpSelectArg1, [](double t, double, double) { return t; }},
        {tss::OpSelectArg2, [](double, double f, double) { return f; }},
        {tss::OpModulate, [](double t, double f, double) { return t * f; }},
        {tss::OpModulate2x, [](double t, double f, double) { return std::min(t * f * 2, 1.0); }},
        {tss::OpModulate4x, [](double t, double f, double) { return std::min(t * f * 4, 1.0); }},
        {tss::OpAdd, [](double t, double f, double) { return std::min(t + f, 1.0); }},
        {tss::OpAddSigned, [](double t, double f, double) { return std::clamp(t + f - 0.5, 0.0, 1.0); }},
        {tss::OpSubtract, [](double t, double f, double) { return std::max(t - f, 0.0); }},
    };
    Image texels(1, 1);
    texels.at(0, 0) = Texel;
    device.setTexture(0, device.createTexture(texels));
    device.setRenderState(RenderState::TextureFactor, Factor);
    device.setTextureStageState(0, TextureStageState::ColorArg1, tss::ArgTexture);
    device.setTextureStageState(0, TextureStageState::ColorArg2, tss::ArgTFactor);
    for (const Case& c : cases) {
        SCOPED_TRACE("operation " + std::to_string(c.op));
        device.setTextureStageState(0, TextureStageState::ColorOp, c.op);
        // No clear is needed between operations: the quad covers the whole screen at the same
        // depth, and equal depth passes.
        pixels(0, 0, Size, Size, Diffuse);
        const std::uint32_t shown = device.readBackBuffer().at(8, 8);
        for (const int shift : {16, 8, 0}) {
            const auto channel = [shift](std::uint32_t argb) { return ((argb >> shift) & 0xFF) / 255.0; };
            // For modulate in blue, hex 80 and 40 give 128 * 64 / 255, about 32. The comparison
            // below allows a difference of 1 for rounding.
            const double expected = c.combine(channel(Texel), channel(Factor), channel(Diffuse)) * 255.0;
            EXPECT_NEAR(static_cast<double>((shown >> shift) & 0xFF), expected, 1.0) << "channel at bit " << shift;
        }
    }
}

TEST_F(DeviceStates, FlatShadingTakesEachTrianglesFirstVertex) {
    // A strip of two triangles (0,1,2) and (1,2,3) and a fan of two (0,1,2) and (0,2,3): flat shading colours
    // them by vertices 0 and 1 of the strip and 1 and 2 of the fan.
    device.setRenderState(RenderState::ShadeMode, rs::ShadeFlat);
    // The fan's triangles turn counter-clockwise on the screen and would be dropped by the default
    // culling.
    device.setRenderState(RenderState::CullMode, rs::CullNone);
    const ScreenVertex strip[4] = {{0, 16, 0, 1, Red, 0, 0, 0},
                                   {0, 0, 0, 1, Green, 0, 0, 0},
                                   {32, 16, 0, 1, Blue, 0, 0, 0},
                                   {32, 0, 0, 1, 0xFFFFFFFFu, 0, 0, 0}};
    device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, strip);
    const ScreenVertex fan[4] = {{0, 16, 0, 1, Red, 0, 0, 0},
                                 {0, 32, 0, 1, Green, 0, 0, 0},
                                 {32, 32, 0, 1, Blue, 0, 0, 0},
                                 {32, 16, 0, 1, 0xFFFFFFFFu, 0, 0, 0}};
    device.drawPrimitiveUP(PrimitiveType::TriangleFan, 2, fan);
    const Image shot = device.readBackBuffer();
    EXPECT_EQ(shot.at(2, 10), Red);    // strip triangle 0: below the diagonal from (0,0) to (32,16)
    EXPECT_EQ(shot.at(28, 3), Green);  // strip triangle 1
    EXPECT_EQ(shot.at(2, 28), Green);  // fan triangle 0
    EXPECT_EQ(shot.at(28, 20), Blue);  // fan triangle 1

    device.setRenderState(RenderState::ShadeMode, rs::ShadeGouraud);
    device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, strip);
    // The pixel lies inside strip triangle 0, about half green, a quarter red and a quarter blue,
    // so a smooth blend equals none of the corner colours.
    const std::uint32_t blended = device.readBackBuffer().at(8, 8);
    EXPECT_NE(blended, Red);
    EXPECT_NE(blended, Green);
}

TEST_F(DeviceStates, PointAndLinearSamplingPerStage) {
    Image texels(2, 1);
    texels.at(0, 0) = Black;
    texels.at(1, 0) = 0xFFFFFFFFu;
    device.setTexture(0, device.createTexture(texels));
    device.setTextureStageState(0, TextureStageState::AddressU, tss::AddressClamp);
    // The texel border falls between two pixels: pixel 15 samples at 15.5 / 32, just below one
    // half, and pixel 16 at 16.5 / 32, just above it.
    rect(-0.5f, -0.5f, 31.5f, 31.5f, 0xFFFFFFFFu);
    Image point = device.readBackBuffer();
    EXPECT_EQ(point.at(15, 0), Black);
    EXPECT_EQ(point.at(16, 0), 0xFFFFFFFFu);

    device.setTextureStageState(0, TextureStageState::MagFilter, tss::FilterLinear);
    rect(-0.5f, -0.5f, 31.5f, 31.5f, 0xFFFFFFFFu);
    // Pixel 15 lies almost midway between the centres of the two texels, so filtering gives about
    // 0.47 of white, near 120. The bounds are wide enough to allow for different filter precision.
    const std::uint32_t middle = device.readBackBuffer().at(15, 0) & 0xFF;
    EXPECT_GT(middle, 100u);
    EXPECT_LT(middle, 155u);
}

TEST_F(DeviceStates, BlendingMixesWithSourceAlpha) {
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::SrcBlend, rs::BlendSrcAlpha);
    device.setRenderState(RenderState::DestBlend, rs::BlendInvSrcAlpha);
    // No texture is set, so the alpha used for blending has to come from the vertex colour.
    device.setTextureStageState(0, TextureStageState::AlphaArg1, tss::ArgDiffuse);
    // Alpha hex 80 is 128 / 255, so white over black comes out at 128, hex 80, in each channel.
    pixels(0, 0, Size, Size, 0x80FFFFFFu);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), Image(Size, Size, 0xFF808080u), 1, "blend"));
}

TEST_F(DeviceStates, EqualStatesShareOneDrawCallAndKeepTheirOrder) {
    // The counter runs on for the life of the device, so the test compares differences and not
    // totals.
    const std::uint64_t before = device.drawCalls();
    pixels(0, 0, 20, 20, Red);
    pixels(5, 5, 25, 25, Green);
    pixels(10, 10, 30, 30, Blue);
    // Draws wait until something forces them out, and reading the back buffer does so. It has to
    // come before the count is checked.
    const Image shot = device.readBackBuffer();
    EXPECT_EQ(device.drawCalls() - before, 1u);
    Image expected = blank();
    fillRect(expected, 0, 0, 20, 20, Red);
    fillRect(expected, 5, 5, 25, 25, Green);
    fillRect(expected, 10, 10, 30, 30, Blue);
    EXPECT_TRUE(imagesMatch(shot, expected, 0, "batch-order"));

    pixels(0, 0, 4, 4, Red);
    device.setRenderState(RenderState::ZBias, 3);
    pixels(0, 0, 4, 4, Red);
    device.setRenderState(RenderState::ZBias, 3);  // unchanged: no split
    pixels(0, 0, 4, 4, Red);
    device.readBackBuffer();
    // One call came from the first batch, one from the rectangle before the bias changed, and one
    // from the two that share bias 3.
    EXPECT_EQ(device.drawCalls() - before, 3u);
}

// Blended quads that overlap, taking turns with textures of differing sizes, wrapped past their edges and
// filtered (magnified and minified), and with none: one draw call draws exactly what one call per quad draws.
TEST_F(DeviceStates, DrawsTakingTurnsWithTexturesShareOneCallAndDrawAsOneByOne) {
    const std::vector<TextureRef> textures = {device.createTexture(test::checkerboard(3, 5, 1, Red, 0x80FFFFFFu)),
                                              device.createTexture(test::numberedCells(2, 2, 4)),
                                              device.createTexture(Image(1, 1, 0xC000FF00u)), nullptr,
                                              device.createTexture(test::magentaKeyedSprite(16, Blue))};
    // Blending makes the result depend on the order of overlapping quads, so a batch that
    // reordered them by texture would give a different picture.
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::SrcBlend, rs::BlendSrcAlpha);
    device.setRenderState(RenderState::DestBlend, rs::BlendInvSrcAlpha);
    device.setTextureStageState(0, TextureStageState::AlphaOp, tss::OpModulate);
    device.setTextureStageState(0, TextureStageState::AlphaArg2, tss::ArgDiffuse);
    device.setTextureStageState(0, TextureStageState::MagFilter, tss::FilterLinear);
    device.setTextureStageState(0, TextureStageState::MinFilter, tss::FilterLinear);
    device.setTextureStageState(0, TextureStageState::MipFilter, tss::FilterPoint);
    // Draws the same 30 quads either as one batch or with a read back after each, which forces
    // every quad out in a call of its own.
    const auto drawAll = [&](bool oneByOne) {
        device.clear(ClearTarget, Black, 1.0f, 0);
        for (int i = 0; i < 30; ++i) {
            // Five entries, one of them null, take turns, so the texture changes at each quad and
            // each entry comes back six times.
            device.setTexture(0, textures[static_cast<size_t>(i) % textures.size()]);
            // The remainders scatter the quads so that they overlap. The fractional offsets keep
            // edges off pixel centres and push some quads past the left and top borders.
            const auto x = static_cast<float>(i * 7 % 26) - 4.3f, y = static_cast<float>(i * 5 % 23) - 2.7f;
            // The size runs through 6, 11, 16 and 21, and the reach from 0.5 to 4.5, so textures
            // are repeated up to four times and more as well as shown in part.
            const float size = 6.0f + static_cast<float>(i % 4) * 5.0f, reach = 0.5f + static_cast<float>(i % 5);
            const ScreenVertex v[4] = {{x, y + size, 0, 1, 0xD0FFFFFFu, 0, -0.25f, reach},
                                       {x, y, 0, 1, 0xD0FFFFFFu, 0, -0.25f, 0},
                                       {x + size, y + size, 0, 1, 0xD0FFFFFFu, 0, reach, reach},
                                       {x + size, y, 0, 1, 0xD0FFFFFFu, 0, reach, 0}};
            device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v);
            if (oneByOne) device.readBackBuffer();
        }
        return device.readBackBuffer();
    };
    const std::uint64_t before = device.drawCalls();
    const Image together = drawAll(false);
    EXPECT_EQ(device.drawCalls() - before, 1u);
    const Image oneByOne = drawAll(true);
    // The one call from the first pass plus 30 from the second; the last read back finds nothing
    // waiting and adds none.
    EXPECT_EQ(device.drawCalls() - before, 31u);
    EXPECT_TRUE(imagesMatch(together, oneByOne, 0, "textures-taking-turns"));
    // Two black pictures would match as well, so this makes sure that something was drawn.
    EXPECT_NE(together.at(4, 4), Black);
}

TEST_F(DeviceStates, ARunOfDrawsEndsWhenEveryTextureUnitIsTaken) {
    const int units = device.textureUnits();
    ASSERT_GE(units, 1);
    ASSERT_LE(units, 16);
    std::vector<TextureRef> textures;
    // One texture more than two full runs can hold. With 16 units, the 33 textures split into runs
    // of 16, 16 and 1.
    for (int i = 0; i < 2 * units + 1; ++i) textures.push_back(device.createTexture(Image(1, 1, test::cellColour(i))));
    const std::uint64_t before = device.drawCalls();
    Image expected = blank();
    for (size_t i = 0; i < textures.size(); ++i) {
        device.setTexture(0, textures[i]);
        const int x = static_cast<int>(i) * 3 % 26, y = static_cast<int>(i) * 5 % 26;
        pixels(x, y, x + 6, y + 6, White);
        // Painted in the order of the draws, since later squares can cover earlier ones. White
        // vertices leave the texture's colour unchanged.
        fillRect(expected, x, y, x + 6, y + 6, test::cellColour(static_cast<int>(i)));
    }
    device.setTexture(0, textures[0]);  // taken by an earlier run, not by this one
    pixels(0, 0, 3, 3, White);
    fillRect(expected, 0, 0, 3, 3, test::cellColour(0));
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "units-taken"));
    // The last draw adds no call: the third run has taken a single unit so far and has room for
    // the first texture to be bound again.
    EXPECT_EQ(device.drawCalls() - before, 3u);
}

TEST_F(DeviceStates, TexturesMadeOrLetGoBetweenDrawsLeaveEachDrawItsOwnTexture) {
    const TextureRef red = device.createTexture(Image(1, 1, Red));
    device.setTexture(0, red);
    pixels(0, 0, 8, 8, White);
    device.readBackBuffer();
    const TextureRef green = device.createTexture(Image(1, 1, Green));  // its upload binds it
    // Green has been created but not set, so this square must still be red.
    pixels(8, 0, 16, 8, White);
    // A texture let go while its draw waits lives until it is drawn; its name may then serve the next one.
    device.setTexture(0, device.createTexture(Image(1, 1, Blue)));
    pixels(16, 0, 24, 8, White);
    device.setTexture(0, nullptr);
    device.readBackBuffer();
    device.setTexture(0, device.createTexture(Image(1, 1, 0xFFFFFF00u)));
    pixels(24, 0, 32, 8, White);
    device.setTexture(0, green);
    pixels(0, 8, 8, 16, White);
    Image expected = blank();
    // Both red squares, the one before green was made and the one after.
    fillRect(expected, 0, 0, 16, 8, Red);
    fillRect(expected, 16, 0, 24, 8, Blue);
    fillRect(expected, 24, 0, 32, 8, 0xFFFFFF00u);
    fillRect(expected, 0, 8, 8, 16, Green);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "textures-made-between-draws"));
}

TEST_F(DeviceStates, TheClipRectangleCutsDrawsButNeitherClearsNorTheDrawsAfterIt) {
    device.setClipRect({.on = true, .left = 8, .top = 4, .right = 20, .bottom = 12});
    pixels(0, 0, 16, 16, Red);
    Image expected = blank();
    // The part common to the draw, 0 to 16 both ways, and the clip rectangle, 8 to 20 by 4 to 12.
    fillRect(expected, 8, 4, 16, 12, Red);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "clip-draw"));
    device.clear(ClearTarget, Green, 1.0f, 0);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), Image(Size, Size, Green), 0, "clip-clear"));
    device.setClipRect({});
    pixels(0, 0, 4, 4, Red);
    Image after(Size, Size, Green);
    fillRect(after, 0, 0, 4, 4, Red);
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), after, 0, "clip-off"));
    // A clip rectangle is set again only so that the reset has one to remove.
    device.setClipRect({.on = true, .left = 1, .top = 1, .right = 2, .bottom = 2});
    device.reset(test::windowedParameters(fmt::D24S8));
    EXPECT_FALSE(device.clipRect().on);
}

TEST_F(DeviceStates, ResetReturnsEveryStateToItsDefault) {
    device.setRenderState(RenderState::CullMode, rs::CullNone);
    device.setTexture(0, device.createTexture(Image(1, 1, Red)));
    // Before the reset the culling mode and texture were changed here, and the vertex format in
    // the constructor, so those checks cannot pass merely because nothing was touched.
    device.reset(test::windowedParameters(fmt::D24S8));
    EXPECT_EQ(device.renderState(RenderState::CullMode), rs::CullCcw);
    EXPECT_EQ(device.renderState(RenderState::ZFunc), rs::CmpLessEqual);
    EXPECT_EQ(device.texture(), nullptr);
    EXPECT_EQ(device.vertexShader(), 0);
    EXPECT_EQ(device.testCooperativeLevel(), 0);
}

TEST_F(DeviceStates, MisuseRaisesInvalidCall) {
    const WorldVertex world[3] = {};
    // Runs a call and returns the number of the error it raises, or 0 if it raises none.
    // Exceptions of another type pass through and fail the test.
    auto number = [](auto&& call) {
        try {
            call();
        } catch (const Error& e) {
            return e.number();
        }
        return 0;
    };
    // The constructor selected the screen vertex format, so vertices of the world format do not
    // fit it.
    EXPECT_EQ(number([&] { device.drawPrimitiveUP(PrimitiveType::TriangleList, 1, world); }), err::InvalidCall);
    EXPECT_EQ(number([&] { device.setVertexShader(123); }), err::InvalidCall);
    // Stage 1 is refused even when the texture is null.
    EXPECT_EQ(number([&] { device.setTexture(1, nullptr); }), err::InvalidCall);
    EXPECT_EQ(number([&] { device.endScene(); }), err::InvalidCall);
    device.beginScene();
    // A scene cannot be opened inside another. The refused call leaves the first one open, so the
    // endScene after it succeeds.
    EXPECT_EQ(number([&] { device.beginScene(); }), err::InvalidCall);
    device.endScene();
}

TEST_F(DeviceStates, TwoDevicesEachDrawInTheirOwnContext) {
    test::HeadlessScreen other(16, 16);
    GraphicsDevice& second = other.device();
    second.setVertexShader(ScreenVertexFormat);
    second.clear(ClearTarget, Blue, 1.0f, 0);
    pixels(0, 0, 8, 8, Red);  // the first device, after the second became current
    // Made after the first device has drawn, so the second must take its own context back before
    // uploading, or the texture would land in the wrong one.
    const TextureRef texture = second.createTexture(Image(1, 1, Green));
    second.setTexture(0, texture);
    const ScreenVertex v[3] = {
        {0, 0, 0, 1, White, 0, 0, 0}, {40, 0, 0, 1, White, 0, 0, 0}, {0, 40, 0, 1, White, 0, 0, 0}};
    second.drawPrimitiveUP(PrimitiveType::TriangleList, 1, v);
    Image expected = blank();
    fillRect(expected, 0, 0, 8, 8, Red);
    // The first device is read only after the second has drawn: it must show its own red square
    // and nothing of the second's blue or green.
    EXPECT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "first-of-two"));
    EXPECT_EQ(second.readBackBuffer().at(1, 1), Green);
}

}  // namespace
}  // namespace yeb
