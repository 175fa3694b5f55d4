// The start menu left open: it waits for events and draws only when one comes, so five seconds of waiting should
// cost about as much processor time as five seconds of sleep. Reports both as a share of one core. On a display
// that can wait (X11: run it under xvfb-run with SDL_VIDEODRIVER=x11) the wait sleeps in the window system;
// SDL's offscreen driver cannot wait, and SDL polls it every millisecond instead.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "app/frontend/front_end_window.h"
#include "app/frontend/recording_host.h"
#include "platform/video_subsystem.h"
#include "support/recording_message_boxes.h"

namespace {

using namespace yeb;

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

constexpr std::uint32_t IdleMs = 5000;

Uint32 quitLater(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

void startMenuIdle(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!startVideoSubsystem() || SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
        state.SkipWithError("no video");
        return;
    }
    double menuShare = 0, sleepShare = 0;
    for (auto _ : state) {
        Settings settings;
        settings.gameFolder = std::filesystem::temp_directory_path();
        const GameConfig config("[Main Menu]\nVideo Options=Video\nQuit=Quit\n");
        test::RecordingHost host;
        test::RecordingMessageBoxes boxes;
        const std::filesystem::path program = std::filesystem::temp_directory_path() / "no-program";
        ErrorLog errorLog{program, [](std::u16string_view) {}};
        FrontEnd frontEnd({settings, config, host, boxes, program, errorLog});
        FrontEndUi ui;
        FrontEndWindow window(ui);
        frontEnd.open();
        // The first frame makes the font texture and the shaders (a tenth of a second on llvmpipe): start-up,
        // not waiting, so it is drawn before the clocks start.
        window.drawFrame(frontEnd);
        const SDL_TimerID timer = SDL_AddTimer(IdleMs, quitLater, nullptr);
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = processSeconds();
        window.run(frontEnd);
        const double cpu1 = processSeconds();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        SDL_RemoveTimer(timer);
        menuShare = (cpu1 - cpu0) / wall;

        const double cpu2 = processSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(IdleMs));
        sleepShare = (processSeconds() - cpu2) / (IdleMs / 1000.0);
    }
    state.counters["menu_core_percent"] = menuShare * 100.0;
    state.counters["sleep_core_percent"] = sleepShare * 100.0;
}

BENCHMARK(startMenuIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
