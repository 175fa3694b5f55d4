// RunTimeYeb: plays the game in the resource container it is given (DATA.YRC beside the program without one),
// or runs it headless for tests: offscreen, silent, on a stepped clock with scripted input, leaving the game's
// state as text.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>

#include <SDL2/SDL.h>

#include "app/frontend/front_end_window.h"
#include "app/frontend/program_host.h"
#include "app/platforms/desktop_platform.h"
#include "app/platforms/headless_platform.h"
#include "app/root/command_line.h"
#include "app/root/game_session.h"
#include "app/shell/error_boundary.h"
#include "app/shell/frame_loop.h"
#include "base/bounded_text.h"
#include "base/error.h"
#include "base/memory_limit.h"
#include "base/message_box.h"
#include "base/paths.h"
#include "base/random_source.h"
#include "base/regular_file.h"
#include "base/text.h"
#include "data/resources.h"
#include "platform/audio/midi_font.h"
#include "platform/clock.h"
#include "platform/headless_environment.h"
#include "platform/sdl_message_boxes.h"
#include "platform/speech/espeak_engine.h"
#include "platform/termination.h"
#include "platform/video_subsystem.h"

namespace {

using namespace yeb;

constexpr const char* Usage =
    "usage: RunTimeYeb [DATA.YRC]\n"
    "       RunTimeYeb --headless --frames N [--step MS] [--seed S] [--input FILE] [--digest FILE]\n"
    "                  [--load SAVE] [--trace FILE] [--settings FOLDER] DATA.YRC\n";

// Writes one of a headless run's outputs (what: "digest", "trace"); false, once standard error says so, when it
// could not be written.
bool writeOutput(const char* what, const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (out.flush()) return true;
    std::fprintf(stderr, "RunTimeYeb: cannot write the %s %s\n", what, path.string().c_str());
    return false;
}

SessionOptions sessionOptions(const CommandLine& line) {
    SessionOptions options;
    options.programFolder = programFolder();
    options.container = line.container.empty() ? options.programFolder / "DATA.YRC" : line.container;
    std::error_code failed;
    options.gameFolder = chooseGameFolder(line.container, std::filesystem::current_path(failed), options.programFolder);
    options.saveFile = line.saveFile;
    return options;
}

// False after the boxes of a container that could not be read; with a container named on the command line the
// start menu still opens (on an empty table), without one the program ends.
bool loadContainer(Resources& resources, const CommandLine& line, const SessionOptions& options,
                   const std::u16string& programName, MessageBoxes& boxes) {
    if (loadResourceFile(resources, options.container, 50, boxes) == 0) return true;
    if (line.container.empty()) {
        boxes.show({u"Could not load resource file properly.  Make sure DATA.YRC is located in the same folder as " +
                        programName + u".",
                    u"Resource File Error", MessageIcon::Error});
    } else {
        boxes.show({u"Could not load resource file properly.", u"Resource File Error", MessageIcon::Error});
    }
    return false;
}

// Headless: straight into play, then the digest and the trace.
int playHeadless(const CommandLine& line, const std::u16string& programName, MessageBoxes& boxes) {
    SessionOptions options = sessionOptions(line);
    // A replay keeps what its game writes (the slots' names, the saves) beside the settings it plays with, so
    // that the same settings folder, copied afresh, plays the same run again.
    if (!line.settingsFolder.empty()) options.gameFolder = line.settingsFolder;
    HeadlessOptions headless{
        .frames = line.frames, .step = line.step, .digest = !line.digestFile.empty(), .trace = !line.traceFile.empty()};
    if (!line.inputFile.empty()) {
        std::istringstream in;
        try {
            const std::vector<std::uint8_t> bytes = readRegularFile(line.inputFile);
            in.str(std::string(bytes.begin(), bytes.end()));
        } catch (const Error& e) {
            std::fprintf(stderr, "RunTimeYeb: cannot read the input script: %s\n", toUtf8(e.description()).c_str());
            return 2;
        }
        headless.input = readInputScript(in);
    }
    Resources resources;
    if (!loadContainer(resources, line, options, programName, boxes)) {
        return terminationSignal() != 0 ? EndedBySignal + terminationSignal() : 1;
    }
    // A refused value whose note the error log cannot take is told once, on standard error.
    ErrorLog settingsLog{options.programFolder, settingsNotice(boxes)};
    options.settings =
        headlessRunSettings(line.settingsFolder, GameConfig::fromResources(resources), errorLogReport(settingsLog));
    // Sound on SDL's dummy output: the game loads and plays its sounds as it would aloud.
    audio::AudioSystem audio;
    if (!audio.init(-1, 44100, audio::DeviceThreeD)) audio.init(-1, 44100, 0);
    audio::loadMidiFont(audio, options.programFolder);
    // Without --seed the run starts from the stepped clock's time at its start, 0, so it replays alike.
    RandomSource random(line.seed.value_or(0));
    HeadlessPlatform platform(boxes, std::move(headless));
    GameSession session(resources, std::move(options), platform, audio, random, nullptr);
    const PlayEnd end = session.run();
    if (!line.digestFile.empty() && !writeOutput("digest", line.digestFile, platform.digest())) return 1;
    if (!line.traceFile.empty()) {
        std::string text;
        for (const std::string& pass : platform.trace()) text += pass + '\n';
        if (!writeOutput("trace", line.traceFile, text)) return 1;
    }
    if (terminationSignal() != 0) return EndedBySignal + terminationSignal();
    // A caller replaying saved games must be able to tell a game that never started from one that played.
    if (!session.loadFailure().empty()) {
        std::fprintf(stderr, "RunTimeYeb: cannot load the saved game %s: %s\n", line.saveFile.string().c_str(),
                     toUtf8(boundedText(session.loadFailure())).c_str());
        return 1;
    }
    // The boxes, on standard error above, told why.
    if (end == PlayEnd::NeverBegan) {
        std::fprintf(stderr, "RunTimeYeb: the game in %s could not start\n", line.container.string().c_str());
        return 1;
    }
    if (end == PlayEnd::EndedByError) {
        std::fprintf(stderr, "RunTimeYeb: an error ended the game in %s\n", line.container.string().c_str());
        return 1;
    }
    return 0;
}

// What the display offers for adapter (the first when it has no such adapter).
DisplayLimits displayLimits(FrontEndHost& host, int adapter) {
    DisplayLimits limits;
    limits.adapterCount = static_cast<std::int32_t>(host.adapters().size());
    if (adapter >= limits.adapterCount) adapter = 0;
    std::tie(limits.usableWidth, limits.usableHeight) = host.desktopSize();
    limits.modes = host.displayModes(adapter);
    return limits;
}

// A game started from the menu: a desktop session with the player's settings fitted to the display.
class DesktopGame final : public MenuGame {
  public:
    struct Parts {
        FrontEndWindow& window;
        const SessionOptions& base;
        const Settings& settings;
        const ValueReport& report;
        const Resources& resources;
        MessageBoxes& boxes;
        audio::AudioSystem& audio;
        RandomSource& random;
        Voice& voice;
    };
    explicit DesktopGame(Parts parts) : parts_(parts) {}

