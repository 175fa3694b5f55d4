/*
 * Works out the four corners of a screen rectangle, snapped, unsnapped, turned or oriented, and
 * draws them as one strip. The public functions all end in drawScreenCorners, which overwrites the
 * shared screenVertices and draws them before returning, so nothing in the array needs to outlast
 * a call. Corners are shifted by -0.5 in x and y as the last step, after any turn: an unsnapped
 * edge at 10 is stored as 9.5. Without a device the call raises before a vertex is written.
 */
#include <array>
#include <cmath>

#include "render/primitives/quad_geometry.h"

namespace yeb {

namespace {

struct Corner {
    float x, y;
};

// Corners in strip order: bottom-left, top-left, bottom-right, top-right; colours likewise.
void drawScreenCorners(Graphics& g, const std::array<Corner, 4>& at, float u1, float v1, float u2, float v2,
                       const CornerColours& colours, std::uint32_t specular) {
    GraphicsDevice& device = deviceOf(g);
    for (size_t i = 0; i < 4; ++i) {
        g.screenVertices[i].x = at[i].x;
        g.screenVertices[i].y = at[i].y;
        g.screenVertices[i].z = 0.0f;
    }
    paintCorners(g.screenVertices, u1, v1, u2, v2, colours, specular);
    device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, g.screenVertices.data());
}

std::array<Corner, 4> rectangle(float left, float top, float right, float bottom) {
    return {{{left, bottom}, {left, top}, {right, bottom}, {right, top}}};
}

}  // namespace

void drawSprite(Graphics& g, const TextureRef& texture, float x, float y, float w, float h, float u1, float v1,
                float u2, float v2, std::uint32_t diffuse, std::uint32_t specular) {
    setStageTexture(g, texture);
    // Rounding the near edges down and the far edges up covers each pixel touched: x = 10.3 with w
    // = 5 runs from 9.5 to 15.5, six pixels wide. The texture coordinates are not adjusted, so the
    // image stretches over the larger box.
    const float left = std::floor(x) - 0.5f, top = std::floor(y) - 0.5f;
    const float right = std::ceil(x + w) - 0.5f, bottom = std::ceil(y + h) - 0.5f;
    drawScreenCorners(g, rectangle(left, top, right, bottom), u1, v1, u2, v2, sameColour(diffuse), specular);
}

void drawQuad(Graphics& g, float x, float y, float w, float h, float u1, float v1, float u2, float v2,
              std::uint32_t diffuse, std::uint32_t specular) {
    drawQuadGradient(g, x, y, w, h, u1, v1, u2, v2, diffuse, diffuse, diffuse, diffuse, specular);
}

void drawQuadGradient(Graphics& g, float x, float y, float w, float h, float u1, float v1, float u2, float v2,
                      std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                      std::uint32_t bottomRight, std::uint32_t specular) {
    // The colours arrive row by row and are reordered here to match rectangle's strip order;
    // changing one order without the other would swap corners.
    drawScreenCorners(g, rectangle(x - 0.5f, y - 0.5f, x + w - 0.5f, y + h - 0.5f), u1, v1, u2, v2,
                      {bottomLeft, topLeft, bottomRight, topRight}, specular);
}

void drawSpriteRotated(Graphics& g, const TextureRef& texture, float x, float y, float w, float h, float u1, float v1,
                       float u2, float v2, std::uint32_t diffuse, std::uint32_t specular, float angle) {
    setStageTexture(g, texture);
    const HalfSizes half(w, h);
    const float c = std::cos(angle), s = std::sin(angle);
    // The offset is turned about the centre, which lies at x + half.right, y + half.bottom. With w
    // = 4, h = 2 and a quarter turn, the top-left offset (-2, -1) lands at (x + 2.5, y - 1.5).
    auto turn = [&](float lx, float ly) {
        return Corner{x + half.right + lx * c - ly * s - 0.5f, y + half.bottom + lx * s + ly * c - 0.5f};
    };
    drawScreenCorners(g,
                      {turn(half.left, half.bottom), turn(half.left, half.top), turn(half.right, half.bottom),
                       turn(half.right, half.top)},
                      u1, v1, u2, v2, sameColour(diffuse), specular);
}

void drawSpriteOriented(Graphics& g, const TextureRef& texture, float x, float y, float w, float h, float u1, float v1,
                        float u2, float v2, std::uint32_t diffuse, std::uint32_t specular,
                        const Quaternion& orientation) {
    setStageTexture(g, texture);
    const HalfSizes half(w, h);
    const OrientationColumns m(orientation);
    // Only the x and y rows of the rotation are used, so a tilt out of the screen narrows the quad
    // without perspective. The matrix is a pure rotation only for a unit quaternion.
    auto turn = [&](float lx, float ly) {
        return Corner{x + half.right + m.m00 * lx + m.m01 * ly - 0.5f,
                      y + half.bottom + m.m10 * lx + m.m11 * ly - 0.5f};
    };
    drawScreenCorners(g,
                      {turn(half.left, half.bottom), turn(half.left, half.top), turn(half.right, half.bottom),
                       turn(half.right, half.top)},
                      u1, v1, u2, v2, sameColour(diffuse), specular);
}

}  // namespace yeb
