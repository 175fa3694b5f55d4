#pragma once
// Shared arithmetic of the turned quads, in single precision step by step.
#include <array>
#include <cmath>
#include <cstdint>

#include "base/error.h"
#include "render/primitives/quads.h"

namespace yeb {

inline GraphicsDevice& deviceOf(Graphics& g) {
    if (!g.device) raise(err::ObjectNotSet);
    return *g.device;
}

inline void setStageTexture(Graphics& g, const TextureRef& texture) {
    deviceOf(g).setTexture(0, texture);
}

using CornerColours = std::array<std::uint32_t, 4>;
inline CornerColours sameColour(std::uint32_t colour) {
    return {colour, colour, colour, colour};
}

// Colours and texture coordinates of the four corners in strip order: bottom-left, top-left, bottom-right,
// top-right.
template <typename Vertices>
void paintCorners(Vertices& vertices, float u1, float v1, float u2, float v2, const CornerColours& colours,
                  std::uint32_t specular) {
    const std::array<float, 4> us = {u1, u1, u2, u2}, vs = {v2, v1, v2, v1};
    for (size_t i = 0; i < 4; ++i) {
        vertices[i].diffuse = colours[i];
        vertices[i].specular = specular;
        vertices[i].tu = us[i];
        vertices[i].tv = vs[i];
    }
}

inline float roundHalfEven(float v) {
    return std::nearbyint(v);
}

// The corners of a quad w x h about its turning point: left, right, top and bottom offsets.
struct HalfSizes {
    float left, right, top, bottom;
    HalfSizes(float w, float h)
        : left(roundHalfEven(-w / 2.0f)),
          right(roundHalfEven(w / 2.0f)),
          top(roundHalfEven(-h / 2.0f)),
          bottom(roundHalfEven(h / 2.0f)) {}
};

// The first two columns of the orientation's rotation matrix.
struct OrientationColumns {
    float m00, m01, m10, m11, m20, m21;
    explicit OrientationColumns(const Quaternion& q)
        : m00(1.0f - 2.0f * (q.y * q.y + q.z * q.z)),
          m01(2.0f * (q.x * q.y - q.z * q.w)),
          m10(2.0f * (q.x * q.y + q.z * q.w)),
          m11(1.0f - 2.0f * (q.x * q.x + q.z * q.z)),
          m20(2.0f * (q.x * q.z - q.y * q.w)),
          m21(2.0f * (q.y * q.z + q.x * q.w)) {}
};

}  // namespace yeb
