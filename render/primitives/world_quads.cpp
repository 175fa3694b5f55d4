/*
 * Computes corners in map space for flat, slanted, upright, turned and oriented quads, and draws
 * each as one strip through drawWorldCorners, which overwrites the shared worldVertices on each
 * call. Here y grows down the map while z is a height, so standing quads turn in x and z with the
 * angle negated. No half-pixel shift is applied, unlike the screen quads. drawSprite3DWithTop
 * builds on drawSprite3DRotated, placing its second quad from a pivot turned with the first.
 */
#include <array>
#include <cmath>

#include "render/primitives/quad_geometry.h"

namespace yeb {

namespace {

struct Point {
    float x, y, z;
};

// Corners in strip order: bottom-left, top-left, bottom-right, top-right; colours likewise.
void drawWorldCorners(Graphics& g, const std::array<Point, 4>& at, float u1, float v1, float u2, float v2,
                      const CornerColours& colours, std::uint32_t specular) {
    GraphicsDevice& device = deviceOf(g);
    for (size_t i = 0; i < 4; ++i) {
        g.worldVertices[i].x = at[i].x;
        g.worldVertices[i].y = at[i].y;
        g.worldVertices[i].z = at[i].z;
    }
    paintCorners(g.worldVertices, u1, v1, u2, v2, colours, specular);
    device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, g.worldVertices.data());
}

// The bottom edge lies at y + h and height z, the top edge at y and height z + dz. With h = 0 and
// dz = 32 both edges share y and stand at heights z and z + 32.
std::array<Point, 4> slanted(float x, float y, float z, float w, float h, float dz) {
    return {{{x, y + h, z}, {x, y, z + dz}, {x + w, y + h, z}, {x + w, y, z + dz}}};
}

}  // namespace

void drawSprite3D(Graphics& g, const TextureRef& texture, float x, float y, float z, float w, float h, float dz,
                  float u1, float v1, float u2, float v2, std::uint32_t diffuse, std::uint32_t specular) {
    setStageTexture(g, texture);
    drawWorldCorners(g, slanted(x, y, z, w, h, dz), u1, v1, u2, v2, sameColour(diffuse), specular);
}

void drawQuad3D(Graphics& g, float x, float y, float z, float w, float h, float dz, float u1, float v1, float u2,
                float v2, std::uint32_t diffuse, std::uint32_t specular) {
    drawWorldCorners(g, slanted(x, y, z, w, h, dz), u1, v1, u2, v2, sameColour(diffuse), specular);
}

void drawSprite3DGradient(Graphics& g, const TextureRef& texture, float x, float y, float z, float w, float h, float dz,
                          float u1, float v1, float u2, float v2, std::uint32_t topLeft, std::uint32_t topRight,
                          std::uint32_t bottomLeft, std::uint32_t bottomRight, std::uint32_t specular) {
    setStageTexture(g, texture);
    // With w = 0, slanted would put the left and right corners on the same points and leave no
    // area. The face runs along y instead: the left colours and u1 go to y, the right ones and u2
    // to y + h.
    const std::array<Point, 4> corners =
        w == 0.0f ? std::array<Point, 4>{{{x, y, z}, {x, y, z + dz}, {x, y + h, z}, {x, y + h, z + dz}}}
                  : slanted(x, y, z, w, h, dz);
    drawWorldCorners(g, corners, u1, v1, u2, v2, {bottomLeft, topLeft, bottomRight, topRight}, specular);
}

void drawQuadGradient3D(Graphics& g, float x, float y, float z, float w, float h, float dz, float u1, float v1,
                        float u2, float v2, std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                        std::uint32_t bottomRight, std::uint32_t specular) {
    drawWorldCorners(g, slanted(x, y, z, w, h, dz), u1, v1, u2, v2, {bottomLeft, topLeft, bottomRight, topRight},
                     specular);
}

