// The frame loop on a stepped clock and a scripted window: frame times, pauses, size changes, a lost device,
// the full-screen toggle and the error boundary.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/frame_loop.h"
#include "base/error.h"
#include "platform/input/key_codes.h"
#include "support/recording_message_boxes.h"

namespace yeb {
namespace {

// One scripted pass of the window: what it reports while that pass runs.
struct PassScript {
    bool foreground = true;
    std::int32_t width = 800;
    std::int32_t height = 600;
    std::int32_t deviceTest = 0;  // 0 fine
    bool altReturn = false;
    std::uint32_t step = 16;
};

// Plays one PassScript per pass and logs the resets, topmost changes and lost-device event rounds,
// so a test can compare their order. When the scripts run out it requests the quit, which is what
// lets mainLoop return.
class ScriptedHost final : public FrameHost {
  public:
    ScriptedHost(GameState& state, SteppedClock& clock) : state_(state), clock_(clock) {}

    std::vector<PassScript> passes;
    std::vector<std::string> log;
    int resetFailures = 0;                // resets that fail from now on
    std::vector<std::int32_t> lostTests;  // answers of the tests while lost, then DeviceNotReset
    std::function<void()> whileLost;

    void processPassEvents() override {
        if (pass_ >= passes.size()) {
            state_.quitRequested = -1;
            return;
        }
        current_ = passes[pass_++];
        // The clock moves in the next pass's sleep, so it takes that pass's step now.
        if (pass_ < passes.size()) clock_.setStep(passes[pass_].step);
    }
    void processEvents() override {
        log.push_back("events");
        if (whileLost) whileLost();
    }
    bool deviceExists() override { return true; }
    // A lost pass answers in three stages: its own deviceTest first, then the queued lostTests one
    // by one, then DeviceNotReset. With deviceTest -1 and lostTests {-1, -1} the answers run -1,
    // -1, -1, DeviceNotReset.
    std::int32_t testCooperativeLevel() override {
        if (current_.deviceTest == 0) return 0;
        if (!inLostWait_) {
            inLostWait_ = true;
            return current_.deviceTest;
        }
        if (!lostTests.empty()) {
            const std::int32_t answer = lostTests.front();
            lostTests.erase(lostTests.begin());
            return answer;
        }
        inLostWait_ = false;
        current_.deviceTest = 0;
        return DeviceNotReset;
    }
    void resetDevice(const PresentParameters& params) override {
        // Logged before the failure is raised, so a refused reset shows in the log as well as one
        // that worked.
        log.push_back(params.windowed != 0 ? "reset windowed" : "reset full screen");
        if (resetFailures > 0) {
            --resetFailures;
            raise(err::Custom, u"reset refused");
        }
    }
    bool isForeground() override { return current_.foreground; }
    void clientSize(std::int32_t& width, std::int32_t& height) override {
        width = current_.width;
        height = current_.height;
    }
    void setTopmost(bool topmost) override { log.push_back(topmost ? "topmost" : "not topmost"); }
    void pollKeyboard(KeyStates& keys) override {
        keys.fill(0);
        if (current_.altReturn) keys[KeyLeftAlt] = keys[KeyReturn] = 0x80;
    }

  private:
    GameState& state_;
    SteppedClock& clock_;
    std::size_t pass_ = 0;
    PassScript current_;
    bool inLostWait_ = false;
};

struct Loop : ::testing::Test, FrameSteps {
    GameState state;
    View view;
    DisplayConfig display;
    SteppedClock clock{1000};
    // Built from references to state and clock, so it has to be declared after them, and
    // hostPointer after it.
    std::unique_ptr<ScriptedHost> hostHolder = std::make_unique<ScriptedHost>(state, clock);
    ScriptedHost* hostPointer = hostHolder.get();
    test::RecordingMessageBoxes boxes;
    std::vector<std::int32_t> frames;  // frameElapsedMs of each world update
    std::vector<std::string> calls;
    std::function<void()> onUpdate;

