// The device layer's create, list, release and reset flow against an injected graphics system.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <glm/ext/matrix_transform.hpp>
#include <set>
#include <stdexcept>

#include "base/error.h"
#include "render/device/graphics.h"
#include "render/device/standing_states.h"
#include "support/recording_message_boxes.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

// A graphics system answering from tables; devices it creates are real, on the given window.
class TableGraphicsSystem final : public GraphicsSystem {
  public:
    // Both tables are indexed by adapter number through at(), so an index past the end throws
    // std::out_of_range instead of reading stray memory. The list test depends on that throw.
    std::vector<AdapterIdentifier> adapters;
    std::vector<std::vector<DisplayMode>> modes;
    // A windowed device takes its back buffer format from this mode, so changing its format is how
    // a test simulates a different desktop.
    DisplayMode desktop{800, 600, 60, fmt::X8R8G8B8};
    std::set<std::uint32_t> acceptedDepthFormats;
    DeviceCaps caps;
    // Zero means success. Any other number is raised as an error from the matching call, which
    // lets a test stop device creation at a chosen step.
    std::int32_t capsFailure = 0;
    std::int32_t createFailure = 0;

    // Formats are appended in the order they are probed and stay until a test clears them, so the
    // vector shows both which formats were tried and in what sequence.
    std::vector<std::uint32_t> checkedFormats;
    std::uint32_t createdWithFlags = 0;

    int adapterCount() override { return static_cast<int>(adapters.size()); }
    AdapterIdentifier adapterIdentifier(int adapter) override { return adapters.at(static_cast<size_t>(adapter)); }
    int adapterModeCount(int adapter) override {
        return static_cast<int>(modes.at(static_cast<size_t>(adapter)).size());
    }
    DisplayMode adapterMode(int adapter, int mode) override {
        return modes.at(static_cast<size_t>(adapter)).at(static_cast<size_t>(mode));
    }
    DisplayMode adapterDisplayMode(int) override { return desktop; }
    std::int32_t checkDeviceFormat(int, DeviceType, std::uint32_t, std::uint32_t usage, std::uint32_t,
                                   std::uint32_t format) override {
        EXPECT_EQ(usage, UsageDepthStencil);
        checkedFormats.push_back(format);
        // A format is refused by returning a number, not by raising, because a refusal here is an
        // ordinary answer that lets the caller go on to the next candidate.
        return acceptedDepthFormats.count(format) ? 0 : err::NotAvailable;
    }
    DeviceCaps deviceCaps(int, DeviceType) override {
        if (capsFailure != 0) raise(capsFailure);
        return caps;
    }
    std::unique_ptr<GraphicsDevice> createDevice(int, DeviceType, Window& window, std::uint32_t flags,
                                                 const PresentParameters& params) override {
        // The failure check comes before the flags are recorded, so a failed creation leaves
        // createdWithFlags at the value of the last successful one.
        if (createFailure != 0) raise(createFailure);
        createdWithFlags = flags;
        return std::make_unique<GraphicsDevice>(window, params);
    }
};

class DeviceLayer : public ::testing::Test {
  protected:
    DeviceLayer() : screen(64, 48) {
        auto owned = std::make_unique<TableGraphicsSystem>();
        // The raw pointer is taken before the move because owned is null afterwards. It lets tests
        // alter the tables while graphics owns the object.
        system = owned.get();
        graphics.system = std::move(owned);
    }
    // A format of 0 asks for a windowed device and any other value for full screen in that format.
    // The size, refresh rate and back buffer count are fixed, so tests can check whether they were
    // used or dropped.
    int create(std::int32_t format, std::int32_t depthFormat) {
        return createDevice(graphics, settings, screen.window(),
                            {.width = 640,
                             .height = 480,
                             .format = format,
                             .refreshRate = 75,
                             .backBufferCount = 1,
                             .depthFormat = depthFormat},
                            boxes);
    }