void drawSprite3DRotated(Graphics& g, const TextureRef& texture, float x, float y, float z, float w, float h, float dz,
                         float u1, float v1, float u2, float v2, std::uint32_t diffuse, std::uint32_t specular,
                         float angle) {
    setStageTexture(g, texture);
    // Halves round to even, so w = 6 gives -3 and 3, w = 7 gives -4 and 4, and w = 5 gives -2 and
    // 2.
    const HalfSizes half(w, h);
    std::array<Point, 4> corners;
    // The exact test on h picks the plane of the turn. In the flat case dz plays no part and all
    // corners keep height z.
    if (h != 0.0f) {
        const float c = std::cos(angle), s = std::sin(angle);
        auto turn = [&](float lx, float ly) {
            return Point{x + half.right + lx * c - ly * s, y + half.bottom + lx * s + ly * c, z};
        };
        corners = {turn(half.left, half.bottom), turn(half.left, half.top), turn(half.right, half.bottom),
                   turn(half.right, half.top)};
    } else {
        // Height grows upward while y grows downward, so the negated angle makes a positive one
        // lower the right side, just as it moves the right side towards larger y in the flat case.
        const float c = std::cos(-angle), s = std::sin(-angle);
        const float lower = roundHalfEven(-dz / 2.0f), upper = roundHalfEven(dz / 2.0f);
        // The centre hangs at z + lower, below z for a positive dz. With dz = 32 and no tilt the
        // quad spans z - 32 to z, whereas drawSprite3D's upright quad rises from z to z + dz.
        auto turn = [&](float lx, float lz) {
            return Point{x + half.right + lx * c - lz * s, y, z + lower + lx * s + lz * c};
        };
        corners = {turn(half.left, lower), turn(half.left, upper), turn(half.right, lower), turn(half.right, upper)};
    }
    drawWorldCorners(g, corners, u1, v1, u2, v2, sameColour(diffuse), specular);
}

void drawSprite3DOriented(Graphics& g, const TextureRef& texture, float x, float y, float z, float w, float h, float u1,
                          float v1, float u2, float v2, std::uint32_t diffuse, std::uint32_t specular,
                          const Quaternion& orientation) {
    setStageTexture(g, texture);
    const HalfSizes half(w, h);
    const OrientationColumns m(orientation);
    // The quad is flat before turning, so the matrix's third column is not needed. All three rows
    // are, since a tilt raises or lowers corners around the centre's height z. The quaternion must
    // have unit length to keep the size.
    auto turn = [&](float lx, float ly) {
        return Point{x + half.right + m.m00 * lx + m.m01 * ly, y + half.bottom + m.m10 * lx + m.m11 * ly,
                     z + m.m20 * lx + m.m21 * ly};
    };
    drawWorldCorners(g,
                     {turn(half.left, half.bottom), turn(half.left, half.top), turn(half.right, half.bottom),
                      turn(half.right, half.top)},
                     u1, v1, u2, v2, sameColour(diffuse), specular);
}

void drawSprite3DWithTop(Graphics& g, const TextureRef& baseTexture, float x, float y, float z, float w, float h,
                         float dz, const TextureRef& topTexture, float pivotX, float pivotY, float pivotZ, float topW,
                         float topH, float topDz, float u1, float v1, float u2, float v2, std::uint32_t diffuse,
                         std::uint32_t specular, float angle, float topAngle) {
    // Without a base texture only the drawing is skipped: w, h, dz and angle still place the top
    // below. The base goes first, so the top is drawn after it.
    if (baseTexture) drawSprite3DRotated(g, baseTexture, x, y, z, w, h, dz, u1, v1, u2, v2, diffuse, specular, angle);
    const HalfSizes half(w, h);
    float topX, topY, topZ;
    if (h != 0.0f) {
        // The pivot becomes an offset from the base's centre, so that turning it by the base's
        // angle carries it along. With w = h = 32, pivot (16, 8) gives (0, -8), and a quarter turn
        // moves it to (x + 24, y + 16).
        const float px = roundHalfEven(pivotX - half.right), py = roundHalfEven(pivotY - half.bottom);
        const float c = std::cos(angle), s = std::sin(angle);
        // Half the top's size is taken off because drawSprite3DRotated expects a corner and adds
        // its rounded half size back, which centres a top of even size on the turned pivot.
        topX = x + half.right - topW / 2.0f + px * c - py * s;
        topY = y + half.bottom - topH / 2.0f + px * s + py * c;
        topZ = z + pivotZ;
    } else {
        const float lower = roundHalfEven(-dz / 2.0f);
        // Here the offset is taken in x and height. With dz = 32, lower is -16, so a pivotZ of -16
        // gives pz = 0, level with the base's centre.
        const float px = roundHalfEven(pivotX - half.right), pz = roundHalfEven(pivotZ - lower);
        const float c = std::cos(-angle), s = std::sin(-angle);
        topX = x + half.right - topW / 2.0f + px * c - pz * s;
        // A standing quad tilts within its plane, so the pivot's y offset is added unturned.
        topY = y + pivotY;
        topZ = z + lower - topDz / 2.0f + px * s + pz * c;
    }
    // The base's angle is included so that the top follows it, with topAngle as its own extra
    // turn. This call chooses flat or standing again from topH, so topH should be 0 exactly when h
    // is.
    drawSprite3DRotated(g, topTexture, topX, topY, topZ, topW, topH, topDz, 0.0f, 0.0f, 1.0f, 1.0f, diffuse, specular,
                        angle + topAngle);
}

}  // namespace yeb
