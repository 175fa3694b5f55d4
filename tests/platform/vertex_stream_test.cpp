// The device streams every draw's vertices through one reused buffer per layout. Draws far larger in sum than
// that buffer, in both layouts and over several frames, must each show their own vertices: a draw that read a
// place already overwritten, or started at the wrong vertex, shows another cell's colour or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <string>
#include <vector>

#include "platform/graphics_device.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

using test::cellColour;
using test::fillRect;
using test::imagesMatch;
using namespace test::colours;

constexpr int ScreenSize = 32, Cell = 4, Columns = ScreenSize / Cell, Cells = Columns * Columns;

// The two triangles of a cell's square followed by triangles of no area, so that one draw carries many bytes.
template <typename Vertex>
std::vector<Vertex> cellTriangles(int cell, std::uint32_t colour, int padding) {
    const float x0 = static_cast<float>(cell % Columns * Cell) - 0.5f,
                y0 = static_cast<float>(cell / Columns * Cell) - 0.5f;
    const float x1 = x0 + Cell, y1 = y0 + Cell;
    const float corners[6][2] = {{x0, y1}, {x0, y0}, {x1, y1}, {x1, y1}, {x0, y0}, {x1, y0}};
    std::vector<Vertex> vertices;
    for (const auto& c : corners) {
        if constexpr (sizeof(Vertex) == sizeof(ScreenVertex))
            vertices.push_back({c[0], c[1], 0.0f, 1.0f, colour, 0, 0, 0});
        else
            vertices.push_back({c[0], c[1], 0.5f, colour, 0, 0, 0});
    }
    vertices.resize(vertices.size() + 3 * static_cast<size_t>(padding), vertices.front());
    return vertices;
}

template <typename Vertex>
void drawCell(GraphicsDevice& device, int cell, std::uint32_t colour, int padding) {
    const std::vector<Vertex> vertices = cellTriangles<Vertex>(cell, colour, padding);
    device.drawPrimitiveUP(PrimitiveType::TriangleList, static_cast<int>(vertices.size() / 3), vertices.data());
}

TEST(VertexStream, EveryDrawShowsItsOwnVerticesWhileTheBufferIsReusedAndGrown) {
    test::HeadlessScreen screen(ScreenSize, ScreenSize);
    GraphicsDevice& device = screen.device();
    device.setRenderState(RenderState::Lighting, 0);
    device.setTransform(TransformState::Projection,
                        glm::orthoLH_ZO(0.0f, float(ScreenSize), float(ScreenSize), 0.0f, 0.0f, 1.0f));
    // About 20 KB a draw: a frame streams more than a megabyte through each layout's buffer.
    constexpr int Padding = 220;
    // One draw of several megabytes, past any buffer the device starts with.
    constexpr int HugeCell = 27, HugePadding = 40'000;
    Image expected(ScreenSize, ScreenSize, Black);
    for (int frame = 0; frame < 3; ++frame) {
        device.clear(ClearTarget | ClearZBuffer, Black, 1.0f, 0);
        for (int cell = 0; cell < Cells; ++cell) {
            // A new colour every frame: a cell drawn from the last frame's bytes shows the old one.
            const std::uint32_t colour = cellColour(cell + frame * Cells);
            const bool world = cell % 2 == 1;
            device.setVertexShader(world ? WorldVertexFormat : ScreenVertexFormat);
            const int padding = frame == 1 && cell == HugeCell ? HugePadding : Padding;
            world ? drawCell<WorldVertex>(device, cell, colour, padding)
                  : drawCell<ScreenVertex>(device, cell, colour, padding);
            fillRect(expected, cell % Columns * Cell, cell / Columns * Cell, cell % Columns * Cell + Cell,
                     cell / Columns * Cell + Cell, colour);
        }
        ASSERT_TRUE(imagesMatch(device.readBackBuffer(), expected, 0, "vertex-stream-" + std::to_string(frame)));
        device.present();
    }
}

// A draw larger than a gathered run is cut in two: the triangles on both sides of the cut draw as in one piece (a
// strip's odd triangles keep their winding, a fan its hub), and the cut ends one draw call. Gathered whole, one
// draw grew the run, and the buffer that streams it, without bound.
TEST(VertexStream, ADrawLargerThanAGatheredRunIsCutAndDrawsWhole) {
    test::HeadlessScreen screen(ScreenSize, ScreenSize);
    GraphicsDevice& device = screen.device();
    device.setVertexShader(ScreenVertexFormat);
    const auto at = [](float x, float y) { return ScreenVertex{x, y, 0.0f, 1.0f, Green, 0, 0, 0}; };
    const float low = -0.5f, high = ScreenSize - 0.5f;
    const ScreenVertex tl = at(low, low), tr = at(high, low), bl = at(low, high), br = at(high, high);
    // A triangle of no area drawn first leaves room for an odd number of the large draw's triangles.
    const ScreenVertex lead[3] = {tl, tl, tl};
    constexpr int Cut = GraphicsDevice::MostBatchVertices / 3 - 1;
    constexpr int Triangles = Cut + 8;
    // Triangles Cut - 1 and Cut cover the screen, clockwise; every other one has no area.
    std::vector<ScreenVertex> list(3 * Triangles, tl);
    const ScreenVertex screenTriangles[6] = {tl, tr, bl, tr, br, bl};
    std::copy(std::begin(screenTriangles), std::end(screenTriangles), list.begin() + 3 * (Cut - 1));
    std::vector<ScreenVertex> strip(Triangles + 2, tl);
    std::fill(strip.begin() + Cut, strip.end(), br);
    strip[Cut] = tr;
    strip[Cut + 1] = bl;
    std::vector<ScreenVertex> fan(Triangles + 2, tr);
    fan[0] = tl;
    fan[Cut + 1] = br;
    std::fill(fan.begin() + Cut + 2, fan.end(), bl);
    struct Case {
        const char* name;
        PrimitiveType type;
        const std::vector<ScreenVertex>& vertices;
    };
    const Case cases[] = {{"list", PrimitiveType::TriangleList, list},
                          {"strip", PrimitiveType::TriangleStrip, strip},
                          {"fan", PrimitiveType::TriangleFan, fan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.clear(ClearTarget, Black, 1.0f, 0);
        const std::uint64_t calls = device.drawCalls();
        device.drawPrimitiveUP(PrimitiveType::TriangleList, 1, lead);
        device.drawPrimitiveUP(c.type, Triangles, c.vertices.data());
        ASSERT_TRUE(imagesMatch(device.readBackBuffer(), Image(ScreenSize, ScreenSize, Green), 0,
                                std::string("cut-draw-") + c.name));
        EXPECT_EQ(device.drawCalls() - calls, 2u);
    }
}

}  // namespace
}  // namespace yeb
