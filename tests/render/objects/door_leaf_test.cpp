// Door leaves: the quads of each open style worked out by hand for a leaf 32 x 64 at (0, plane 0, height 0)
// showing the sheet's first cell (u 0 to 1/8, v 0 to 1/4).
#include <gtest/gtest.h>

#include <vector>

#include "render/objects/door_leaf.h"

namespace yeb {
namespace {

// Filled by position in the table, so the order of the fields matters. The expected quads are
// compared by index, which means a style that splits the leaf must list its pieces in the order
// doorLeafQuads returns them.
struct Case {
    std::int32_t style;
    float opening;
    bool shadow, flipX, flipY;
    std::vector<LeafQuad> quads;
};

// E is also exactly half of Q (0.125 of 0.25), which is why the rows for style 18 use E as the v
// at the middle of the cell. Root is how far the free end of a 32 wide leaf moves along x and y
// when turned by 45 degrees.
constexpr float E = 0.125f, Q = 0.25f, Root = 22.627417f;  // a cell's width and height; 32 sin(pi/4)

// The corner order, bottom left, top left, bottom right, top right, has to match that of the quads
// under test, since corner k is compared with corner k.
LeafQuad quad(LeafCorner bl, LeafCorner tl, LeafCorner br, LeafCorner tr) {
    return {bl, tl, br, tr};
}
// An upright quad from xL to xR and zB to zT in plane 0, its texture u and v at its edges.
LeafQuad upright(float xL, float xR, float zB, float zT, float uL, float uR, float vT, float vB) {
    // Texture v grows downward while z grows upward, so the bottom corners take vB and the top
    // ones vT. A mirrored cell is written by swapping the two u or the two v values, leaving the
    // positions alone.
    return quad({xL, 0, zB, uL, vB}, {xL, 0, zT, uL, vT}, {xR, 0, zB, uR, vB}, {xR, 0, zT, uR, vT});
}
const LeafQuad Closed = upright(0, 32, 0, 64, 0, E, 0, Q);

TEST(DoorLeaf, EachStyleOpensAsWorkedOutByHand) {
    // Style 1 at -0.5 turns the leaf 45 degrees about x 0, so its free end lands at (22.63,
    // -22.63), north of the plane; style 2 turns about x 32, putting its left end at 32 - 22.63 =
    // 9.37. Style 9 at 0.25 moves the left edge in by 0.25 * 32 = 8 pixels and squeezes the whole
    // cell into the other 24, whereas style 11 cuts the cell and shows only the u range that
    // remains.
    const Case cases[] = {
        {0, 0.7f, false, false, false, {Closed}},
        {1, 0.0f, false, false, false, {Closed}},
        {19,
         0.0f,
         false,
         false,
         false,
         {upright(0, 16, 0, 64, 0, E / 2, 0, Q), upright(16, 32, 0, 64, E / 2, E, 0, Q)}},
        {18, 0.0f, false, false, false, {upright(0, 32, 32, 64, 0, E, 0, E), upright(0, 32, 0, 32, 0, E, E, Q)}},
        {1,
         -0.5f,
         false,
         false,
         false,
         {quad({0, 0, 0, 0, Q}, {0, 0, 64, 0, 0}, {Root, -Root, 0, E, Q}, {Root, -Root, 64, E, 0})}},
        {2,
         0.5f,
         false,
         false,
         false,
         {quad({32 - Root, Root, 0, 0, Q}, {32 - Root, Root, 64, 0, 0}, {32, 0, 0, E, Q}, {32, 0, 64, E, 0})}},
        {5,
         1.0f,
         false,
         false,
         false,
         {quad({32, 32, 0, 0, Q}, {32, 32, 64, 0, 0}, {32, 0, 0, E, Q}, {32, 0, 64, E, 0})}},
        {7, 1.0f, false, false, false, {upright(0, 0, 0, 64, 0, E, 0, Q)}},
        {8, 0.5f, false, false, false, {upright(0, 32, 32, 64, 0, E, 0, Q)}},
        {9, 0.25f, false, false, false, {upright(8, 32, 0, 64, 0, E, 0, Q)}},
        {10, 0.5f, false, false, false, {upright(0, 32, 0, 32, 0, E, 0, Q)}},  // the bottom stays at z
        {11, 0.5f, false, false, false, {upright(0, 16, 0, 64, E / 2, E, 0, Q)}},
        {11, 0.5f, false, true, false, {upright(0, 16, 0, 64, E / 2, 0, 0, Q)}},  // flipX keeps the right part
        {12, 0.5f, false, false, false, {upright(0, 32, 32, 64, 0, E, Q / 2, Q)}},
        {13, 1.0f, false, false, false, {upright(32, 32, 0, 64, 0, 0, 0, Q)}},
        {14, 0.5f, false, false, false, {upright(0, 32, 0, 32, 0, E, 0, Q / 2)}},
        {15, 1.0f, false, false, false, {upright(-32, 0, 0, 64, 0, E, 0, Q)}},
        {16, 0.5f, false, false, false, {upright(0, 32, 32, 96, 0, E, 0, Q)}},
        {17, 0.5f, false, false, false, {upright(16, 48, 0, 64, 0, E, 0, Q)}},
        {18,
         0.5f,
         false,
         false,
         false,
         {upright(0, 32, 48, 64, 0, E, E / 2, E), upright(0, 32, 0, 16, 0, E, E, Q - E / 2)}},
        {18, 0.0f, false, false, true, {upright(0, 32, 32, 64, 0, E, E, 0), upright(0, 32, 0, 32, 0, E, Q, E)}},
        {19,
         1.0f,
         false,
         false,
         false,
         {upright(0, 0, 0, 64, E / 2, E / 2, 0, Q), upright(32, 32, 0, 64, E / 2, E / 2, 0, Q)}},
        {19, 0.0f, false, true, false, {upright(0, 16, 0, 64, E / 2, 0, 0, Q), upright(16, 32, 0, 64, E, E / 2, 0, Q)}},
        {20,
         0.5f,
         false,
         false,
         false,
         {upright(-8, 8, 0, 64, 0, E / 2, 0, Q), upright(24, 40, 0, 64, E / 2, E, 0, Q)}},
        {21, 0.0f, false, false, false, {}},
        {255, 0.0f, true, false, false, {}},
        // Shadows lie flat toward the south at the base height, each corner as far south as it stood high.
        {0, 0.0f, true, false, false, {quad({0, 0, 0, 0, Q}, {0, 64, 0, 0, 0}, {32, 0, 0, E, Q}, {32, 64, 0, E, 0})}},
        {15,
         1.0f,
         true,
         false,
         false,
         {quad({0, 0, 0, E, Q}, {0, 64, 0, E, 0}, {0, 0, 0, E, Q}, {0, 64, 0, E, 0})}},  // as hiding: no width
        {20,
         0.5f,
         true,
         false,
         false,  // as the hidden halves of 19
         {quad({0, 0, 0, E / 4, Q}, {0, 64, 0, E / 4, 0}, {8, 0, 0, E / 2, Q}, {8, 64, 0, E / 2, 0}),
          quad({24, 0, 0, E / 2, Q}, {24, 64, 0, E / 2, 0}, {32, 0, 0, E * 0.75f, Q}, {32, 64, 0, E * 0.75f, 0})}},
    };
    for (const Case& c : cases) {
        // The leaf stands at the origin, so the expected corners are plain offsets. Only the
        // style, opening, flips and shadow flag change between cases.
        const std::vector<LeafQuad> got =
            doorLeafQuads(c.style, c.opening, 0, 0, 0, 32, 64, {0, 0, E, Q, c.flipX, c.flipY}, c.shadow);
        // This works because c is a reference into the array; with a copy the pointer difference
        // would mean nothing.
        const auto index = &c - cases;
        // Asserted rather than expected: the loops below index c.quads by the size of got, so a
        // surplus quad would read past its end. Styles 21 and 255 expect no quads, and for them
        // this is the whole check.
        ASSERT_EQ(got.size(), c.quads.size()) << "case " << index;
        for (std::size_t q = 0; q < got.size(); ++q) {
            for (std::size_t k = 0; k < 4; ++k) {
                const LeafCorner &a = got[q][k], &b = c.quads[q][k];
                // Positions may differ by a thousandth of a pixel, which absorbs the rounding of
                // sines and of the shortened Root. Texture coordinates are at most 0.25 here and
                // get a much tighter bound.
                EXPECT_NEAR(a.x, b.x, 1e-3f) << "case " << index << " quad " << q << " corner " << k;
                EXPECT_NEAR(a.y, b.y, 1e-3f) << "case " << index << " quad " << q << " corner " << k;
                EXPECT_NEAR(a.z, b.z, 1e-3f) << "case " << index << " quad " << q << " corner " << k;
                EXPECT_NEAR(a.u, b.u, 1e-6f) << "case " << index << " quad " << q << " corner " << k;
                EXPECT_NEAR(a.v, b.v, 1e-6f) << "case " << index << " quad " << q << " corner " << k;
            }
        }
    }
}

TEST(DoorLeaf, AShadowStartsAsFarSouthAsTheDoorIsRaised) {
    // The leaf stands at x 5 in plane 100 with its bottom raised to height 10. A corner's shadow
    // falls at the plane plus its own height, so the bottom edge gives 100 + 10 = 110 and the top
    // edge 100 + 10 + 64 = 174.
    const std::vector<LeafQuad> got = doorLeafQuads(0, 0, 5, 100, 10, 32, 64, {0, 0, E, Q, false, false}, true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0][0].y, 110.0f);  // bottom edge 10 south of the plane
    EXPECT_FLOAT_EQ(got[0][1].y, 174.0f);
    // The shadow lies at the door's base height, not on height 0, so its four corners share z 10.
    for (const LeafCorner& corner : got[0]) EXPECT_FLOAT_EQ(corner.z, 10.0f);
}

}  // namespace
}  // namespace yeb
