// One frame: which maps are drawn in which order through which layers, the hud switch, the clear, the states
// a frame leaves, the cameras and the fade.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame_fixture.h"
#include "render/frame/camera.h"
#include "render/frame/fade.h"
#include "render/frame/render_frame.h"
#include "render/map/ground_layer.h"

namespace yeb {
namespace {

using namespace test::colours;

// What the recording layers saw: (map, step) in order.
std::vector<std::pair<std::int32_t, int>> calls;

template <int Step>
void record(FrameContext&, std::int32_t map) {
    calls.emplace_back(map, Step);
}

template <int... Steps>
MapSteps recordingSteps(std::integer_sequence<int, Steps...>) {
    return MapSteps{record<Steps>...};
}
const MapSteps Recording = recordingSteps(std::make_integer_sequence<int, 18>{});

class Frame : public test::FrameFixture {
  protected:
    Frame() { calls.clear(); }
    Map& addInterfaceMap(const std::u16string& name, bool shown) {
        Map& m = state.maps.append();
        m.name = name;
        m.gridWidth = m.gridHeight = -1;
        m.isInterface = -1;
        m.shown = shown ? 1 : 0;
        return m;
    }
    std::vector<std::int32_t> mapsDrawn() const {
        std::vector<std::int32_t> maps;
        for (auto [map, step] : calls)
            if (step == 0) maps.push_back(map);
        return maps;
    }
};

TEST_F(Frame, DrawsTheActiveMapThenTheShownInterfaceMaps) {
    for (int m = 0; m < 6; ++m) state.maps.append();
    state.maps[5].isInterface = -1;
    state.maps[5].shown = 1;
    state.maps[3].isInterface = -1;
    state.maps[3].shown = 1;
    state.maps[1].isInterface = -1;  // not shown
    struct Case {
        std::int32_t follow, playerMap;
        std::vector<std::int32_t> order;
    };
    for (const Case& c : {Case{2, 0, {2, 3, 5}}, Case{3, 0, {3, 5}}, Case{9, 0, {3, 5}}, Case{-1, 4, {4, 3, 5}},
                          Case{-1, -1, {3, 5}}}) {
        state.cameraFollowMap = c.follow;
        state.players[0].mapIndex = c.playerMap;
        EXPECT_EQ(mapsToDraw(state), c.order) << c.follow << " " << c.playerMap;
    }
}

TEST_F(Frame, EachMapRunsItsLayersInOrderAndOnlyTheOnesItTakes) {
    addWorldMap(2, 2);                // 0, the player's
    addInterfaceMap(u"panel", true);  // 1
    data.display.showShadows = -1;
    renderFrame(frame, Recording);
    std::vector<std::pair<std::int32_t, int>> expected;
    for (int step = 0; step < 18; ++step)
        if (step != 6) expected.emplace_back(0, step);  // no fields on a world map
    for (int step = 0; step < 18; ++step)
        if (step != 4 && step != 16) expected.emplace_back(1, step);  // no shadows, not the player's map
    EXPECT_EQ(calls, expected);

    calls.clear();
    data.display.showShadows = 0;
    renderFrame(frame, Recording);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::pair<std::int32_t, int>{0, 4}), 0);
    EXPECT_FALSE(device().inScene());
}