    Loop() { display.presentParams.windowed = 1; }
    ScriptedHost& host() { return *hostPointer; }
    // A new window and a clean slate for a second run in the same test.
    void again() {
        hostHolder = std::make_unique<ScriptedHost>(state, clock);
        hostPointer = hostHolder.get();
        boxes.shown.clear();
        state.quitRequested = 0;
        frames.clear();
    }
    void updateWorld() override {
        frames.push_back(view.frameElapsedMs);
        if (onUpdate) onUpdate();
    }
    void renderFrame() override { calls.push_back("render"); }
    void recalcView(bool, bool) override {
        calls.push_back("recalc " + std::to_string(view.screenWidth) + "x" + std::to_string(view.screenHeight));
    }
    std::int32_t initResources(bool reloadOnly) override {
        calls.push_back(reloadOnly ? "reload" : "load");
        return 0;
    }
    std::pair<std::int32_t, std::int32_t> fullScreenSize() override { return {1024, 768}; }
    bool run() {
        FrameLoop loop{state, view, display, clock, host(), boxes, *this};
        // processPassEvents sets the step for the pass after the one it starts, so the first pass
        // needs its step set here.
        if (!host().passes.empty()) clock.setStep(host().passes[0].step);
        return mainLoop(loop);
    }
};

TEST_F(Loop, EachPassMeasuresItsStepCappedAt250) {
    // The third pass advances the clock by 2000 ms but counts as 250, and the game clock adds up
    // the capped values: 16 + 0 + 250 + 16 = 282.
    host().passes = {{.step = 16}, {.step = 0}, {.step = 2000}, {.step = 16}};
    EXPECT_TRUE(run());
    EXPECT_EQ(frames, (std::vector<std::int32_t>{16, 0, 250, 16}));
    EXPECT_EQ(state.gameClockMs, 16 + 0 + 250 + 16);
}

TEST_F(Loop, TheTickCountWrapsToASmallPositiveFrame) {
    // 0xFFFFFFF0 + 32 wraps to 0x10 in 32 bits, yet the unsigned difference of the two readings is
    // still 32.
    clock = SteppedClock(0xFFFFFFF0u, 32);
    host().passes = {{.step = 32}};
    run();
    EXPECT_EQ(frames, std::vector<std::int32_t>{32});
}

TEST_F(Loop, BackgroundAndMinimisedTimeIsNotCounted) {
    // The two background passes move the clock by 1000 ms in all, yet the last frame measures 16,
    // so the time a frame is measured from has to move on during skipped passes.
    host().passes = {
        {.step = 16}, {.foreground = false, .step = 500}, {.foreground = false, .step = 500}, {.step = 16}};
    run();
    EXPECT_EQ(frames, (std::vector<std::int32_t>{16, 16}));
    EXPECT_EQ(calls, (std::vector<std::string>{"render", "render"}));
}

TEST_F(Loop, AResizeResetsRecalculatesAndReloadsBeforeTheFrame) {
    // A height of 0 stands for a minimised window: the two middle passes give no reset,
    // recalculation or frame, so four passes leave two resets and two frames.
    host().passes = {{.width = 1024, .height = 700},
                     {.width = 1024, .height = 0},
                     {.width = 1024, .height = 0},
                     {.width = 640, .height = 480}};
    run();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"recalc 1024x700", "reload", "render", "recalc 640x480", "reload", "render"}));
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(host().log, (std::vector<std::string>{"reset windowed", "reset windowed"}));
}

TEST_F(Loop, ALostDeviceIsResetAndTheResourcesReloaded) {
    // The first -1 reveals the loss, the two queued answers each give one round of events, and
    // DeviceNotReset then leads to the reset. The lost pass runs no frame; the 16 belongs to the
    // second pass.
    host().passes = {{.deviceTest = -1}, {}};
    host().lostTests = {-1, -1};
    run();
    EXPECT_EQ(host().log, (std::vector<std::string>{"events", "events", "reset windowed"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"reload", "render"}));
    EXPECT_EQ(frames, std::vector<std::int32_t>{16});  // the wait is not counted
}

