// The program's start menu left open, as a player leaves it: RunTimeYeb on the demo's DATA.YRC (both built
// beside this benchmark), on an X display with a sound device, waiting for input. It should cost about as much
// processor time as sleep. Reports, over the same span, the program's share of one core (every thread it has
// had), that of this benchmark's own process, which sleeps meanwhile, and how often a second the program's
// threads woke.
//
// The display is DISPLAY's when it names one, else a private Xvfb server. Sound goes to SDL's dummy output, which
// runs an output thread that asks for every buffer at the pace a sound card would, as ALSA's does, so the
// output closes after its two seconds of silence as it would on a card. The menu counts as up once that output,
// which the menu opens as it loads, has closed again: start-up, the first frame among it, is over, and what
// follows is the wait a menu left open stays in. The program is then ended by SIGTERM, as a supervisor ends it.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/paths.h"
#include "bench/run_length.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"

namespace yeb {
namespace {

constexpr std::chrono::seconds FullIdleSpan{10};
// A brief run only shows that the menu comes up, idles and ends.
const std::chrono::seconds IdleSpan = bench::fullOrBrief(FullIdleSpan, std::chrono::seconds(1));
// Start-up on a busy machine takes a few seconds; a menu not idle by then has failed.
constexpr std::chrono::seconds StartLimit{60};
constexpr std::chrono::milliseconds LookInterval{50};
// The program's end after SIGTERM, past the idle span and the start.
constexpr std::chrono::seconds RunLimit = StartLimit + FullIdleSpan + std::chrono::seconds(30);
// SDL names its output thread so; the menu's load starts it.
constexpr std::string_view OutputThreadName = "SDLAudio";

std::filesystem::path procPath(pid_t pid) {
    return std::filesystem::path("/proc") / std::to_string(pid);
}

// The fields of /proc/PID/stat after the program's name, which is in parentheses and may hold spaces; empty
// when the process is gone.
std::vector<std::string> statFields(pid_t pid) {
    std::ifstream in(procPath(pid) / "stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return {};
    std::istringstream rest(text.substr(nameEnd + 1));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

// The processor time of every thread the process has had, ended ones among them, in seconds.
double processorSeconds(pid_t pid) {
    // utime and stime, fields 14 and 15 of the whole line: 11 and 12 after the name.
    constexpr std::size_t UserTime = 11, SystemTime = 12;
    const std::vector<std::string> fields = statFields(pid);
    if (fields.size() <= SystemTime) return 0;
    const double ticks = std::stod(fields[UserTime]) + std::stod(fields[SystemTime]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool ended(pid_t pid) {
    const std::vector<std::string> fields = statFields(pid);
    return fields.empty() || fields[0] == "Z";
}

// For each thread alive now, how many times it has gone to sleep waiting for something.
std::map<std::string, long> sleepsByThread(pid_t pid) {
    std::map<std::string, long> sleeps;
    std::error_code failed;
    for (const auto& task : std::filesystem::directory_iterator(procPath(pid) / "task", failed)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            constexpr std::string_view Key = "voluntary_ctxt_switches:";
            if (line.starts_with(Key)) sleeps[task.path().filename()] = std::stol(line.substr(Key.size()));
        }
    }
    return sleeps;
}

// The wakes between two counts, of the threads alive at both.
long wakesBetween(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
    long wakes = 0;
    for (const auto& [thread, count] : after) {
        if (const auto found = before.find(thread); found != before.end()) wakes += count - found->second;
    }
    return wakes;
}

bool hasOutputThread(pid_t pid) {
    std::error_code failed;
    for (const auto& task : std::filesystem::directory_iterator(procPath(pid) / "task", failed)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.starts_with(OutputThreadName)) return true;
    }
    return false;
}

// Empty once the menu is up (its sound output opened and closed again), else why it never came up.
std::string waitForIdleMenu(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + StartLimit;
    bool opened = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ended(pid)) return "the program ended before its menu was idle";
        const bool open = hasOutputThread(pid);
        if (opened && !open) return {};
        opened = opened || open;
        std::this_thread::sleep_for(LookInterval);
    }
    return opened ? "the sound output never closed" : "the menu never opened its sound output";
}

struct IdleUse {
    double programShare = 0;
    double sleeperShare = 0;
    double programWakesPerSecond = 0;
};

IdleUse measureIdle(pid_t program) {
    const auto wakes0 = sleepsByThread(program);
    const double program0 = processorSeconds(program), self0 = processorSeconds(getpid());
    const auto wall0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(IdleSpan);
    const double program1 = processorSeconds(program), self1 = processorSeconds(getpid());
    const auto wakes1 = sleepsByThread(program);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return {.programShare = (program1 - program0) / wall,
            .sleeperShare = (self1 - self0) / wall,
            .programWakesPerSecond = static_cast<double>(wakesBetween(wakes0, wakes1)) / wall};
}

void BM_StartMenuIdle(benchmark::State& state) {
    std::optional<test::VirtualDisplay> ownDisplay;
    const char* given = std::getenv("DISPLAY");
    std::string display = given != nullptr ? given : "";
    if (display.empty()) {
        const std::filesystem::path server = test::onPath("Xvfb");
        if (server.empty()) {
            state.SkipWithError("no DISPLAY and no Xvfb on PATH (tools/setup.sh installs xvfb)");
            return;
        }
        display = ownDisplay.emplace(server).name();
        if (display.empty()) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
    }
    // The game's folder is the container's: a fresh one, so that the run finds no settings and leaves none.
    test::TempFolder folder;
    std::filesystem::copy_file(programFolder() / "DATA.YRC", folder / "DATA.YRC");
    // Set for the program alone: the next repetition looks at this process's DISPLAY again.
    const std::vector<std::string> words = {test::onPath("env").string(),
                                            "DISPLAY=" + display,
                                            "SDL_VIDEODRIVER=x11",
                                            "SDL_AUDIODRIVER=dummy",
                                            (programFolder() / "RunTimeYeb").string(),
                                            (folder / "DATA.YRC").string()};
    IdleUse use;
    for (auto _ : state) {
        std::string failure;
        const int code = test::runBounded(words, RunLimit, folder / "errors.txt", [&](pid_t pid) {
            failure = waitForIdleMenu(pid);
            if (failure.empty()) use = measureIdle(pid);
            kill(pid, SIGTERM);
        });
        if (failure.empty() && code != 128 + SIGTERM) failure = "the program did not end cleanly on SIGTERM";
        if (!failure.empty()) {
            std::ifstream errors(folder / "errors.txt");
            failure += ": " + std::string(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
            state.SkipWithError(failure.c_str());
            return;
        }
    }
    state.counters["menu_core_percent"] = use.programShare * 100.0;
    state.counters["sleep_core_percent"] = use.sleeperShare * 100.0;
    state.counters["menu_wakes_per_s"] = use.programWakesPerSecond;
}

BENCHMARK(BM_StartMenuIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace yeb
