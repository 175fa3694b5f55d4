#include "render/objects/door_leaf.h"

#include <cmath>
#include <utility>

#include "base/geometry.h"
#include "data/door_open_style.h"

namespace yeb {

namespace {

// a moved toward b by d.
float toward(float a, float b, float d) {
    return a < b ? a + d : a - d;
}

struct Edges {
    float uL, uR, vT, vB;
};

LeafQuad upright(float xL, float xR, float y, float zB, float zT, const Edges& e) {
    return {{{xL, y, zB, e.uL, e.vB}, {xL, y, zT, e.uL, e.vT}, {xR, y, zB, e.uR, e.vB}, {xR, y, zT, e.uR, e.vT}}};
}

enum Corner { BottomLeft, TopLeft, BottomRight, TopRight };

// A leaf turning about its left (left hinge) or right edge by angle a.
LeafQuad swung(bool leftHinge, float a, float x, float y, float z, float w, float h, const Edges& e) {
    LeafQuad q = upright(x, x + w, y, z, z + h, e);
    const float freeX = (leftHinge ? x : x + w) + w * std::cos(a), freeY = y + w * std::sin(a);
    for (Corner c : leftHinge ? std::array{BottomRight, TopRight} : std::array{BottomLeft, TopLeft}) {
        q[c].x = freeX;
        q[c].y = freeY;
    }
    return q;
}

// The one-quad styles, None to SlideRight.
LeafQuad singleQuad(DoorOpenStyle style, float o, float x, float y, float z, float w, float h, const Edges& e,
                    bool shadow) {
    // Slid leaves cast the shadow of the hidden ones: the part past the frame has nowhere to fall.
    using enum DoorOpenStyle;
    // Each slide is four styles past the hide toward the same side.
    if (shadow && style >= SlideLeft) style = static_cast<DoorOpenStyle>(static_cast<int>(style) - 4);
    float xL = x, xR = x + w, zB = z, zT = z + h;
    switch (style) {
        case RotateLeft:
        case RotateLeftUpOnly:
        case RotateLeftDownOnly:
            return swung(true, QuarterTurn * o, x, y, z, w, h, e);
        case RotateRight:
        case RotateRightUpOnly:
        case RotateRightDownOnly:
            return swung(false, HalfTurn - QuarterTurn * o, x, y, z, w, h, e);
        case SqueezeLeft:
        case HideLeft:
            xR = x + w - o * w;
            break;
        case SqueezeUp:
        case HideUp:
            zB = z + o * h;
            break;
        case SqueezeRight:
        case HideRight:
            xL = x + o * w;
            break;
        case SqueezeDown:
        case HideDown:
            zT = z + h - o * h;
            break;
        case SlideLeft:
            xL = x - o * w;
            xR = x + w - o * w;
            break;
        case SlideUp:
            zB = z + o * h;
            zT = z + h + o * h;
            break;
        case SlideRight:
            xL = x + o * w;
            xR = x + w + o * w;
            break;
        default:
            break;
    }
    LeafQuad q = upright(xL, xR, y, zB, zT, e);
    // Hiding leaves keep the picture's scale and lose the part gone into the wall, lintel or floor.
    const float uStep = o / 8.0f, vStep = o / 4.0f;
    switch (style) {
        case HideLeft:
            for (Corner c : {BottomLeft, TopLeft}) q[c].u = toward(q[c].u, e.uR, uStep);
            break;
        case HideUp:
            for (Corner c : {TopLeft, TopRight}) q[c].v = toward(q[c].v, e.vB, vStep);
            break;
        case HideRight:
            for (Corner c : {BottomRight, TopRight}) q[c].u = toward(q[c].u, e.uL, uStep);
            break;
        case HideDown:
            for (Corner c : {BottomLeft, BottomRight}) q[c].v = toward(q[c].v, e.vT, vStep);
            break;
        default:
            break;
    }
    return q;
}

// HideSplitVertical: the upper half hides up, the lower half down; flipY mirrors each half within itself.
std::vector<LeafQuad> splitVertical(float o, float x, float y, float z, float w, float h, const LeafPicture& p,
                                    const Edges& e) {
    const float vM = (p.v1 + p.v2) / 2.0f;
    Edges upper = e, lower = e;
    upper.vT = p.flipY ? vM : p.v1;
    upper.vB = p.flipY ? p.v1 : vM;
    lower.vT = p.flipY ? p.v2 : vM;
    lower.vB = p.flipY ? vM : p.v2;
    LeafQuad top = upright(x, x + w, y, z + h / 2.0f + o * h / 2.0f, z + h, upper);
    LeafQuad bottom = upright(x, x + w, y, z, z + h / 2.0f - o * h / 2.0f, lower);
    for (Corner c : {TopLeft, TopRight}) top[c].v = toward(top[c].v, upper.vB, o / 8.0f);
    for (Corner c : {BottomLeft, BottomRight}) bottom[c].v = toward(bottom[c].v, lower.vT, o / 8.0f);
    return {top, bottom};
}

// HideSplitHorizontal and SlideSplitHorizontal: the halves part left and right, hidden or whole (slide);
// flipX mirrors each half.
std::vector<LeafQuad> splitHorizontal(bool slide, float o, float x, float y, float z, float w, float h,
                                      const LeafPicture& p, const Edges& e) {
    const float uM = (p.u1 + p.u2) / 2.0f;
    Edges left = e, right = e;
    left.uL = p.flipX ? uM : p.u1;
    left.uR = p.flipX ? p.u1 : uM;
    right.uL = p.flipX ? p.u2 : uM;
    right.uR = p.flipX ? uM : p.u2;
    const float half = w / 2.0f, shift = o * w / 2.0f;
    if (slide) {
        return {upright(x - shift, x + half - shift, y, z, z + h, left),
                upright(x + half + shift, x + w + shift, y, z, z + h, right)};
    }
    LeafQuad l = upright(x, x + half - shift, y, z, z + h, left);
    LeafQuad r = upright(x + half + shift, x + w, y, z, z + h, right);
    for (Corner c : {BottomLeft, TopLeft}) l[c].u = toward(l[c].u, left.uR, o / 16.0f);
    for (Corner c : {BottomRight, TopRight}) r[c].u = toward(r[c].u, right.uL, o / 16.0f);
    return {l, r};
}

}  // namespace

std::vector<LeafQuad> doorLeafQuads(std::int32_t openStyle, float opening, float x, float y, float z, float w, float h,
                                    const LeafPicture& picture, bool shadow) {
    Edges e{picture.u1, picture.u2, picture.v1, picture.v2};
    if (picture.flipX) std::swap(e.uL, e.uR);
    if (picture.flipY) std::swap(e.vT, e.vB);
    std::vector<LeafQuad> quads;
    if (openStyle < 0 || openStyle >= DoorOpenStyleCount) return quads;
    const auto style = static_cast<DoorOpenStyle>(openStyle);
    if (style == DoorOpenStyle::HideSplitVertical) {
        quads = splitVertical(opening, x, y, z, w, h, picture, e);
    } else if (style >= DoorOpenStyle::HideSplitHorizontal) {
        quads = splitHorizontal(style == DoorOpenStyle::SlideSplitHorizontal && !shadow, opening, x, y, z, w, h,
                                picture, e);
    } else {
        quads.push_back(singleQuad(style, opening, x, y, z, w, h, e, shadow));
    }
    if (shadow) {
        // Laid flat toward the south: each corner as far south of the plane as it stood high, at the base.
        for (LeafQuad& q : quads) {
            for (LeafCorner& c : q) {
                c.y += c.z;
                c.z = z;
            }
        }
    }
    return quads;
}

}  // namespace yeb