TEST_F(Loop, AFailedResetAsksRetryOrCancel) {
    // Both scripted losses meet a refused reset. Retry lets play go on to the second one, and
    // Cancel ends it there. The host would set quitRequested to -1 anyway once its passes ran out,
    // so the empty frames are what show that the third pass was not played.
    host().passes = {{.deviceTest = -1}, {.deviceTest = -1}, {}};
    host().resetFailures = 2;
    boxes.answers = {MessageAnswer::Retry, MessageAnswer::Cancel};
    run();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, u"Could not recreate Direct3D Device 8.");
    EXPECT_EQ(boxes.shown[0].caption, u"Direct3D Device 8 Error");
    EXPECT_EQ(boxes.shown[0].buttons, MessageButtons::RetryCancel);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(state.quitRequested, -1);
}

TEST_F(Loop, ClosingTheWindowWhileTheDeviceIsLostEndsTheWait) {
    host().passes = {{.deviceTest = -1}, {}};
    // A million lost answers would keep the wait going and fill the log; quitting in the first
    // round leaves a single "events" and no reset.
    host().lostTests.assign(1000000, -1);
    host().whileLost = [this] { state.quitRequested = -1; };
    run();
    EXPECT_EQ(host().log, std::vector<std::string>{"events"});
    EXPECT_TRUE(frames.empty());
}

TEST_F(Loop, AltReturnTogglesOncePerPress) {
    // Three passes with the keys down are one press; the fourth releases them and the fifth is a
    // second press. The host reports 800x600 during full screen too, and no reset follows from
    // that.
    host().passes = {{.altReturn = true}, {.altReturn = true}, {.altReturn = true}, {}, {.altReturn = true}};
    run();
    EXPECT_EQ(host().log, (std::vector<std::string>{"reset full screen", "topmost", "reset windowed", "not topmost"}));
    EXPECT_EQ(display.windowed, -1);
    EXPECT_EQ(calls[1], "recalc 1024x768");
}

TEST_F(Loop, AFailedToggleIsUndoneOnce) {
    // The first reset is refused, so the loop resets back to a window and shows one box. The
    // second pass releases the keys, which makes the third a new press, and that toggle succeeds.
    host().passes = {{.altReturn = true}, {}, {.altReturn = true}, {}};
    host().resetFailures = 1;
    run();
    // Back in a window, the next pass takes the client area again.
    EXPECT_EQ(host().log, (std::vector<std::string>{"reset full screen", "reset windowed", "not topmost",
                                                    "reset windowed", "reset full screen", "topmost"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, u"Change Resolution Error");
}

TEST_F(Loop, AFailedUndoOfAFailedToggleEndsPlay) {
    host().passes = {{.altReturn = true}, {}, {}};
    // One refusal is for the toggle and one for the undo, giving two boxes; the frame count of one
    // shows that the later passes were not played.
    host().resetFailures = 2;
    run();
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(state.quitRequested, -1);
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(Loop, ErrorsEndPlayWithTheirBox) {
    struct Case {
        int number;
        std::u16string caption;
    };
    for (const Case& c : {Case{err::MissingExport, u"DLL Error"}, Case{11, u"Critical Error #11"}}) {
        again();
        host().passes = {{}, {}, {}};
        onUpdate = [number = c.number] { raise(number); };
        EXPECT_FALSE(run());
        EXPECT_EQ(frames.size(), 1u);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_EQ(state.quitRequested, 0);
    }
    // boxes.shown still holds the last case, error 11. Searching with rfind from position 0 tests
    // that the text begins with the phrase.
    EXPECT_EQ(boxes.shown[0].text.rfind(u"An internal error occured.", 0), 0u);
    EXPECT_NE(boxes.shown[0].text.find(u"Division by zero"), std::u16string::npos);
}

TEST_F(Loop, AQuitBeforeTheFirstPassRunsNoFrame) {
    state.quitRequested = -1;
    host().passes = {{}};
    run();
    EXPECT_TRUE(frames.empty());
}

}  // namespace
}  // namespace yeb