    // Members are destroyed in reverse order, so with screen declared before graphics the device
    // goes away before the window it was created on.
    test::HeadlessScreen screen;
    Graphics graphics;
    // Not owned: it points into graphics.system and must not be used once closeGraphicsSystem has
    // run.
    TableGraphicsSystem* system = nullptr;
    RenderSettings settings;
    test::RecordingMessageBoxes boxes;
};

// The fallback order is 75, 79, 73, 80, entered at the format asked for and followed to the end.
// Asking for 79 when only 75 is accepted tries 79, 73 and 80, then gives up with 0. A format
// outside the chain is tried alone.
TEST_F(DeviceLayer, DepthFormatsFallBackAlongTheChainOnly) {
    struct Case {
        std::uint32_t asked;
        std::set<std::uint32_t> accepted;
        std::uint32_t chosen;
        std::vector<std::uint32_t> tried;
    };
    const Case cases[] = {
        {75, {80}, 80, {75, 79, 73, 80}},
        {75, {75, 80}, 75, {75}},
        {79, {75}, 0, {79, 73, 80}},  // never walked backwards
        {73, {79, 80}, 80, {73, 80}},
        {77, {75, 80}, 0, {77}},  // not in the chain: no fallback
        {80, {}, 0, {80}},
        {77, {77}, 77, {77}},
    };
    for (const Case& c : cases) {
        system->acceptedDepthFormats = c.accepted;
        // The fixture lives through all the cases, so probes and message boxes from the previous
        // case must be cleared or the comparisons below would count them too.
        system->checkedFormats.clear();
        boxes.shown.clear();
        // Creation returns 0 even when no depth format is accepted: the missing depth buffer costs
        // a message box, not the device.
        ASSERT_EQ(create(0, static_cast<std::int32_t>(c.asked)), 0);
        SCOPED_TRACE(testing::Message() << "asked " << c.asked);
        EXPECT_EQ(system->checkedFormats, c.tried);
        EXPECT_EQ(graphics.presentParams.autoDepthStencilFormat, c.chosen);
        EXPECT_EQ(graphics.presentParams.enableAutoDepthStencil, c.chosen != 0 ? 1u : 0u);
        if (c.chosen != 0) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            // This has to be an ASSERT, since the lines below index the first box and would read
            // past the end of an empty list.
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, u"Could not create depth buffer.");
            EXPECT_EQ(boxes.shown[0].caption, u"Depth Buffer Warning");
            EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Information);
            EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::Ok);
        }
        EXPECT_NE(graphics.device, nullptr);
    }
}

TEST_F(DeviceLayer, DepthFormatZeroTestsNothingAndShowsNothing) {
    ASSERT_EQ(create(0, 0), 0);
    EXPECT_TRUE(system->checkedFormats.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(graphics.presentParams.enableAutoDepthStencil, 0u);
}

TEST_F(DeviceLayer, WindowedAndFullScreenPresentParameters) {
    system->acceptedDepthFormats = {75};
    ASSERT_EQ(create(0, 75), 0);
    // A reference, not a copy: after the second create below, p shows the full-screen parameters
    // without being fetched again.
    const PresentParameters& p = graphics.presentParams;
    EXPECT_EQ(p.windowed, 1u);
    // The request still says 640 x 480 at 75 Hz with one back buffer. Windowed mode replaces each
    // of these with 0.
    EXPECT_EQ(p.backBufferCount, 0u);
    EXPECT_EQ(p.backBufferWidth, 0u);
    EXPECT_EQ(p.backBufferHeight, 0u);
    EXPECT_EQ(p.fullScreenRefreshRate, 0u);
    EXPECT_EQ(p.swapEffect, 2u);
    EXPECT_EQ(p.backBufferFormat, system->desktop.format);
    EXPECT_EQ(p.multiSampleType, 0u);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.presentationInterval, 0u);
    EXPECT_EQ(p.deviceWindow, reinterpret_cast<std::uintptr_t>(screen.window().sdl()));
    EXPECT_EQ(graphics.desktopMode, system->desktop);
    // A windowed device takes the window's client size.
    EXPECT_EQ(graphics.device->backBufferWidth(), 64);
    EXPECT_EQ(graphics.device->backBufferHeight(), 48);

    // A nonzero format switches the same Graphics to full screen, and now the requested size, rate
    // and count go through unchanged.
    ASSERT_EQ(create(static_cast<std::int32_t>(fmt::R5G6B5), 75), 0);
    EXPECT_EQ(p.windowed, 0u);
    EXPECT_EQ(p.backBufferCount, 1u);
    EXPECT_EQ(p.backBufferWidth, 640u);
    EXPECT_EQ(p.backBufferHeight, 480u);
    EXPECT_EQ(p.fullScreenRefreshRate, 75u);
    EXPECT_EQ(p.swapEffect, 2u);
    EXPECT_EQ(p.backBufferFormat, fmt::R5G6B5);
    EXPECT_EQ(graphics.device->backBufferWidth(), 640);
}

