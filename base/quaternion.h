#pragma once
// Quaternions as the dynamic-object animations store them (x, y, z, w), with the two operations the
// animation expansion needs. Single precision throughout.
namespace yeb {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

constexpr Quaternion identityQuaternion() {
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

// Spherical interpolation along the shorter arc: t = 0 gives a, t = 1 gives b (or -b when the two lie more
// than half a turn apart). Nothing is normalised, so a zero quaternion stays as the file gave it.
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace yeb
