// Clouds and rain: placed over the whole map from the shared random sequence in a fixed order, sized by the
// densities within a cap, kept across resizes; drawn in screen pixels where they meet the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

#include "base/random_source.h"
#include "look_fixture.h"
#include "render/objects/weather.h"

namespace yeb {
namespace {

using test::part;
namespace colours = test::colours;

// Hands out the given draws in order; running out is a fault of the test's hand-worked sequence.
class ScriptedDraws {
  public:
    explicit ScriptedDraws(std::initializer_list<float> draws) : draws_(draws) {}
    RandomDraw source() {
        return [this] {
            if (draws_.empty()) {
                ADD_FAILURE() << "more draws taken than scripted";
                return 0.0f;
            }
            const float r = draws_.front();
            draws_.pop_front();
            return r;
        };
    }
    std::size_t left() const { return draws_.size(); }

  private:
    std::deque<float> draws_;
};

// A look of a 16 x 16 box about its origin.
std::vector<DynamicObjectType> looks(std::size_t count) {
    std::vector<DynamicObjectType> types(count);
    for (auto& t : types) {
        t.boundsLeft = t.boundsTop = -8.0f;
        t.boundsRight = t.boundsBottom = 8.0f;
    }
    return types;
}

// Four cells by two (128 x 64 pixels), cloudy with the second look only, rainy with the first.
Map weatherMap() {
    Map m;
    m.gridWidth = 3;
    m.gridHeight = 1;
    m.ambientColour = static_cast<std::int32_t>(0xFF405060u);
    m.cloudLooks = {-1, 1, -1};
    m.cloudSpeedMin = 0.1f;
    m.cloudSpeedMax = 0.3f;
    m.cloudAlphaMin = 100;
    m.cloudAlphaMax = 200;
    m.rainLook = 0;
    m.rainSpeedMin = 1.0f;
    m.rainSpeedMax = 2.0f;
    m.rainAlphaMin = m.rainAlphaMax = 128;
    return m;
}

TEST(PlaceWeather, DrawsLookPositionSpeedAlphaAndFlipsInOrder) {
    const auto types = looks(2);
    Map m = weatherMap();
    m.cloudDensity = 0.125f;  // 8 cells: one cloud
    m.rainDensity = 0.125f;
    m.cloudRandomFlipH = m.cloudRandomFlipV = 1;
    // Cloud: a kind draw landing on a missing look and retried, x, y, speed, alpha, flip x (a half rounds to
    // even: no flip), flip y. Drop: x, y, speed, alpha.
    ScriptedDraws draws{0.1f, 0.5f, 0.5f, 0.25f, 0.5f, 0.5f, 0.5f, 0.75f, 0.0f, 0.75f, 0.25f, 0.9f};
    placeWeather(m, types, draws.source());
    EXPECT_EQ(draws.left(), 0u);
    ASSERT_EQ(m.cloudParticlesUpper, 0);
    const CloudParticle& c = m.cloudParticles[0];
    EXPECT_EQ(c.look, 1);
    EXPECT_FLOAT_EQ(c.x, 80.0f);  // 0.5 x (128 + 16) + 8: the box's left edge falls over the map and one box
    EXPECT_FLOAT_EQ(c.y, 28.0f);  // 0.25 x (64 + 16) + 8
    EXPECT_FLOAT_EQ(c.speed, 0.2f);
    EXPECT_EQ(static_cast<std::uint32_t>(c.colour), 0x96405060u);  // alpha floor(0.5 x 101 + 100) = 150
    EXPECT_EQ(c.flipX, 0);
    EXPECT_EQ(c.flipY, 1);
    ASSERT_EQ(m.rainParticlesUpper, 0);
    const RainParticle& r = m.rainParticles[0];
    EXPECT_FLOAT_EQ(r.x, 8.0f);
    EXPECT_FLOAT_EQ(r.y, 68.0f);
    EXPECT_FLOAT_EQ(r.speed, 1.25f);
    EXPECT_EQ(static_cast<std::uint32_t>(r.colour), 0x80405060u);
    EXPECT_EQ(m.rainParticles[0].animationMs, 0);
}

TEST(PlaceWeather, CountsFollowTheDensityWithinTheCap) {
    const auto types = looks(2);
    struct Case {
        const char* name;
        std::int32_t gridWidth, gridHeight;
        float density;
        std::int32_t count;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"no density", 3, 1, 0.0f, 0},
        {"a large map, sparse", 399, 399, 0.001f, 160},
        {"half a particle: round(-0.5) is 0", 3, 1, 0.0625f, 1},
        {"two and a half: round(1.5) is 2", 3, 1, 0.3125f, 3},
        {"interface map", -1, -1, 5.0f, 0},
        {"not a number", 3, 1, nan, 0},
        {"negative", 3, 1, -3.0f, 0},
        {"a script's huge density", 399, 399, 100.0f, MaxWeatherParticles},
        {"a script's huge density on a small map: what a frame draws", 47, 39, 1e30f,
         48 * 40 * MaxWeatherParticlesPerCell},
    };
    // Looks of 64 x 64 pixels, four cells each: a huge density covers the map once over, whatever its size, up
    // to the count that a list may hold on any map.
    std::vector<DynamicObjectType> wide = looks(2);
    for (auto& t : wide) {
        t.boundsLeft = t.boundsTop = -32.0f;
        t.boundsRight = t.boundsBottom = 32.0f;
    }
    for (const auto& [columns, count] : {std::pair{48, 48 * 40 / 4}, std::pair{8000, MaxWeatherParticles}}) {
        Map m = weatherMap();
        m.gridWidth = columns - 1;
        m.gridHeight = 39;
        m.cloudDensity = m.rainDensity = 1e30f;
        RandomSource random(7);
        placeWeather(m, wide, [&random] { return random.draw(); });
        EXPECT_EQ(m.cloudParticlesUpper + 1, count) << columns << " columns";
        EXPECT_EQ(m.rainParticlesUpper + 1, count) << columns << " columns";
    }
    for (const Case& c : cases) {
        Map m = weatherMap();
        m.gridWidth = c.gridWidth;
        m.gridHeight = c.gridHeight;
        m.cloudDensity = m.rainDensity = c.density;
        RandomSource random(7);
        placeWeather(m, types, [&random] { return random.draw(); });
        EXPECT_EQ(m.cloudParticlesUpper + 1, c.count) << c.name;
        EXPECT_EQ(m.rainParticlesUpper + 1, c.count) << c.name;
        EXPECT_GE(m.cloudParticles.size(), static_cast<std::size_t>(c.count)) << c.name;
    }
}

// Kinds below 0 (an unresolved look too) or beyond the table count as none: no clouds when no kind is valid,
// and the retry passes over them to the valid one.
TEST(PlaceWeather, OnlyValidCloudKindsArePicked) {
    const auto types = looks(2);
    struct Case {
        std::array<std::int32_t, 3> kinds;
        std::int32_t count;
    };
    const Case cases[] = {{{-1, -1, -1}, 0}, {{-2, -1, 5}, 0}, {{-2, 1, -1}, 10}, {{7, -1, 0}, 10}};
    for (const Case& c : cases) {
        Map m = weatherMap();
        m.cloudLooks = c.kinds;
        m.cloudDensity = 1.25f;
        RandomSource random(3);
        placeWeather(m, types, [&random] { return random.draw(); });
        EXPECT_EQ(m.cloudParticlesUpper + 1, c.count) << c.kinds[0] << " " << c.kinds[1] << " " << c.kinds[2];
        for (std::int32_t i = 0; i <= m.cloudParticlesUpper; ++i) {
            const std::int32_t look = m.cloudParticles[static_cast<std::size_t>(i)].look;
            EXPECT_TRUE(look == 0 || look == 1) << look;
        }
    }
}

TEST(PlaceWeather, ResizingKeepsWhatIsThereAndAnEmptiedListKeepsItsRecords) {
    const auto types = looks(2);
    Map m = weatherMap();
    m.rainLook = -1;
    m.cloudDensity = 0.5f;  // four clouds
    RandomSource random(11);
    const RandomDraw draw = [&random] { return random.draw(); };
    placeWeather(m, types, draw);
    ASSERT_EQ(m.cloudParticlesUpper, 3);
    for (CloudParticle& c : m.cloudParticles) {
        c.animationMs = 77;
        c.flipX = 1;
    }
    const std::vector<CloudParticle> before = m.cloudParticles;

    m.cloudDensity = 0.25f;  // two: the first two stay where they are
    placeWeather(m, types, draw);
    ASSERT_EQ(m.cloudParticlesUpper, 1);
    EXPECT_EQ(m.cloudParticles[1].x, before[1].x);

    m.cloudDensity = 0.0f;  // none: only the bound changes
    placeWeather(m, types, draw);
    EXPECT_EQ(m.cloudParticlesUpper, -1);
    EXPECT_EQ(m.cloudParticles.size(), 2u);

    m.cloudDensity = 0.375f;  // three: two placed anew over their old records, one fresh
    placeWeather(m, types, draw);
    ASSERT_EQ(m.cloudParticlesUpper, 2);
    EXPECT_NE(m.cloudParticles[0].x, before[0].x);
    EXPECT_EQ(m.cloudParticles[0].animationMs, 77);
    EXPECT_EQ(m.cloudParticles[0].flipX, 1);  // the map does not randomise flips
    EXPECT_EQ(m.cloudParticles[2].animationMs, 0);
}

class Weather : public test::LookFixture {
  protected:
    Weather() {
        // A 4 x 16 drop and a 16 x 16 cloud, their boxes 16 x 16 about the origin.
        DynamicObjectFrame drop = sheetFrame(1, 1, 16, 0);
        drop.width = 4;
        addLook({drop}, {{part(0, 0, 0)}});
        addLook({sheetFrame(1, 1, 16, 0)}, {{part(0, 0, 0)}});
        Map& m = addWorldMap(8, 6);
        m.cloudParticlesUpper = 0;
        m.cloudParticles.push_back({100.0f, 50.0f, 0.0f, 0, 1, -1, 0, 0});
        m.rainLook = 0;
        cameraOn(0, 40, 10);
    }
    Map& map() { return state.maps[0]; }
};

TEST_F(Weather, CloudsMeetingTheScreenAreDrawnShiftedByTheCameraOnly) {
    struct Case {
        float x;
        bool drawn;
    };
    // The screen's left edge is map pixel 40: a box ending there is off it.
    const Case cases[] = {{100.0f, true}, {32.0f, false}, {33.0f, true}, {40.0f + 128.0f + 8.0f, false}};
    for (const Case& c : cases) {
        map().cloudParticles[0].x = c.x;
        cameraOn(0, 40, 10);
        drawWeather(frame, 0);
        const test::Found f = test::findColour(shot(), test::cellColour(0));
        EXPECT_EQ(f.count > 0, c.drawn) << c.x;
        if (c.drawn && c.x == 100.0f) {
            EXPECT_EQ(f.centreX2(), 120);
            EXPECT_EQ(f.centreY2(), 80);
        }
    }
    EXPECT_EQ(device().vertexShader(), ScreenVertexFormat);
}

// The map is 256 x 192 pixels. A cloud straddling one of its edges shows only its half over the map, wherever the
// camera puts the map on the screen (a negative offset: a map that does not reach the screen's edge).
TEST_F(Weather, CloudsAreCutAtTheMapsEdge) {
    struct Case {
        const char* edge;
        float x, y;
        std::int32_t cameraX, cameraY;
        int width, height;
    };
    const Case cases[] = {
        {"inside", 100.0f, 50.0f, 40, 10, 16, 16}, {"left", 0.0f, 50.0f, -40, -10, 8, 16},
        {"right", 256.0f, 50.0f, 180, 10, 8, 16},  {"top", 60.0f, 0.0f, 0, -30, 16, 8},
        {"bottom", 60.0f, 192.0f, 0, 120, 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        map().cloudParticles[0].x = c.x;
        map().cloudParticles[0].y = c.y;
        cameraOn(0, c.cameraX, c.cameraY);
        drawWeather(frame, 0);
        const test::Found f = test::findColour(shot(), test::cellColour(0));
        EXPECT_EQ(f.width(), c.width);
        EXPECT_EQ(f.height(), c.height);
        EXPECT_FALSE(device().clipRect().on) << "the layers after draw uncut";
    }
}

TEST_F(Weather, FogIsSwitchedOffOnlyOnAMapThatHasIt) {
    for (std::uint8_t fog : {0, 1}) {
        map().fogOn = fog;
        device().setRenderState(RenderState::FogEnable, 1);
        drawWeather(frame, 0);
        EXPECT_EQ(device().renderState(RenderState::FogEnable), fog != 0 ? 0u : 1u) << int{fog};
    }
}

// Drops lean along their fall: a wind east turns them by -pi/4, a wind south leaves them upright.
TEST_F(Weather, DropsLeanWithTheWind) {
    map().cloudParticlesUpper = -1;
    map().rainParticlesUpper = 0;
    map().rainParticles.push_back({100.0f, 50.0f, 1.0f, 0, -1});
    struct Case {
        float wind;
        int width;
    };
    const Case cases[] = {{std::numbers::pi_v<float> / 2.0f, 4}, {0.0f, 14}, {std::numbers::pi_v<float>, 14}};
    for (const Case& c : cases) {
        map().cloudDirection = c.wind;
        cameraOn(0, 40, 10);
        drawWeather(frame, 0);
        saveShot("weather-drop-" + std::to_string(static_cast<int>(c.wind * 100)));
        const test::Found f = test::findColour(shot(), test::cellColour(0));
        EXPECT_NEAR(f.width(), c.width, 1) << c.wind;
    }
}

}  // namespace
}  // namespace yeb
