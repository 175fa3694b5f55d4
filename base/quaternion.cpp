/*
 * Blends two quaternions by weights taken from the angle between them, or by plain linear weights
 * when they nearly coincide.
 */
#include "base/quaternion.h"

#include <cmath>

namespace yeb {

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1.0f;
    // Negating b keeps its rotation but takes the shorter way: a dot of -0.5 becomes 0.5, and t =
    // 1 then gives -b.
    if (dot < 0.0f) {
        dot = -dot;
        sign = -1.0f;
    }
    float weightA = 1.0f - t;
    float weightB = t;
    // Close quaternions interpolate linearly: the sine below would vanish.
    if (1.0f - dot > 0.001f) {
        const float theta = std::acos(dot);
        const float sine = std::sin(theta);
        weightA = std::sin((1.0f - t) * theta) / sine;
        weightB = std::sin(t * theta) / sine;
    }
    weightB *= sign;
    return {weightA * a.x + weightB * b.x, weightA * a.y + weightB * b.y, weightA * a.z + weightB * b.z,
            weightA * a.w + weightB * b.w};
}

}  // namespace yeb
