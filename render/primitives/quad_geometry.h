#pragma once
// Shared arithmetic of the turned quads, in single precision step by step.
#include <cmath>

#include "render/primitives/quads.h"

namespace yeb {

inline float roundHalfEven(float v) { return std::nearbyint(v); }

// The corners of a quad w x h about its turning point: left, right, top and bottom offsets.
struct HalfSizes {
    float left, right, top, bottom;
    HalfSizes(float w, float h)
        : left(roundHalfEven(-w / 2.0f)), right(roundHalfEven(w / 2.0f)), top(roundHalfEven(-h / 2.0f)),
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
