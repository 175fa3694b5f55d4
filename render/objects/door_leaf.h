#pragma once
// The geometry of a door leaf: one or two world quads for an open style and an opening amount, built from the
// leaf's left edge x, its plane y, its bottom edge z and its picture cell. The shadow form is the same leaf
// laid flat toward the south at its base height, with the sliding styles cut as the hiding ones.
#include <array>
#include <cstdint>
#include <vector>

namespace yeb {

struct LeafCorner {
    float x, y, z, u, v;
};
// Bottom-left, top-left, bottom-right, top-right.
using LeafQuad = std::array<LeafCorner, 4>;

struct LeafPicture {
    float u1, v1, u2, v2;  // u1 left, v1 top
    bool flipX, flipY;
};

// The quads of a leaf w x h for a DoorOpenStyle; none for a number that names no style.
std::vector<LeafQuad> doorLeafQuads(std::int32_t openStyle, float opening, float x, float y, float z, float w, float h,
                                    const LeafPicture& picture, bool shadow);

}  // namespace yeb