TEST_F(DeviceLayer, WindowedOnAPalettisedDesktopIsRefusedChangingNothing) {
    for (const std::uint32_t palettised : {fmt::P8, fmt::A8P8}) {
        system->desktop.format = palettised;
        // Windowed creation would write 0 here and full screen the requested 1, so a surviving 7
        // shows that the parameters were not touched.
        graphics.presentParams.backBufferCount = 7;
        const PresentParameters before = graphics.presentParams;
        EXPECT_EQ(create(0, 75), err::InvalidDevice);
        EXPECT_EQ(graphics.presentParams, before);
        EXPECT_EQ(graphics.device, nullptr);
        // No probes at all means the refusal comes before the depth format search. The list is not
        // cleared between the two passes, so this covers both formats.
        EXPECT_TRUE(system->checkedFormats.empty());
    }
}

TEST_F(DeviceLayer, VertexProcessingFollowsTheTransformCapability) {
    system->caps.devCaps = DeviceCaps::HwTransformAndLight;
    ASSERT_EQ(create(0, 0), 0);
    EXPECT_EQ(system->createdWithFlags, CreateHardwareVertexProcessing);
    // The capabilities are read again on each creation, so the second device follows the changed
    // value and not the first answer.
    system->caps.devCaps = 0;
    ASSERT_EQ(create(0, 0), 0);
    EXPECT_EQ(system->createdWithFlags, CreateSoftwareVertexProcessing);
}

TEST_F(DeviceLayer, AFailingCallReturnsItsNumberAndKeepsTheOldDevice) {
    ASSERT_EQ(create(0, 0), 0);
    // Kept only to compare addresses: a failed creation must leave this very device in place, not
    // an equivalent new one.
    GraphicsDevice* const old = graphics.device.get();
    system->capsFailure = err::NotAvailable;
    EXPECT_EQ(create(0, 0), err::NotAvailable);
    EXPECT_EQ(graphics.device.get(), old);
    // The capability failure must be lifted first, otherwise creation would stop there and never
    // reach the failure set on the next line.
    system->capsFailure = 0;
    system->createFailure = err::OutOfVideoMemory;
    EXPECT_EQ(create(0, 0), err::OutOfVideoMemory);
    EXPECT_EQ(graphics.device.get(), old);
}

TEST_F(DeviceLayer, ANewDeviceStartsWithTheLastVertexFormat) {
    // Set while there is no device yet: the format is remembered in graphics and applied when a
    // device is created.
    graphics.vertexFormat = ScreenVertexFormat;
    ASSERT_EQ(create(0, 0), 0);
    EXPECT_EQ(graphics.device->vertexShader(), ScreenVertexFormat);
}

