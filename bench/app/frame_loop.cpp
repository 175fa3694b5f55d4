// One pass of the frame loop on an empty world at 800 x 600, offscreen, on a stepped clock: against a bare clear
// and present on the same device, and on no device at all (the shell's own cost).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "app/frame_loop.h"
#include "app/world_update.h"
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

// Passes of mainLoop over an empty world; draw is the frame's drawing.
void runPasses(benchmark::State& run, const std::function<void()>& draw) {
    GameState state;
    state.players.emplace_back();
    View view;
    DisplayConfig display;
    DisplayOptions options;
    ShellServices services;
    WorldStages stages;
    SteppedClock clock;
    BenchHost host(state);
    class Silent final : public MessageBoxes {
      public:
        MessageAnswer show(const MessageBoxRequest&) override { return MessageAnswer::Ok; }
    } boxes;
    FrameLoop loop{state, view, display, clock, host, boxes};
    loop.updateWorld = [&] { updateWorld({state, view, options, services, stages, {}}); };
    loop.renderFrame = draw;
    for (auto _ : run) {
        state.quitRequested = 0;
        host.remaining = 1;
        mainLoop(loop);
    }
}

void MainLoopPass(benchmark::State& run) {
    Device& device = sharedDevice();
    runPasses(run, [&device] { device.clearAndPresent(); });
}
BENCHMARK(MainLoopPass)->Unit(benchmark::kMicrosecond);

void BareClearAndPresent(benchmark::State& run) {
    Device& device = sharedDevice();
    for (auto _ : run) device.clearAndPresent();
}
BENCHMARK(BareClearAndPresent)->Unit(benchmark::kMicrosecond);

void MainLoopPassWithoutDevice(benchmark::State& run) { runPasses(run, [] {}); }
BENCHMARK(MainLoopPassWithoutDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
