// One pass of the frame loop on an empty world at 800 x 600, offscreen, on a stepped clock: against a bare clear
// and present on the same device, and on no device at all (the shell's own cost).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/shell/frame_loop.h"
#include "app/shell/world_update.h"
#include "bench/quiet_shell.h"
#include "render/device/graphics.h"

namespace yeb {
namespace {

// A window that is always in front, never lost, and asks to quit after the passes it was given.
class BenchHost final : public FrameHost {
  public:
    explicit BenchHost(GameState& state) : state_(state) {}
    int remaining = 0;
    void processPassEvents() override {
        if (remaining-- <= 0) state_.quitRequested = -1;
    }
    void processEvents() override {}
    bool deviceExists() override { return true; }
    std::int32_t testCooperativeLevel() override { return 0; }
    void resetDevice(const PresentParameters&) override {}
    bool isForeground() override { return true; }
    void clientSize(std::int32_t& width, std::int32_t& height) override {
        width = 800;
        height = 600;
    }
    void setTopmost(bool) override {}
    void pollKeyboard(KeyStates& keys) override { keys.fill(0); }

  private:
    GameState& state_;
};

struct Device {
    Device() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::abort();
        window = std::make_unique<Window>("bench", 800, 600);
        PresentParameters params;
        params.windowed = 1;
        device = std::make_unique<GraphicsDevice>(*window, params);
    }
    void clearAndPresent() {
        device->clear(ClearTarget | ClearZBuffer | ClearStencil, 0xFF000000u, 1.0f, 0);
        device->beginScene();
        device->endScene();
        device->present();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<GraphicsDevice> device;
};

Device& sharedDevice() {
    static Device device;
    return device;
}

// No world: the frame head's stages run nothing and the player's input fields stay as they are.
class NoStages final : public WorldStages {
  public:
    void playerControl() override {}
    void actionTargets() override {}
    void lightsAndDoors(std::int32_t) override {}
    void projectiles(std::int32_t) override {}
    void weatherItemsSpawns(std::int32_t) override {}
    void vehicles(std::int32_t) override {}
    void dynamicObjectsAndFields(std::int32_t) override {}
    void characters(std::int32_t) override {}
    void turrets(std::int32_t) override {}
};
class NoInput final : public PlayerInput {
  public:
    void readInput() override {}
};

class Silent final : public MessageBoxes {
  public:
    MessageAnswer show(const MessageBoxRequest&) override { return MessageAnswer::Ok; }
};

// One game run's loop over an empty world; each run() is one pass, with draw as the frame's drawing.
struct EmptyWorldLoop final : FrameSteps {
    GameState state;
    View view;
    DisplayConfig display;
    DisplayOptions options;
    QuietShell services;
    NoStages stages;
    NoInput noInput;
    SteppedClock clock;
    BenchHost host{state};
    Silent boxes;
    std::function<void()> draw;
    FrameLoop loop{state, view, display, clock, host, boxes, *this};

    explicit EmptyWorldLoop(std::function<void()> draw) : draw(std::move(draw)) { state.players.emplace_back(); }
    void updateWorld() override { yeb::updateWorld({state, view, options, services, stages, noInput}); }
    void renderFrame() override { draw(); }
    void recalcView(bool, bool) override {}
    std::int32_t initResources(bool) override { return 0; }
    std::pair<std::int32_t, std::int32_t> fullScreenSize() override { return {800, 600}; }
    void pass() {
        state.quitRequested = 0;
        host.remaining = 1;
        mainLoop(loop);
    }
};

double microseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Both alternate in every iteration, so a busy machine slows them alike and the ratio holds.
void FrameLoopPass(benchmark::State& run) {
    Device& device = sharedDevice();
    EmptyWorldLoop loop([&device] { device.clearAndPresent(); });
    double passTotal = 0.0;
    double bareTotal = 0.0;
    for (auto _ : run) {
        const auto start = std::chrono::steady_clock::now();
        loop.pass();
        const auto middle = std::chrono::steady_clock::now();
        device.clearAndPresent();
        const auto end = std::chrono::steady_clock::now();
        passTotal += microseconds(middle - start);
        bareTotal += microseconds(end - middle);
    }
    const auto n = static_cast<double>(run.iterations());
    run.counters["pass_us"] = passTotal / n;
    run.counters["bare_us"] = bareTotal / n;
    run.counters["ratio"] = passTotal / bareTotal;
}
BENCHMARK(FrameLoopPass)->Unit(benchmark::kMicrosecond);

void FrameLoopPassWithoutDevice(benchmark::State& run) {
    EmptyWorldLoop loop([] {});
    for (auto _ : run) loop.pass();
}
BENCHMARK(FrameLoopPassWithoutDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