TEST_F(DeviceLayer, ListsFillFromTheSystemAndAnEmptyAnswerKeepsThePreviousList) {
    AdapterIdentifier first;
    first.description = "first";
    system->adapters = {first};
    // Adapter 0 has two modes and adapter 1 has none. The mode table is separate from the adapter
    // list, so adapter 1 can be asked for although only one adapter is listed.
    system->modes = {{{640, 480, 60, fmt::X8R8G8B8}, {800, 600, 75, fmt::R5G6B5}}, {}};
    enumAdapters(graphics);
    ASSERT_EQ(graphics.adapters.size(), 1u);
    EXPECT_EQ(graphics.adapters[0].description, "first");
    enumDisplayModes(graphics, 0);
    ASSERT_EQ(graphics.displayModes.size(), 2u);
    EXPECT_EQ(graphics.displayModes[1], (DisplayMode{800, 600, 75, fmt::R5G6B5}));

    enumDisplayModes(graphics, 1);  // an adapter with no modes
    EXPECT_EQ(graphics.displayModes.size(), 2u);
    system->adapters.clear();
    enumAdapters(graphics);
    EXPECT_EQ(graphics.adapters.size(), 1u);
    // Index 5 is past the two entries of the mode table, so at() throws. Unlike createDevice,
    // which turns a raised error into a returned number, this call lets the exception through.
    EXPECT_THROW(enumDisplayModes(graphics, 5), std::out_of_range);  // a failing call reaches the caller
}

TEST_F(DeviceLayer, ReleaseDropsTheDeviceBeforeTheSystem) {
    ASSERT_EQ(create(0, 0), 0);
    prepareScreenVertices(graphics);
    EXPECT_TRUE(graphics.screenVerticesReady);
    releaseScreenVertices(graphics);
    EXPECT_FALSE(graphics.screenVerticesReady);
    closeGraphicsSystem(graphics);
    EXPECT_EQ(graphics.device, nullptr);
    EXPECT_EQ(graphics.system, nullptr);
    // With the system gone, creation reports ObjectNotSet as a return value instead of using the
    // null pointer.
    EXPECT_EQ(createDevice(graphics, settings, screen.window(), DeviceRequest{}, boxes), err::ObjectNotSet);
}

