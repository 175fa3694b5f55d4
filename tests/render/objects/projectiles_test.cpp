// Shots and containers drawn through their looks: what keeps them on screen, and the states they leave.
#include <gtest/gtest.h>

#include <cmath>

#include "look_fixture.h"
#include "render/objects/map_items.h"
#include "render/objects/projectiles.h"

namespace yeb {
namespace {

using test::cellColour;
using test::part;

// Gives both layers one map and one small look to draw. Tests put a single object on the map, and
// most then compare the draw calls its layer adds, which shows whether it was kept or skipped.
class LookedObjects : public test::LookFixture {
  protected:
    LookedObjects() : LookFixture(128, 128) {
        Map& map = addWorldMap(4, 4);
        // All bits set is opaque white, so the ambient light leaves the cell colours as they are
        // and findColour can match them.
        map.ambientColour = -1;
        look = addLook({sheetFrame(1, 1, 16, 0)}, {{part(0, 0, 0)}});
    }
    Map& map() { return state.maps[0]; }
    // A look 128 long east to west and 8 across.
    std::int32_t addLongLook() {
        // Only the bounds are long; the picture is still 16 wide. That suits tests that count
        // draws, since what is kept depends on the bounds.
        const std::int32_t index = addLook({sheetFrame(1, 1, 16, 0)}, {{part(0, 0, 0)}});
        DynamicObjectType& t = data.dynamicObjectTypes[static_cast<std::size_t>(index)];
        t.boundsLeft = -64.0f;
        t.boundsRight = 64.0f;
        t.boundsTop = -4.0f;
        t.boundsBottom = 4.0f;
        return index;
    }
    // The camera is set before the count is read, so only the layer's own draws are counted.
    std::uint64_t drawsOf(void (*layer)(FrameContext&, std::int32_t)) {
        cameraOn(0);
        const std::uint64_t before = device().primitiveCalls();
        layer(frame, 0);
        return device().primitiveCalls() - before;
    }
    std::int32_t look = 0;
};

TEST_F(LookedObjects, AShotIsDrawnByItsLookAtItsAge) {
    Projectile& shot = map().projectiles.emplace_back();
    shot.look = look;
    shot.x = 64;
    shot.y = 72;
    shot.scaleX = shot.scaleY = shot.scaleZ = 1.0f;
    cameraOn(0);
    drawProjectiles(frame, 0);
    // The local projectile hides the fixture's shot(), so this-> is needed to reach it.
    const test::Found found = test::findColour(this->shot(), cellColour(0));
    EXPECT_EQ(found.width(), 16);
    EXPECT_EQ(found.centreX2(), 128);
    // Depth bias and culling must be back at these values afterwards, since whatever is drawn next
    // inherits them.
    EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
    EXPECT_EQ(device().renderState(RenderState::CullMode), rs::CullCcw);
}

TEST_F(LookedObjects, AShotStaysWhileItsTurnedLookReachesTheScreen) {
    const std::int32_t longLook = addLongLook();
    struct Case {
        std::int32_t look;
        float x, y, angle, z;
        std::uint64_t draws;
    };
    const float quarter = 1.5707964f;
    // The long look reaches 64 from its centre: at x -70 it ends at -6, off screen, and at -60 it
    // ends at 4. A quarter turn moves that reach to the y axis. At y 140 its north edge is at 136,
    // below the 128 rows, until the height of 20 brings it up to 116. The last two name no look.
    const Case cases[] = {
        {longLook, 64, 64, 0, 0, 1},        {longLook, -70, 64, 0, 0, 0},  {longLook, -60, 64, 0, 0, 1},
        {longLook, 64, -40, quarter, 0, 1},  // turned north to south, its tip reaches row 24
        {longLook, 64, -70, quarter, 0, 0}, {longLook, 64, 140, 0, 20, 1},  // raised 20: it shows 20 rows up
        {look + 5, 64, 64, 0, 0, 0},        {-1, 64, 64, 0, 0, 0},
    };
    for (const Case& c : cases) {
        map().projectiles.clear();
        Projectile& p = map().projectiles.emplace_back();
        p.look = c.look;
        p.x = c.x;
        p.y = c.y;
        p.z = c.z;
        p.angle = c.angle;
        p.scaleX = p.scaleY = p.scaleZ = 1.0f;
        EXPECT_EQ(drawsOf(drawProjectiles), c.draws) << "case " << &c - cases;
    }
}

TEST_F(LookedObjects, AContainerShowsItsLookEvenWhileItWaits) {
    const std::int32_t wide = addLook({sheetFrame(1, 1, 16, 0)}, {{part(0, 0, 0)}});
    data.dynamicObjectTypes[static_cast<std::size_t>(wide)].boundsRight = 400.0f;
    struct Case {
        std::int32_t look, x, respawn;
        std::uint64_t draws;
    };
    // The results fit a reach of 256, or the look's own bound where that is larger: -255 + 256 = 1
    // is kept and -256 + 256 = 0 is not, while the wide look is kept at -300 + 400 = 100 and
    // dropped at -400 + 400 = 0.
    const Case cases[] = {{look, 64, 0, 1},   {look, 64, 500, 1}, {look, -255, 0, 1},  {look, -256, 0, 0},
                          {wide, -300, 0, 1}, {wide, -400, 0, 0}, {look + 7, 64, 0, 0}};
    for (const Case& c : cases) {
        map().mapItems.clear();
        MapItem& item = map().mapItems.emplace_back();
        item.look = c.look;
        item.x = c.x;
        item.y = 64;
        item.face = 1;
        item.color = -1;
        item.respawnCounter = c.respawn;
        EXPECT_EQ(drawsOf(drawMapItems), c.draws) << "case " << &c - cases;
        // Checked for skipped items too, so culling must be as expected on every path out of the
        // layer.
        EXPECT_EQ(device().renderState(RenderState::CullMode), rs::CullCcw) << "case " << &c - cases;
    }
}

}  // namespace
}  // namespace yeb
