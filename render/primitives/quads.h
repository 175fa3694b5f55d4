#pragma once
// The quad primitives: one textured, coloured rectangle per call, built in the shared vertex arrays and drawn
// at once as a strip of two triangles. Screen-space quads take pixels (y down) and need the screen vertex format
// in force; world-space quads take map pixels with a height and need the world format. Primitives named
// drawQuad... keep the texture last set; the others set theirs (null draws untextured). Colours are ARGB.
#include <cstdint>

#include "base/quaternion.h"
#include "platform/texture.h"
#include "render/device/graphics.h"

namespace yeb {

// Corners snapped outward to whole pixels.
void drawSprite(Graphics& g, const TextureRef& texture, float x, float y, float w, float h, float u1, float v1,
                float u2, float v2, std::uint32_t diffuse, std::uint32_t specular);
void drawQuad(Graphics& g, float x, float y, float w, float h, float u1, float v1, float u2, float v2,
              std::uint32_t diffuse, std::uint32_t specular);
void drawQuadGradient(Graphics& g, float x, float y, float w, float h, float u1, float v1, float u2, float v2,
                      std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                      std::uint32_t bottomRight, std::uint32_t specular);
// Turned clockwise on the screen by angle (radians) about its centre.
void drawSpriteRotated(Graphics& g, const TextureRef& texture, float x, float y, float w, float h, float u1, float v1,
                       float u2, float v2, std::uint32_t diffuse, std::uint32_t specular, float angle);
void drawSpriteOriented(Graphics& g, const TextureRef& texture, float x, float y, float w, float h, float u1, float v1,
                        float u2, float v2, std::uint32_t diffuse, std::uint32_t specular,
                        const Quaternion& orientation);

// Flat at height z when dz is 0, upright (top edge dz above the bottom) when h is 0, slanted otherwise.
void drawSprite3D(Graphics& g, const TextureRef& texture, float x, float y, float z, float w, float h, float dz,
                  float u1, float v1, float u2, float v2, std::uint32_t diffuse, std::uint32_t specular);
void drawQuad3D(Graphics& g, float x, float y, float z, float w, float h, float dz, float u1, float v1, float u2,
                float v2, std::uint32_t diffuse, std::uint32_t specular);
// With w = 0, an upright face at x running from y to y + h.
void drawSprite3DGradient(Graphics& g, const TextureRef& texture, float x, float y, float z, float w, float h, float dz,
                          float u1, float v1, float u2, float v2, std::uint32_t topLeft, std::uint32_t topRight,
                          std::uint32_t bottomLeft, std::uint32_t bottomRight, std::uint32_t specular);
void drawQuadGradient3D(Graphics& g, float x, float y, float z, float w, float h, float dz, float u1, float v1,
                        float u2, float v2, std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                        std::uint32_t bottomRight, std::uint32_t specular);
// h not 0: flat at height z, turned about its centre. h = 0: standing in the plane through y, tilted about its
// centre, its top edge at z when untilted.
void drawSprite3DRotated(Graphics& g, const TextureRef& texture, float x, float y, float z, float w, float h, float dz,
                         float u1, float v1, float u2, float v2, std::uint32_t diffuse, std::uint32_t specular,
                         float angle);
void drawSprite3DOriented(Graphics& g, const TextureRef& texture, float x, float y, float z, float w, float h, float u1,
                          float v1, float u2, float v2, std::uint32_t diffuse, std::uint32_t specular,
                          const Quaternion& orientation);
// A base (skipped without a texture) and a whole-texture top that turns with it about a pivot measured from
// the base's corner.
void drawSprite3DWithTop(Graphics& g, const TextureRef& baseTexture, float x, float y, float z, float w, float h,
                         float dz, const TextureRef& topTexture, float pivotX, float pivotY, float pivotZ, float topW,
                         float topH, float topDz, float u1, float v1, float u2, float v2, std::uint32_t diffuse,
                         std::uint32_t specular, float angle, float topAngle);

}  // namespace yeb