TEST_F(Frame, TheHudIsLoadedOnceShownOnThePlayersMapAndHiddenElsewhere) {
    addWorldMap(2, 2);
    addWorldMap(2, 2);
    int loads = 0;
    frameServices.onLoadInterfaceMap = [&](std::u16string_view name) {
        ++loads;
        EXPECT_EQ(name, u"hud");
        addInterfaceMap(u"hud", false);
    };
    renderFrame(frame, Recording);
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(state.maps.upper(), 2);
    EXPECT_EQ(state.maps[2].shown, 0);  // seen by the next frame: shown there
    renderFrame(frame, Recording);
    EXPECT_EQ(state.maps[2].shown, 1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(mapsDrawn(), (std::vector<std::int32_t>{0, 0}));

    calls.clear();
    state.cameraFollowMap = 1;  // the camera elsewhere: hidden for the next frame, kept loaded
    renderFrame(frame, Recording);
    EXPECT_EQ(mapsDrawn(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(state.maps[2].shown, 0);
    state.cameraFollowMap = -1;
    state.hudWanted = 0;
    renderFrame(frame, Recording);
    EXPECT_EQ(state.maps[2].shown, 0);
    EXPECT_EQ(state.hudWanted, 0);
}

TEST_F(Frame, AGameWithoutAHudStopsAskingForIt) {
    addWorldMap(2, 2);
    int loads = 0;
    frameServices.onLoadInterfaceMap = [&](std::u16string_view) {
        ++loads;
        throw std::runtime_error("Interface file \"hud.yui\" cannot be found.");
    };
    renderFrame(frame, Recording);
    renderFrame(frame, Recording);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(state.hudWanted, 0);
    // A map named "Hud" (another case) or a world map named "hud" is not the hud.
    state.hudWanted = 1;
    state.maps[0].name = u"hud";
    addInterfaceMap(u"Hud", false);
    frameServices.onLoadInterfaceMap = [&](std::u16string_view) { addInterfaceMap(u"hud", false); };
    renderFrame(frame, Recording);
    EXPECT_EQ(state.maps[1].shown, 0);
    EXPECT_EQ(state.maps.upper(), 2);
}

TEST_F(Frame, ClearsTheStencilOnlyWhenTheDepthFormatHasOne) {
    for (auto [format, flags] : {std::pair{75u, 7u}, std::pair{79u, 7u}, std::pair{73u, 7u}, std::pair{80u, 3u},
                                 std::pair{77u, 3u}, std::pair{0u, 3u}}) {
        EXPECT_EQ(frameClearFlags(format), flags) << format;
    }
}

TEST_F(Frame, AFrameEndsInScreenFormatWithNoFogOrBiasLeftOver) {
    Map& fogged = addWorldMap(3, 3);
    fogged.fogOn = 1;
    fogged.fogColour = static_cast<std::int32_t>(0xFF336699u);
    fogged.fogStart = 10.0f;
    fogged.fogEnd = 500.0f;
    int windows = 0;
    frameServices.onDrawInterfaceWindows = [&] {
        ++windows;
        EXPECT_EQ(device().vertexShader(), ScreenVertexFormat);
    };
    renderFrame(frame);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(device().vertexShader(), ScreenVertexFormat);
    EXPECT_EQ(graphics.vertexFormat, ScreenVertexFormat);
    EXPECT_EQ(device().renderState(RenderState::FogEnable), 0u);
    EXPECT_EQ(device().renderState(RenderState::FogColor), 0xFF336699u);
    EXPECT_EQ(device().renderState(RenderState::FogEnd), floatBits(500.0f));
    EXPECT_EQ(device().renderState(RenderState::ZBias), 0u);
    EXPECT_EQ(device().renderState(RenderState::CullMode), rs::CullCcw);
    EXPECT_FALSE(device().inScene());
}

TEST_F(Frame, TheOrthographicCameraShowsMapPixelsAsScreenPixels) {
    // A checker of 32-pixel cells in two tiles, seen from (-40, 17): off the map stays black.
    Image sheet(256, 256, Black);
    test::fillRect(sheet, 0, 0, 32, 32, Red);
    test::fillRect(sheet, 32, 0, 64, 32, Blue);
    data.tilesets[0][0].texture = texture(sheet);
    Map& map = addWorldMap(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            map.layers[0].slotGrid.at(x, y) = 1;
            map.layers[0].tileGrid.at(x, y) = static_cast<std::uint8_t>((x + y) % 2);
        }
    cameraOn(0, -40, 17);
    EXPECT_EQ(frame.cameraTileX, -1);
    drawGround(frame, 0);
    Image expected(128, 96, Black);
    for (int sy = 0; sy < 96; ++sy)
        for (int sx = 0; sx < 128; ++sx) {
            const int mx = sx - 40, my = sy + 17;
            if (mx < 0 || my >= 160) continue;
            expected.at(sx, sy) = (mx / 32 + my / 32) % 2 == 0 ? Red : Blue;
        }
    EXPECT_TRUE(test::imagesMatch(shot(), expected, 0, "frame-ortho-checker"));
}

TEST_F(Frame, TiltedAndFreeCamerasFollowTheirMatrices) {
    // At the view target (the screen centre) every camera shows the same map pixel; off it the tilt squeezes
    // the floor: at a tilt of pi/3 a floor pixel d rows south of the target lies d sin(pi/3) rows lower.
    view.cameraOffsetX = 0;
    view.cameraOffsetY = 0;
    addWorldMap(4, 3);
    state.cameraAngle = 1.0471976f;  // pi / 3
    setMapCamera(frame, 0);
    const glm::mat4 ortho = device().transform(TransformState::Projection) * device().transform(TransformState::View);
    const auto toScreen = [&](const glm::mat4& m, float x, float y, float z) {
        const glm::vec4 clip = m * glm::vec4(x, y, z, 1.0f);
        return glm::vec2((clip.x / clip.w + 1.0f) * 64.0f, (1.0f - clip.y / clip.w) * 48.0f);
    };
    const glm::vec2 centre = toScreen(ortho, 64.5f, 48.5f, 0.0f);
    EXPECT_NEAR(centre.x, 64.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 48.0f, 1e-3f);
    const glm::vec2 south = toScreen(ortho, 64.5f, 48.5f + 20.0f, 0.0f);
    EXPECT_NEAR(south.y - 48.0f, 20.0f * std::sin(1.0471976f) * std::sqrt(2.0f), 1e-2f);
    EXPECT_NEAR(toScreen(ortho, 64.5f + 20.0f, 48.5f, 0.0f).x - 64.0f, 20.0f, 1e-3f);

    state.freeCamera = 1;
    state.cameraAngle = StartCameraAngle;
    setMapCamera(frame, 0);
    const glm::mat4 free = device().transform(TransformState::Projection) * device().transform(TransformState::View);
    // 1000 pixels from the target, a pixel east at the target spans cot(pi/8) / 1000 of the half-height, and
    // a pixel across the line of sight upward spans as much: the 4:3 picture is not stretched either way.
    const glm::vec2 east = toScreen(free, 64.5f + 10.0f, 48.5f, 0.0f);
    EXPECT_NEAR(east.x - 64.0f, 10.0f * 2.4142137f / 1000.0f * 48.0f, 1e-3f);
    EXPECT_NEAR(toScreen(free, 64.5f, 48.5f, 0.0f).y, 48.0f, 1e-3f);
    const glm::vec2 across =
        toScreen(free, 64.5f, 48.5f + 10.0f * std::sin(StartCameraAngle), -10.0f * std::cos(StartCameraAngle));
    EXPECT_NEAR(std::fabs(across.y - 48.0f), east.x - 64.0f, 1e-4f);
}

TEST_F(Frame, FogRampsLinearlyFromItsStartToItsEnd) {
    Image sheet(256, 256, White);
    data.tilesets[0][0].texture = texture(sheet);
    Map& map = addWorldMap(4, 3);
    for (auto& s : map.layers[0].slotGrid.cells) s = 1;
    map.fogOn = 1;
    map.fogColour = static_cast<std::int32_t>(0xFF000000u);
    // Eye distance 1000: the floor at the screen centre is 1000 away; from 990 to 1010 the fog closes in.
    map.fogStart = 990.0f;
    map.fogEnd = 1010.0f;
    cameraOn(0);
    drawGround(frame, 0);
    const Image image = shot();
    const int top = static_cast<int>(image.at(64, 2) & 0xFF), middle = static_cast<int>(image.at(64, 48) & 0xFF),
              bottom = static_cast<int>(image.at(64, 93) & 0xFF);
    // Northern floor lies farther from the eye: darker.
    EXPECT_LT(top, middle);
    EXPECT_LT(middle, bottom);
    EXPECT_NEAR(middle, 128, 6);
    device().setRenderState(RenderState::FogEnable, 0);
}

TEST_F(Frame, TheFadeCoversByItsClockOrAtOnce) {
    struct Case {
        std::uint8_t mode;
        std::int32_t kind, elapsed, length;
        std::optional<std::uint32_t> cover;
    };
    const Case cases[] = {
        {1, FadeNormal, 250, 1000, 0x40000000u},  // 63.75 rounds to 64
        {2, FadeNormal, 250, 1000, 0xBF000000u},  {1, FadeInstant, 1, 1000, 0xFF000000u},
        {1, FadeInstant, 0, 1000, std::nullopt},  {2, FadeInstant, 999, 1000, 0xFF000000u},
        {1, FadeNormal, 0, 0, 0xFF000000u},  // a fade of no length: hidden at once
        {2, FadeNormal, 0, 0, 0x00000000u},       {2, FadeInstant, 0, 0, std::nullopt},
        {1, FadeNormal, 5000, 1000, 0xFF000000u},  // clamped
        {0, FadeNormal, 250, 1000, std::nullopt}, {1, -1, 250, 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        state.fadeMode = c.mode;
        state.fadeKind = c.kind;
        state.fadeElapsed = c.elapsed;
        state.fadeDuration = c.length;
        EXPECT_EQ(fadeCover(state), c.cover) << "case " << (&c - cases);
    }
}

TEST_F(Frame, TheFadeIsDrawnOverTheWholeScreen) {
    state.fadeMode = 1;
    state.fadeKind = FadeNormal;
    state.fadeElapsed = 250;
    state.fadeDuration = 1000;
    device().clear(ClearTarget | ClearZBuffer, White, 1.0f, 0);
    device().setVertexShader(ScreenVertexFormat);
    drawFade(frame, 0);
    const Image image = shot();
    EXPECT_NEAR(static_cast<int>(image.at(0, 0) & 0xFF), 191, 1);
    EXPECT_NEAR(static_cast<int>(image.at(127, 95) >> 8 & 0xFF), 191, 1);
    state.fadeKind = FadeInstant;
    drawFade(frame, 0);
    EXPECT_EQ(shot().at(60, 60), Black);
}

}  // namespace
}  // namespace yeb