    bool play(const std::filesystem::path& saveFile, FrontEndHost& host) override {
        parts_.window.hide();
        SessionOptions options = parts_.base;
        options.saveFile = saveFile;
        options.settings = fitToDisplay(gameRunSettings(parts_.settings),
                                        displayLimits(host, parts_.settings.renderAdapter), parts_.report);
        DesktopPlatform platform(parts_.boxes);
        GameSession session(parts_.resources, std::move(options), platform, parts_.audio, parts_.random, &parts_.voice);
        session.run();
        return terminationSignal() == 0;
    }

  private:
    Parts parts_;
};

// A player's run: the start menu, and from it the games, until the player quits.
int playFromMenu(const CommandLine& line, const std::u16string& programName, MessageBoxes& boxes) {
    // Seeded once for the whole run: each game started from the menu draws on from where the last one left.
    RandomSource random(wallClockSeed());
    const SessionOptions base = sessionOptions(line);
    Resources resources;
    // The container's boxes that the window system cannot show wait for the menu's window, whose boxes draw them
    // there before the menu opens; a program that ends before the window exists shows them as any other box.
    KeptMessageBoxes containerBoxes;
    SdlMessageBoxes containerWindowBoxes(containerBoxes);
    const bool loaded = loadContainer(resources, line, base, programName, containerWindowBoxes);
    // A signal that closed one of the container's boxes ends the program before the menu's window is made.
    if (terminationSignal() != 0) return EndedBySignal + terminationSignal();
    if (!loaded && line.container.empty()) {
        containerBoxes.showEach(boxes);
        return terminationSignal() != 0 ? EndedBySignal + terminationSignal() : 1;
    }
    if (!startVideoSubsystem()) {
        containerBoxes.showEach(boxes);
        std::fprintf(stderr, "RunTimeYeb: no display: %s\n", SDL_GetError());
        return 1;
    }
    FrontEndUi ui;
    FrontEndWindow window(ui);
    // From here on a box the window system cannot show is drawn in the menu's window, not lost on stderr.
    SdlMessageBoxes menuBoxes(window);
    // A settings or controls file, or an error log, that cannot be written is told once, and the menu goes on.
    WriteFailures settingsFailures{settingsNotice(menuBoxes)};
    ErrorLog settingsLog{base.programFolder, settingsNotice(menuBoxes)};
    Settings settings;
    settings.writeFailures = &settingsFailures;
    settings.gameFolder = base.gameFolder;
    const GameConfig config = GameConfig::fromResources(resources);
    audio::AudioSystem audio;
    Voice voice(audio, [] { return std::make_unique<EspeakEngine>(); });
    const ValueReport report = errorLogReport(settingsLog);
    DesktopGame game({.window = window,
                      .base = base,
                      .settings = settings,
                      .report = report,
                      .resources = resources,
                      .boxes = menuBoxes,
                      .audio = audio,
                      .random = random,
                      .voice = voice});
    ProgramHost host(audio, voice, game);
    FrontEnd frontEnd({settings, config, host, menuBoxes, base.programFolder, settingsLog});
    // A signal that closed one of the kept boxes ends the program before the menu opens.
    if (!frontEnd.openShowing(containerBoxes))
        return terminationSignal() != 0 ? EndedBySignal + terminationSignal() : 1;
    window.run(frontEnd);
    return terminationSignal() != 0 ? EndedBySignal + terminationSignal() : 0;
}

// The signals are taken before any library's own start-up code runs (an executable's pre-initialisers come
// first): the libraries' start takes a good part of a second on a busy machine, and a signal then would end the
// program at once, without its digest. Past a file-size limit a write fails (EFBIG) as on a full disk, and each
// writer says so and goes on; the signal's default would end the program, the running game unsaved. So does a
// write to a pipe nobody reads any more (EPIPE), standard error's among them.
[[gnu::used, gnu::section(".preinit_array")]] void (*const TakeSignalsFirst)() = takeTerminationSignals;

}  // namespace

int main(int argc, char** argv) {
    keepFreedMemoryInHeap();
    watchTerminationSignals();
    CommandLine line;
    try {
        line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Error& error) {
        std::fprintf(stderr, "RunTimeYeb: %s\n%s", toUtf8(error.description()).c_str(), Usage);
        return 2;
    }
    if (line.headless) useHeadlessEnvironment();
    ConsoleMessageBoxes console;
    SdlMessageBoxes windowBoxes(console);
    MessageBoxes& boxes = line.headless ? static_cast<MessageBoxes&>(console) : windowBoxes;
    const std::u16string programName = fromPath(std::filesystem::path(argv[0]).stem());
    int code = 0;
    // Whatever escapes the games' own boundaries ends the program with the same box, never without a word.
    if (!runInsideErrorBoundary(boxes, [&] {
            code = line.headless ? playHeadless(line, programName, boxes) : playFromMenu(line, programName, boxes);
        })) {
        return 1;
    }
    return code;
}
