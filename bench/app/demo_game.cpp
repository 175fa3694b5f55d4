// The demo game as a player meets it, headless on llvmpipe with the stepped clock:
// - start-up: from the program's start (reading the container) to the first drawn frame of the village,
//   against reading the container and loading the game information with every data file alone;
// - the busiest scene: a frame of the village under the hud, with the elder's message box open, lights
//   flickering and fog, as the time of a loop pass against a 60 Hz frame, and its OpenGL draw calls;
// - memory over a long play: the program's most resident memory in a headless run to pass 100 and in one to
//   pass 1,000. Memory that grows by the frame shows as the gap between the two.
// All play the DATA.YRC the build packs beside the program.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/platforms/headless_platform.h"
#include "app/root/game_session.h"
#include "base/message_box.h"
#include "base/paths.h"
#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "bench/run_length.h"
#include "data/byte_buffer.h"
#include "game/game_information.h"
#include "mathlib/binding/math_library.h"
#include "support/container_game.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

constexpr std::uint32_t Seed = 2026;
// The village is drawn from the first pass; the elder's box is open from the first pass until answered.
// A brief run plays fewer passes of the scene and a shorter run for the memory.
constexpr std::int64_t FirstFrame = 1, SceneStart = 120;
const std::int64_t ScenePasses = bench::fullOrBrief<std::int64_t>(60, 10);
const std::int64_t EarlyPass = bench::fullOrBrief<std::int64_t>(100, 10);
const std::int64_t LatePass = bench::fullOrBrief<std::int64_t>(1000, 100);
constexpr double FrameMs60Hz = 1000.0 / 60.0;

const std::filesystem::path& container() {
    static const std::filesystem::path path = programFolder() / "DATA.YRC";
    return path;
}

// A headless play of the given passes, with snapshots at the given passes: offscreen and silent, as the
// program's headless runs are, but drawn with the software rasterizer's threads, as a player's window on that
// driver draws: the frame's cost is what this measures.
std::vector<SessionSnapshot> play(const std::filesystem::path& folder, std::int64_t passes,
                                  std::vector<std::int64_t> snapshots = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Resources resources;
    ConsoleMessageBoxes boxes;
    if (loadResourceFile(resources, container(), 50, boxes) != 0) std::abort();
    SessionOptions options;
    options.container = container();
    options.programFolder = folder;
    options.gameFolder = folder;
    HeadlessPlatform platform(boxes, {.frames = passes, .snapshotPasses = std::move(snapshots)});
    audio::AudioSystem audio;  // closed: the game plays silently
    RandomSource random(Seed);
    GameSession session(resources, std::move(options), platform, audio, random, nullptr);
    session.run();
    return platform.snapshots();
}

// What the start cannot do without: the container read, the game information and every data file loaded.
void loadGameAlone(const std::filesystem::path& folder) {
    test::ContainerGame game(container(), folder);
    benchmark::DoNotOptimize(game.data);
}

void BM_DemoStartUp(benchmark::State& state) {
    test::TempFolder folder;
    // The first frame must show the village: a start that drew nothing would measure too little.
    const auto first = play(folder.path(), FirstFrame, {FirstFrame});
    if (first.empty() || first[0].drawCalls == 0 || first[0].state.find("name=\"village\"") == std::string::npos)
        std::abort();
    bench::timeAgainstBaseline(
        state, "start", [&] { play(folder.path(), FirstFrame); }, "load", [&] { loadGameAlone(folder.path()); });
}
BENCHMARK(BM_DemoStartUp)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(5.0));

// The scene's passes are the difference between a run to the scene's end and one to its start, timed in turn.
void BM_DemoBusiestScene(benchmark::State& state) {
    test::TempFolder folder;
    const auto ends = play(folder.path(), SceneStart + ScenePasses, {SceneStart, SceneStart + ScenePasses});
    if (ends.size() != 2) std::abort();
    using Clock = std::chrono::steady_clock;
    Clock::duration whole{}, start{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        play(folder.path(), SceneStart + ScenePasses);
        const auto t1 = Clock::now();
        play(folder.path(), SceneStart);
        whole += t1 - t0;
        start += Clock::now() - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double passMs = std::chrono::duration<double, std::milli>(whole - start).count() / n / ScenePasses;
    state.counters["pass_ms"] = passMs;
    state.counters["of_60hz_frame"] = passMs / FrameMs60Hz;
    bench::proveWork(state, {{"draw_calls", static_cast<double>(ends[1].drawCalls - ends[0].drawCalls) /
                                                static_cast<double>(ScenePasses)}});
}
BENCHMARK(BM_DemoBusiestScene)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(5.0));

// The program's most resident memory, in MB, over a headless run of the demo to the given pass. Each run is a
// process of its own, so that one run's memory never counts in another's.
double peakResidentMb(const std::filesystem::path& folder, std::int64_t passes) {
    const std::string program = (programFolder() / "RunTimeYeb").string();
    std::vector<std::string> args{program,
                                  "--headless",
                                  "--frames",
                                  std::to_string(passes),
                                  "--seed",
                                  std::to_string(Seed),
                                  "--digest",
                                  (folder / "digest.txt").string(),
                                  container().string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) std::abort();
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // the kernel counts kilobytes
}

void BM_DemoResidentMemory(benchmark::State& state) {
    test::TempFolder folder;
    double early = 0, late = 0;
    for (auto _ : state) {
        early = peakResidentMb(folder.path(), EarlyPass);
        late = peakResidentMb(folder.path(), LatePass);
    }
    bench::proveWork(state, {{"peak_mb_pass_" + std::to_string(EarlyPass), early},
                             {"peak_mb_pass_" + std::to_string(LatePass), late}});
    state.counters["growth_pct"] = (late - early) / early * 100.0;
}
BENCHMARK(BM_DemoResidentMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace yeb