TEST(GraphicsObjects, RootThenGraphicsSystemFromSdl) {
    Graphics graphics;
    // The order is fixed: startVideo has to succeed before the graphics system can be opened, and
    // trying it earlier returns an error number.
    EXPECT_EQ(openGraphicsSystem(graphics), err::ObjectNotSet);
    ASSERT_EQ(startVideo(graphics), 0);
    // Eight unit steps as x and y pairs, starting at (-1, 0) and turning through (0, -1), (1, 0)
    // and (0, 1), so neighbouring entries are an eighth of a turn apart.
    const DirectionSteps expected = {{{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
    EXPECT_EQ(graphics.directionSteps, expected);
    ASSERT_EQ(openGraphicsSystem(graphics), 0);
    enumAdapters(graphics);
    EXPECT_GE(graphics.adapters.size(), 1u);

    // The real system on a headless window: windowed device with the first depth format it accepts.
    {
        // The inner scope destroys the window before stopVideo runs, and closeGraphicsSystem at
        // its end drops the device while its window still exists.
        Window window("device", 32, 24);
        test::RecordingMessageBoxes boxes;
        ASSERT_EQ(createDevice(graphics, RenderSettings{}, window, DeviceRequest{}, boxes), 0);
        EXPECT_EQ(graphics.presentParams.autoDepthStencilFormat, fmt::D24S8);
        EXPECT_EQ(graphics.device->backBufferWidth(), 32);
        EXPECT_EQ(createDevice(graphics, RenderSettings{0, 2}, window, DeviceRequest{}, boxes), err::NotAvailable);
        closeGraphicsSystem(graphics);
    }
    stopVideo(graphics);
    EXPECT_FALSE(graphics.videoStarted);
}

// Each channel takes a scale and an offset, and entry i is i times the scale plus the offset,
// rounded and held to 0 to 65535. Red at 300: 218 gives 65400, while 219 would give 65700 and
// stops at 65535. Green with offset -300: entry 1 would be -44 and becomes 0, entry 2 is 512 - 300
// = 212.
TEST(GraphicsServices, GammaRampScalesRoundsAndClamps) {
    const GammaRamp identity = buildGammaRamp(256.0f, 0, 256.0f, 0, 256.0f, 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(identity.red[i], 256 * i);
        EXPECT_EQ(identity.blue[i], 256 * i);
    }
    const GammaRamp bright = buildGammaRamp(300.0f, 0, 256.0f, -300, 0.5f, 0);
    EXPECT_EQ(bright.red[255], 65535);
    EXPECT_EQ(bright.red[218], 65400);
    EXPECT_EQ(bright.red[219], 65535);
    EXPECT_EQ(bright.green[0], 0);
    EXPECT_EQ(bright.green[1], 0);
    EXPECT_EQ(bright.green[2], 212);
    EXPECT_EQ(bright.blue[1], 0);  // 0.5 rounds to even
    EXPECT_EQ(bright.blue[3], 2);  // 1.5 rounds to even
}

// Stands in for a system cursor whose visibility is a counter: each call moves it by one and
// returns the new value, and the cursor counts as shown from 0 upwards.
class CountingCursor final : public Cursor {
  public:
    explicit CountingCursor(int start) : counter(start) {}
    int showCursor(bool show) override {
        ++calls;
        return counter += show ? 1 : -1;
    }
    int counter;
    int calls = 0;
};

TEST(GraphicsServices, ShowCursorAlwaysCallsAndEndsInTheWantedState) {
    struct Case {
        int start;
        bool visible;
        int calls, end;
    };
    // At least one call is made, even when the state is already right: hiding from -1 ends at -2.
    // After that, calls repeat until the sign fits: showing from -2 passes -1 and stops at 0,
    // hiding from 2 passes 1 and 0 and stops at -1.
    for (const Case c : {Case{-1, false, 1, -2}, Case{-2, true, 2, 0}, Case{0, true, 1, 1}, Case{2, false, 3, -1}}) {
        CountingCursor cursor(c.start);
        showCursor(cursor, c.visible);
        EXPECT_EQ(cursor.calls, c.calls) << c.start;
        EXPECT_EQ(cursor.counter, c.end) << c.start;
    }
}

TEST(GraphicsServices, TopmostKeepsThePlaceAndSize) {
    // Declared before the window so that it is destroyed after it.
    test::VideoSession video;
    Window window("topmost", 40, 30);
    int x0, y0, w0, h0;
    SDL_GetWindowPosition(window.sdl(), &x0, &y0);
    window.clientSize(w0, h0);
    setTopmost(window, true);
    EXPECT_TRUE(window.topmost());
    setTopmost(window, false);
    EXPECT_FALSE(window.topmost());
    int x1, y1, w1, h1;
    SDL_GetWindowPosition(window.sdl(), &x1, &y1);
    window.clientSize(w1, h1);
    EXPECT_EQ(x0, x1);
    EXPECT_EQ(y0, y1);
    EXPECT_EQ(w0, w1);
    EXPECT_EQ(h0, h1);
}

TEST(GraphicsServices, ViewLookAtIsLeftHanded) {
    test::HeadlessScreen screen(8, 8);
    // The eye is at z -10 looking at the origin with y up. A left-handed view puts what lies ahead
    // at positive z, where a right-handed one would give -10.
    setViewLookAt(screen.device(), 0, 0, -10, 0, 0, 0, 0, 1, 0);
    const glm::vec4 origin = screen.device().transform(TransformState::View) * glm::vec4(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(origin.z, 10.0f);  // in front of the eye, at its distance
    setWorldIdentity(screen.device());
    EXPECT_EQ(screen.device().transform(TransformState::World), Matrix(1.0f));
}

// A frame that fails is dropped on its way out: the guard draws nothing of it, so it cannot fail again while the
// error passes (a second error there ended the program).
TEST(GraphicsServices, ASceneAlwaysEndsEvenWhenTheFrameFails) {
    test::HeadlessScreen screen(8, 8);
    GraphicsDevice& device = screen.device();
    device.clear(ClearTarget, test::colours::Black, 1.0f, 0);
    try {
        SceneScope scene(device);
        EXPECT_TRUE(device.inScene());
        device.setVertexShader(ScreenVertexFormat);
        // The half-pixel offsets line the corners up with pixel edges, so this strip of two
        // triangles covers the whole 8 x 8 target. If the failed frame were drawn, no pixel would
        // stay black.
        const ScreenVertex square[4] = {{-0.5f, 7.5f, 0, 1, test::colours::Red, 0, 0, 0},
                                        {-0.5f, -0.5f, 0, 1, test::colours::Red, 0, 0, 0},
                                        {7.5f, 7.5f, 0, 1, test::colours::Red, 0, 0, 0},
                                        {7.5f, -0.5f, 0, 1, test::colours::Red, 0, 0, 0}};
        device.drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, square);
        // Leaves the block by exception, so only the destructor of scene can end the scene.
        raise(err::DivisionByZero);
    } catch (const Error&) {
    }
    EXPECT_FALSE(device.inScene());
    EXPECT_TRUE(test::imagesMatch(device.readBackBuffer(), Image(8, 8, test::colours::Black), 0, "dropped-frame"));
    device.beginScene();  // the next frame can begin
    device.endScene();
}

TEST(StandingStates, FollowTheDetailOptions) {
    test::HeadlessScreen screen(8, 8);
    Graphics graphics;
    graphics.device = screen.takeDevice();
    // A Graphics without a device is refused with an Error. The temporary lives until the end of
    // the full expression, so the reference stays valid during the call.
    EXPECT_THROW(setStandingRenderStates(*std::make_unique<Graphics>(), DetailSettings{}), Error);
    setStandingRenderStates(graphics, DetailSettings{true, true, true});
    GraphicsDevice& d = *graphics.device;
    // The format is stored in graphics as well as set on the device, so a device created later
    // starts with it too.
    EXPECT_EQ(graphics.vertexFormat, ScreenVertexFormat);
    EXPECT_EQ(d.vertexShader(), ScreenVertexFormat);
    EXPECT_EQ(d.renderState(RenderState::Lighting), 0u);
    EXPECT_EQ(d.renderState(RenderState::SpecularEnable), 1u);
    EXPECT_EQ(d.renderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(d.renderState(RenderState::ShadeMode), rs::ShadeGouraud);
    EXPECT_EQ(d.renderState(RenderState::CullMode), rs::CullCcw);
    EXPECT_EQ(d.renderState(RenderState::AlphaTestEnable), 1u);
    // Together with the greater-or-equal test, a pixel with alpha 31 is discarded and one with
    // alpha 32 is kept.
    EXPECT_EQ(d.renderState(RenderState::AlphaRef), 32u);
    EXPECT_EQ(d.renderState(RenderState::AlphaFunc), rs::CmpGreaterEqual);
    EXPECT_EQ(d.renderState(RenderState::SrcBlend), rs::BlendSrcAlpha);
    EXPECT_EQ(d.renderState(RenderState::DestBlend), rs::BlendInvSrcAlpha);
    EXPECT_EQ(d.textureStageState(TextureStageState::AlphaOp), tss::OpModulate);
    EXPECT_EQ(d.textureStageState(TextureStageState::MagFilter), tss::FilterPoint);

    // The same device is used again, so states switched on by the first call must be switched off
    // explicitly here, not just left unset.
    setStandingRenderStates(graphics, DetailSettings{false, false, false});
    EXPECT_EQ(d.renderState(RenderState::SpecularEnable), 0u);
    EXPECT_EQ(d.renderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(d.renderState(RenderState::ShadeMode), rs::ShadeFlat);
}

}  // namespace
}  // namespace yeb
