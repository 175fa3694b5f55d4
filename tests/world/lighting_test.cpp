#include "world/lighting.h"

#include <cmath>
#include <random>
#include <set>

#include "base/error.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

constexpr std::int32_t Black = static_cast<std::int32_t>(0xFF000000u);
constexpr std::int32_t Blue = static_cast<std::int32_t>(0xFF0000FFu);

struct LightingTest : WorldFixture {
    Map* m = nullptr;

    void SetUp() override {
        m = &addMap(9, 9);
        m->ambientColour = Black;
    }
    Light& addLight(float x, float y, std::int32_t radius) {
        Light& light = m->lights.emplace_back();
        light.on = 1;
        light.x = x;
        light.y = y;
        light.radius = radius;
        light.angleStart = 0.0f;
        light.angleEnd = 6.2831855f;
        light.blue = 255;
        light.falloff = 1.0f;
        light.brightness = 1.0f;
        return light;
    }
    std::int32_t colourAt(std::int32_t x, std::int32_t y) {
        return computeLightColor(world, 0, x, y, WhiteColour, 255);
    }
};

TEST_F(LightingTest, WithoutLightsEveryCornerHasTheAmbientColour) {
    m->ambientColour = static_cast<std::int32_t>(0xFFFF0000u);
    buildLightGrid(world, 0, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
    EXPECT_EQ(m->lightGrid.columns, 11);
    EXPECT_EQ(m->lightGrid.rows, 11);
    EXPECT_EQ(m->lightGrid.cells, std::vector<std::int32_t>(121, static_cast<std::int32_t>(0xFFFF0000u)));
}

TEST_F(LightingTest, WithoutAMapTheBaseColourComesBackScaledByAlpha) {
    const auto base = static_cast<std::int32_t>(0xFF336699u);
    EXPECT_EQ(computeLightColor(world, -1, 5, 5, base, 255), base);
    EXPECT_EQ(static_cast<std::uint32_t>(computeLightColor(world, -1, 5, 5, base, 128)), 0x80336699u);
    // On a map the base colour modulates the light there.
    m->ambientColour = static_cast<std::int32_t>(0xFFFFFFFFu);
    EXPECT_EQ(computeLightColor(world, 0, 5, 5, base, 255), base);
}

TEST_F(LightingTest, ALightReachesExactlyItsRadius) {
    addLight(0.0f, 0.0f, 64);
    EXPECT_EQ(colourAt(64, 0), Blue);
    EXPECT_EQ(colourAt(65, 0), Black);
    EXPECT_EQ(colourAt(0, 0), Blue);
}

TEST_F(LightingTest, FalloffBrightnessAndSubtractionShapeTheColour) {
    Light& light = addLight(0.0f, 0.0f, 100);
    light.falloff = 0.0f;
    EXPECT_EQ(colourAt(50, 0), static_cast<std::int32_t>(0xFF000080u));  // half of 255, halves to even
    light.brightness = 4.0f;
    EXPECT_EQ(colourAt(50, 0), Blue);  // saturates at full
    light.falloff = 1.0f;
    light.brightness = 1.0f;
    m->ambientColour = Blue;
    light.subtractive = 1;
    light.brightness = 3.0f;
    EXPECT_EQ(colourAt(50, 0), Black);  // never below nothing
    light.on = 0;
    EXPECT_EQ(colourAt(50, 0), Blue);
}

TEST_F(LightingTest, AnglesAreMeasuredFromTheLightAndMayWrapThroughEast) {
    Light& light = addLight(160.0f, 160.0f, 100);
    light.angleStart = 5.5f;
    light.angleEnd = 0.8f;
    EXPECT_EQ(colourAt(224, 160), Blue);
    EXPECT_EQ(colourAt(96, 160), Black);
    light.angleStart = 1.5f;
    light.angleEnd = 1.6f;
    EXPECT_EQ(colourAt(160, 224), Blue);  // straight below: pi / 2
    EXPECT_EQ(colourAt(224, 160), Black);
}

TEST_F(LightingTest, WallsHideLightBelowTheirHeightAndDoorsUpTo64) {
    Light& light = addLight(16.0f, 176.0f, 300);
    m->collisionGrid.at(2, 5) = 16;  // stops what is below 256
    light.z = 100.0f;
    EXPECT_EQ(colourAt(160, 176), Black);
    EXPECT_EQ(colourAt(32, 176), Blue);  // the point's own side of the wall
    light.z = 300.0f;
    EXPECT_EQ(colourAt(160, 176), Blue);

    m->collisionGrid.at(2, 5) = 0;
    data.doorTypes.resize(1);
    Door door;
    door.doorType = 0;
    door.rect = Rect{70, 150, 80, 200};
    m->doors = {door};
    light.z = 64.0f;
    EXPECT_EQ(colourAt(160, 176), Black);
    light.z = 65.0f;
    EXPECT_EQ(colourAt(160, 176), Blue);
    m->doors[0].doorType = -1;
    light.z = 0.0f;
    EXPECT_EQ(colourAt(160, 176), Blue);
    m->blockingRects.push_back(BlockingRect{Rect{70, 150, 80, 200}, 32.0f});
    light.z = 1000.0f;  // blocking rectangles stop light at any height
    EXPECT_EQ(colourAt(160, 176), Black);
}

TEST_F(LightingTest, AreasAreClampedToTheGridAndNeedAWholeBuildFirst) {
    EXPECT_THROW(buildLightGrid(world, 0, 0, 0, 1, 1), Error);
    EXPECT_THROW(buildLightGrid(world, 1, WholeGrid, WholeGrid, WholeGrid, WholeGrid), Error);
    buildLightGrid(world, EveryMap, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
    EXPECT_EQ(m->lightGrid.cells, std::vector<std::int32_t>(121, Black));
    addLight(0.0f, 0.0f, 2000);
    buildLightGrid(world, 0, 2, 3, 2, 3);
    EXPECT_EQ(m->lightGrid.at(2, 3), Blue);
    EXPECT_EQ(m->lightGrid.at(3, 3), Black);
    buildLightGrid(world, 0, -5, -5, 1000, 1000);
    EXPECT_EQ(m->lightGrid.at(10, 10), Blue);
    EXPECT_EQ(m->lightGrid.at(0, 0), Blue);
}

TEST_F(LightingTest, AMapWithoutAGridHasOneCorner) {
    Map& hud = state.maps.append();
    hud.gridWidth = -1;
    hud.gridHeight = -1;
    hud.ambientColour = Blue;
    buildLightGrid(world, 1, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
    EXPECT_EQ(hud.lightGrid.cells, std::vector<std::int32_t>{Blue});
}

// The grid is lit in one walk over its corners; each corner must get the colour a single query there gives.
TEST_F(LightingTest, EveryCornerOfARelitGridHasTheColourOfASingleQueryThere) {
    std::mt19937 random(31);
    std::uniform_real_distribution<float> place(-100.0f, 420.0f), turn(-1.0f, 7.5f), unit(0.0f, 1.0f);
    for (std::size_t cell = 0; cell < m->collisionGrid.cells.size(); cell += 7) m->collisionGrid.cells[cell] = 16;
    m->ambientColour = static_cast<std::int32_t>(0xFF102030u);
    const float quarterTurns[] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f};
    for (int i = 0; i < 40; ++i) {
        Light& light = addLight(i % 5 == 0 ? std::round(place(random)) : place(random), place(random),
                                static_cast<std::int32_t>(random() % 200));
        light.angleStart = i % 3 == 0 ? quarterTurns[random() % 5] : turn(random);
        light.angleEnd = i % 4 == 0 ? quarterTurns[random() % 5] : turn(random);
        light.red = static_cast<std::uint8_t>(random() % 256);
        light.green = static_cast<std::uint8_t>(random() % 256);
        light.falloff = unit(random);
        light.brightness = unit(random) * 2.0f;
        light.subtractive = i % 6 == 0 ? 1 : 0;
        light.z = static_cast<float>(random() % 40);
    }
    buildLightGrid(world, 0, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
    for (std::int32_t i = 0; i < m->lightGrid.columns; ++i) {
        for (std::int32_t j = 0; j < m->lightGrid.rows; ++j) {
            ASSERT_EQ(m->lightGrid.at(i, j), colourAt(i * CellSize, j * CellSize)) << "corner " << i << ", " << j;
        }
    }
    std::set<std::int32_t> colours(m->lightGrid.cells.begin(), m->lightGrid.cells.end());
    // The lights overlap in many ways, not only in a few (the count moves a little with the compiler's
    // single-precision steps: 50 with clang, more with gcc).
    EXPECT_GE(colours.size(), 40u);
}

// Each light adds only to the corners near it; lights whose reach is hard to bound (far off the grid, past
// 2^24, not a number, infinite, of a radius that spans everything) must still light the grid, whole or in a
// part, exactly as single queries do.
TEST_F(LightingTest, LightsAtOddPlacesLightTheGridAsSingleQueriesDo) {
    struct Case {
        float x;
        float y;
        std::int32_t radius;
    };
    const Case cases[] = {
        {-150.0f, 100.0f, 200},       {420.0f, 420.0f, 100},      {16.5f, -2.5f, 90},
        {std::nanf(""), 40.0f, 100},  {40.0f, INFINITY, 100},     {-INFINITY, 40.0f, 100},
        {3e9f, 40.0f, 2147483647},    {1e8f, 64.0f, 100000000},   {33554436.0f, 32.0f, 33554400},
        {100.0f, 100.0f, 2147483647}, {-1e30f, 0.0f, 2147483647}, {160.0f, 160.0f, 1},
        {-1e-7f, 64.0f, 32},          {64.0f, -1e-7f, 32},  // reach a corner a radius away once rounded
    };
    m->collisionGrid.at(4, 4) = 16;
    for (const Case& c : cases) {
        m->lights.clear();
        addLight(c.x, c.y, c.radius).red = 128;
        Light& second = addLight(150.0f, 90.0f, 120);
        second.subtractive = 1;
        second.angleStart = 1.0f;
        second.angleEnd = 5.0f;
        buildLightGrid(world, 0, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
        second.x = 170.0f;
        buildLightGrid(world, 0, 2, 1, 6, 4);
        for (std::int32_t i = 0; i < m->lightGrid.columns; ++i) {
            for (std::int32_t j = 0; j < m->lightGrid.rows; ++j) {
                // The part relit sees the moved light; the rest of the grid still shows where it stood.
                second.x = i >= 2 && i <= 6 && j >= 1 && j <= 4 ? 170.0f : 150.0f;
                ASSERT_EQ(m->lightGrid.at(i, j), colourAt(i * CellSize, j * CellSize))
                    << "light at " << c.x << ", " << c.y << " radius " << c.radius << ", corner " << i << ", " << j;
            }
        }
    }
}

}  // namespace
}  // namespace yeb::test
