// Whole headless runs of a game made by our writers: the same arguments give the same digest, in one process
// and in two; a changed input line changes the run from its pass on; the digest of a fixed run is known. And the
// program's start with its menu, as a player without a sound card meets it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <thread>

#include "app/frontend/front_end.h"
#include "app/frontend/program_host.h"
#include "app/platforms/headless_platform.h"
#include "app/root/game_session.h"
#include "base/message_box.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "data/ini_file.h"
#include "demo_digest.h"
#include "game/game_information.h"
#include "save/saved_games.h"
#include "script/compiler.h"
#include "support/container_game.h"
#include "support/container_writer.h"
#include "support/data_file_writer.h"
#include "support/game_information_writer.h"
#include "support/loading_screen_stand_ins.h"
#include "support/map_file_writer.h"
#include "support/map_writer.h"
#include "support/mute_speech.h"
#include "support/program_run.h"
#include "support/recording_message_boxes.h"
#include "support/saved_game_stand_ins.h"
#include "support/saved_game_writer.h"
#include "support/stand_in_readers.h"
#include "support/temp_folder.h"

extern char** environ;

namespace yeb {
namespace {

using namespace test;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Presses Action, walks left a while, types a name.
const std::string Script =
    "# pass event\n"
    "2 key Return down\n"
    "4 key Return up\n"
    "5 key A down\n"
    "5 text Jo\n"
    "9 key A up\n"
    "10 step 40\n";

// What a run in the test's process plays; the game's folder is the test's folder.
struct InProcessRun {
    std::filesystem::path saveFile{};
    std::string input = Script;
    std::int64_t frames = 16;
    std::uint64_t savedGameBound = MaxSavedGameRawSize;
};

struct HeadlessRun : ::testing::Test {
    TempFolder folder;
    std::filesystem::path container = folder / "DATA.YRC";

    HeadlessRun() {
        ContainerSpec game = minimalGame();
        GameInformationSpec information;
        information.players = {PlayerSpec{}};
        game.entries.emplace_back("INTRO.yst", writeGameInformation(information));
        writeFileBytes(container, writeContainer(game));
        writeText(folder / "input.txt", Script);
        std::filesystem::create_directories(program);
        for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, program / file);
    }
    std::filesystem::path program = folder / "program";

    // The words of a run of the program in programFolder, its digest and trace left in output under name.
    std::vector<std::string> runArguments(const std::string& name, const std::string& input,
                                          const std::filesystem::path& programFolder,
                                          const std::filesystem::path& output, const std::filesystem::path& game) {
        const std::string digest = (output / (name + ".digest")).string();
        const std::string trace = (output / (name + ".trace")).string();
        const std::string inputPath = (folder / input).string();
        const std::string containerPath = game.string();
        return {(programFolder / "RunTimeYeb").string(),
                "--headless",
                "--frames",
                "16",
                "--step",
                "16",
                "--seed",
                "7",
                "--input",
                inputPath,
                "--digest",
                digest,
                "--trace",
                trace,
                containerPath};
    }

    // The demo the build packs beside the program, copied into a folder of its own.
    std::filesystem::path demoCopy() {
        const std::filesystem::path demo = folder / "demo" / "DATA.YRC";
        std::filesystem::create_directories(demo.parent_path());
        std::filesystem::copy_file("DATA.YRC", demo);
        return demo;
    }

    // A settings folder whose SETTINGS.INI holds text.
    std::filesystem::path settingsWith(const std::string& text) {
        const std::filesystem::path settings = folder / "settings";
        std::filesystem::create_directories(settings);
        writeText(settings / "SETTINGS.INI", text);
        return settings;
    }

    // The program's exit code; its digest and trace are left in the folder under name.
    int runProgram(const std::string& name, const std::string& input = "input.txt") {
        return runBounded(runArguments(name, input, program, folder.path(), container));
    }

    std::string runInProcess(const InProcessRun& run = {}) {
        RandomSource random(7);
        return runInProcess(random, run);
    }

    // A game of a run whose program seeded random earlier.
    std::string runInProcess(RandomSource& random, const InProcessRun& run = {}) {
        Resources resources;
        ConsoleMessageBoxes boxes;
        EXPECT_EQ(loadResourceFile(resources, container, 50, boxes), 0);
        SessionOptions options;
        options.container = container;
        options.programFolder = program;
        options.gameFolder = folder.path();
        options.saveFile = run.saveFile;
        options.savedGameBound = run.savedGameBound;
        ErrorLog settingsLog{program, [](std::u16string_view) {}};
        options.settings = headlessRunSettings({}, GameConfig::fromResources(resources), errorLogReport(settingsLog));
        std::istringstream script(run.input);
        HeadlessPlatform platform(boxes, {.input = readInputScript(script), .frames = run.frames});
        audio::AudioSystem audio;
        GameSession session(resources, std::move(options), platform, audio, random, nullptr);
        session.run();
        return platform.digest();
    }
};

TEST_F(HeadlessRun, TwoProcessesAndOneProcessAgree) {
    ASSERT_EQ(runProgram("first"), 0);
    ASSERT_EQ(runProgram("second"), 0);
    const std::string digest = readText(folder / "first.digest");
    EXPECT_EQ(digest, readText(folder / "second.digest"));
    EXPECT_EQ(readText(folder / "first.trace"), readText(folder / "second.trace"));
    EXPECT_EQ(runInProcess(), digest);
    EXPECT_EQ(runInProcess(), digest);
}

TEST_F(HeadlessRun, TheGamesOfOneRunDrawOnFromOneSeeding) {
    // A second game of the same run neither starts the sequence again nor draws from a source of its own.
    RandomSource random(7);
    const std::string first = runInProcess(random);
    const std::uint64_t afterFirst = random.state();
    const std::string second = runInProcess(random);
    EXPECT_NE(random.state(), afterFirst) << "the game draws";
    const auto stateLine = [](std::uint64_t state) { return "random state=" + std::to_string(state) + "\n"; };
    EXPECT_NE(first.find(stateLine(afterFirst)), std::string::npos);
    EXPECT_NE(second.find(stateLine(random.state())), std::string::npos);
    EXPECT_EQ(runInProcess(), first);
}

TEST_F(HeadlessRun, AChangedLineChangesTheRunFromItsPassOn) {
    // D in place of A: it is never released.
    writeText(folder / "changed.txt", std::string(Script).replace(Script.find("5 key A down"), 12, "5 key D down"));
    ASSERT_EQ(runProgram("plain"), 0);
    ASSERT_EQ(runProgram("changed", "changed.txt"), 0);
    const auto plain = linesOf(readText(folder / "plain.trace"));
    const auto changed = linesOf(readText(folder / "changed.trace"));
    ASSERT_EQ(plain.size(), 17u);  // the head of every pass, and of the one that ends the run
    ASSERT_EQ(changed.size(), plain.size());
    std::size_t first = 0;
    while (first < plain.size() && plain[first] == changed[first]) ++first;
    EXPECT_EQ(first, 6u) << "the key read in pass 5 shows at the head of pass 6";
    EXPECT_NE(readText(folder / "changed.digest").find("directionBits=4"), std::string::npos);
    EXPECT_NE(readText(folder / "plain.digest"), readText(folder / "changed.digest"));
}

// A game saved by the runtime from the same container, its clock at 4242 ms.
void writeSave(const std::filesystem::path& container, const std::filesystem::path& folder,
               const std::filesystem::path& path) {
    test::ContainerGame game(container, folder);
    game.state.gameClockMs = 4242;
    test::StandInSavedGames services;
    const test::StandInReaders readers = test::worldReaders();
    saveGame(SavedGames{game.data, game.state, game.math, game.files, readers, services}, path);
}

TEST_F(HeadlessRun, ASavedGameIsLoadedInPlaceOfANewGame) {
    const std::filesystem::path save = folder / "SAVE0.YSV";
    writeSave(container, folder.path(), save);
    const std::string loaded = runInProcess({.saveFile = save});
    const std::string fresh = runInProcess();
    EXPECT_EQ(fresh.find("gameClockMs=4"), std::string::npos);
    EXPECT_NE(loaded.find("gameClockMs=4"), std::string::npos) << loaded.substr(0, 200);
    EXPECT_NE(loaded.find("saveCount=1 "), std::string::npos);
}

// Every file under folder with its size and time of change, so that a run that writes, renames or removes
// anything there shows.
std::vector<std::string> listing(const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        lines.push_back(std::filesystem::relative(entry.path(), folder).string() + " " + std::to_string(info.st_size) +
                        " " + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Starts the program with words; as the user "nobody" when the test runs as root, so that a folder only root
// may write is truly closed to it. The process id, or -1.
pid_t startAsOrdinaryUser(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (nobody != nullptr && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) _exit(97);
        ::execve(argv[0], argv.data(), environ);
        _exit(98);
    }
    return pid;
}

int exitCodeOf(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A game installed the usual way, the program beside its container and a saved game, in a folder its player
// may read but not write; two new games and two loads of the save run from it at once.
TEST_F(HeadlessRun, PlaysFromAFolderItsPlayerCannotWriteAndSideBySide) {
    const std::filesystem::path install = folder / "install";
    const std::filesystem::path output = folder / "output";
    std::filesystem::create_directories(install);
    std::filesystem::create_directories(output);
    for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, install / file);
    std::filesystem::copy_file(container, install / "DATA.YRC");
    writeSave(container, folder.path(), install / "SAVE0.YSV");
    using std::filesystem::perms;
    std::filesystem::permissions(folder.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                                    perms::others_read | perms::others_exec);
    std::filesystem::permissions(output, perms::all);
    std::filesystem::permissions(install, perms::owner_read | perms::owner_exec | perms::group_read |
                                              perms::group_exec | perms::others_read | perms::others_exec);
    const std::vector<std::string> before = listing(install);

    const std::string save = (install / "SAVE0.YSV").string();
    std::vector<pid_t> runs;
    for (const std::string name : {"new1", "new2", "load1", "load2"}) {
        std::vector<std::string> words = runArguments(name, "input.txt", install, output, install / "DATA.YRC");
        if (name.starts_with("load")) words.insert(words.end() - 1, {"--load", save});
        runs.push_back(startAsOrdinaryUser(std::move(words)));
    }
    for (const pid_t run : runs) EXPECT_EQ(exitCodeOf(run), 0);
    std::filesystem::permissions(install, perms::owner_write, std::filesystem::perm_options::add);

    EXPECT_EQ(listing(install), before);
    const std::string fresh = readText(output / "new1.digest");
    const std::string loaded = readText(output / "load1.digest");
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(fresh, readText(output / "new2.digest"));
    EXPECT_EQ(loaded, readText(output / "load2.digest"));
    EXPECT_NE(loaded.find("gameClockMs=4"), std::string::npos) << loaded.substr(0, 200);
}

// A container that could not be read leaves the table empty; the new game then names the game file the
// player chose and says, in the player's words, what it lacks.
TEST_F(HeadlessRun, AGameFileWithoutGameInformationIsNamedWithWhatItLacks) {
    Resources empty;
    RecordingMessageBoxes boxes;
    SessionOptions options;
    options.container = folder / "DAMAGED.YRC";
    options.programFolder = program;
    options.gameFolder = folder.path();
    HeadlessPlatform platform(boxes, {.frames = 4});
    audio::AudioSystem audio;
    const std::vector<std::string> before = listing(program);
    RandomSource random(7);
    GameSession session(empty, std::move(options), platform, audio, random, nullptr);
    session.run();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(toUtf8(boxes.shown[0].text), "Cannot load game information from file:\r\n" +
                                               (folder / "DAMAGED.YRC").string() +
                                               "\r\n(The file holds no game information.)");
    EXPECT_EQ(listing(program), before) << "nothing is written beside the program";
}

TEST_F(HeadlessRun, TheDigestOfAKnownRun) {
    ASSERT_EQ(runProgram("known"), 0);
    const std::string digest = readText(folder / "known.digest");
    const std::filesystem::path golden = std::filesystem::path(YEB_TEST_SOURCE_DIR) / "golden" / "headless_run.digest";
    if (std::getenv("YEB_UPDATE_GOLDEN") != nullptr) writeText(golden, digest);
    EXPECT_EQ(digest, readText(golden)) << "set YEB_UPDATE_GOLDEN=1 to accept a deliberate change";
}

TEST_F(HeadlessRun, BadArgumentsAndScriptsAreRefusedWithAReason) {
    writeText(folder / "bad.txt", "3 key NoSuchKey down\n");
    EXPECT_EQ(runProgram("bad", "bad.txt"), 1);
    EXPECT_EQ(runProgram("missing", "absent.txt"), 2);
    // A named pipe is refused at once: its open would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    EXPECT_EQ(runProgram("pipe", "pipe.txt"), 2);
}

// An argument that names no usable place is refused before anything plays: exit code 2, the reason on standard
// error, and no digest. A settings folder that is a file, is not there or has an empty name once played on
// defaults; a trace that could not be written ended the run with 1 and no word, after it had played.
TEST_F(HeadlessRun, AnArgumentNamingNoUsablePlaceIsRefusedAtOnce) {
    const std::filesystem::path file = folder / "SETTINGS.INI";
    writeText(file, "[Render]\r\nWindowed=-1\r\n");
    const std::filesystem::path missing = folder / "absent";
    struct Case {
        const char* option;
        std::string value;
        std::string reason;
    };
    const std::filesystem::path lost = missing / "run.out";
    const std::string noFolder = std::strerror(ENOENT);
    const Case cases[] = {
        {"--settings", file, "--settings needs a folder, and " + file.string() + " is not one"},
        {"--settings", missing, "--settings names a folder that does not exist: " + missing.string()},
        {"--settings", "", "--settings needs a value"},
        {"--trace", lost, "--trace cannot write " + lost.string() + ": " + noFolder},
        {"--trace", missing.parent_path(), "--trace needs a file, and " + folder.path().string() + " is a folder"},
        {"--trace", file / "run.out",
         "--trace cannot write " + (file / "run.out").string() + ": " + std::strerror(ENOTDIR)},
        {"--digest", lost, "--digest cannot write " + lost.string() + ": " + noFolder},
        {"--load", "", "--load needs a value"},
        {"--input", "", "--input needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const std::filesystem::path errors = folder / "errors.txt";
        const std::filesystem::path digest = folder / "refused.digest";
        EXPECT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "4", "--digest",
                              digest.string(), c.option, c.value, container.string()},
                             std::chrono::seconds(120), errors),
                  2);
        EXPECT_TRUE(readText(errors).starts_with("RunTimeYeb: " + c.reason + "\n")) << readText(errors);
        EXPECT_FALSE(std::filesystem::exists(digest));
    }
}

// The demo the build packs beside the program, played with a settings folder of its own: the game made for
// 1024 x 768, text revealed at 30 ms a character, and a full-screen size that Left Alt+Return switches to
// from a window the player had made larger.
TEST_F(HeadlessRun, TheDemoPlaysWithTheSettingsItIsGiven) {
    const std::filesystem::path demo = demoCopy();
    const std::filesystem::path settings = settingsWith(
        "[Render]\r\nAdapter=0\r\nWidth=640\r\nHeight=480\r\nWindowed=-1\r\n[Detail]\r\nTextInterval=30\r\nShade="
        "0\r\n");
    writeText(settings / "DATA.INI", "[Main Menu]\r\nVideo Width=1024\r\nVideo Height=768\r\n");
    writeText(folder / "toggle.txt",
              "3 resize 700 500\n"
              "8 key Left Alt down\n8 key Return down\n10 key Return up\n10 key Left Alt up\n");
    const std::string digestFile = (folder / "demo.digest").string();
    ASSERT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "14", "--seed", "7", "--input",
                          (folder / "toggle.txt").string(), "--digest", digestFile, "--settings", settings.string(),
                          demo.string()}),
              0);
    const std::string digest = readText(digestFile);
    const std::pair<const char*, const char*> received[] = {
        {"gameVideoWidth", "1024"},  {"gameVideoHeight", "768"}, {"textInterval", "30"}, {"fullScreenWidth", "640"},
        {"fullScreenHeight", "480"}, {"adapter", "0"},           {"windowed", "-1"},     {"detailShade", "0"},
    };
    for (const auto& [name, value] : received) EXPECT_EQ(test::digestValue(digest, "options", name), value) << name;
    // Where they act: the view the interface is anchored in, the reveal's pace, and the switched screen.
    EXPECT_EQ(test::digestValue(digest, "interface", "gameVideoWidth"), "1024");
    EXPECT_EQ(test::digestValue(digest, "interface", "gameVideoHeight"), "768");
    EXPECT_EQ(test::digestValue(digest, "interface", "textInterval"), "30");
    EXPECT_EQ(test::digestValue(digest, "view", "screenWidth"), "640");
    EXPECT_EQ(test::digestValue(digest, "view", "screenHeight"), "480");
    EXPECT_EQ(digest.find("box caption"), std::string::npos) << digest;
}

// Opens the main menu, chooses Save Game and the first slot, names the slot "Jo" and saves. With no one to
// carry items the menu opens on Status, its first entry that can be chosen, two Downs above Save Game.
std::string saveIntoFirstSlot() {
    std::string script = "2 key Escape down\n4 key Escape up\n";
    for (int down = 0; down < 2; ++down) {
        const int pass = 30 + 4 * down;
        script += std::to_string(pass) + " key Down down\n" + std::to_string(pass + 2) + " key Down up\n";
    }
    return script +
           "80 key Return down\n82 key Return up\n"
           "110 key Return down\n112 key Return up\n"
           "120 text Jo\n"
           "130 key Return down\n132 key Return up\n";
}

// The same into the second slot, named "Al".
std::string saveIntoSecondSlot() {
    std::string script = saveIntoFirstSlot();
    script.replace(script.find("110 key"), 0, "95 key Down down\n97 key Down up\n");
    script.replace(script.find("text Jo"), 7, "text Al");
    return script;
}

// A replay whose game saves keeps the save and the slot's name in its settings folder, and writes nothing
// beside the container: the same settings folder, made afresh, plays the same run again.
TEST_F(HeadlessRun, AReplayKeepsWhatItsGameWritesInItsSettingsFolder) {
    const std::filesystem::path game = folder / "game";
    std::filesystem::create_directories(game);
    std::filesystem::copy_file(container, game / "DATA.YRC");
    writeText(folder / "save.txt", saveIntoFirstSlot());
    const std::vector<std::string> before = listing(game);
    const std::filesystem::path settings = folder / "settings";
    std::vector<std::string> digests;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::filesystem::remove_all(settings);
        std::filesystem::create_directories(settings);
        writeText(settings / "SETTINGS.INI", "[Render]\r\nWindowed=-1\r\n");
        const std::string digest = (folder / "save.digest").string();
        ASSERT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "160", "--seed", "7",
                              "--input", (folder / "save.txt").string(), "--digest", digest, "--settings",
                              settings.string(), (game / "DATA.YRC").string()}),
                  0);
        digests.push_back(readText(digest));
        EXPECT_EQ(test::digestValue(digests.back(), "game", "saveCount"), "1");
        EXPECT_TRUE(std::filesystem::is_regular_file(settings / "SAVE0.YSV"));
        EXPECT_NE(readText(settings / "SETTINGS.INI").find("Slot0=Jo\r\n"), std::string::npos)
            << readText(settings / "SETTINGS.INI");
    }
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_EQ(listing(game), before);
}

// Two copies of the program save at once into two slots of one folder, each naming its slot. A copy sets its
// slot's name into SETTINGS.INI as the file stands under the folder's lock, so neither loses the other's name
// (each used to write the file whole as it had read it, and the later rename dropped the other copy's name).
// The test holds the folder's lock itself until both saves are written, so both names are written at once.
TEST_F(HeadlessRun, TwoCopiesNamingSlotsAtOnceKeepBothNames) {
    const std::filesystem::path settings = folder / "settings";
    std::filesystem::create_directories(settings);
    writeText(settings / "SETTINGS.INI", "[Render]\r\nWindowed=-1\r\n");
    writeText(folder / "first.txt", saveIntoFirstSlot());
    writeText(folder / "second.txt", saveIntoSecondSlot());
    const int held = ::open(settings.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::atomic<int> ended{0};
    int codes[2] = {-1, -1};
    std::vector<std::thread> copies;
    for (int copy = 0; copy < 2; ++copy) {
        copies.emplace_back([&, copy] {
            const std::string name = copy == 0 ? "first" : "second";
            codes[copy] = runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "160", "--seed", "7",
                                      "--input", (folder / (name + ".txt")).string(), "--digest",
                                      (folder / (name + ".digest")).string(), "--settings", settings.string(),
                                      container.string()});
            ++ended;
        });
    }
    // Both saves written, each copy goes on to name its slot; a copy that ended early lets the lock go too.
    while (ended == 0 &&
           !(std::filesystem::exists(settings / "SAVE0.YSV") && std::filesystem::exists(settings / "SAVE1.YSV"))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(held);
    for (std::thread& copy : copies) copy.join();
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 0);
    const std::string written = readText(settings / "SETTINGS.INI");
    EXPECT_NE(written.find("Windowed=-1\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Slot0=Jo\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("Slot1=Al\r\n"), std::string::npos) << written;
}

// A save the game could not load again is not written: the player is told why, on the message log beside the
// failed save's window, and the slot keeps its previous save. The bound is lowered to one byte below the raw
// size of the same save made by a first run.
TEST_F(HeadlessRun, ASaveTooLargeToLoadAgainKeepsTheSlotsPreviousSave) {
    const std::filesystem::path slot = folder / "SAVE0.YSV";
    writeSave(container, folder.path(), slot);
    const Bytes previous = readFileBytes(slot);
    const std::string saved = runInProcess({.input = saveIntoFirstSlot(), .frames = 160});
    ASSERT_EQ(test::digestValue(saved, "game", "saveCount"), "1");
    std::int32_t rawSize = 0;
    std::memcpy(&rawSize, readFileBytes(slot).data(), sizeof(rawSize));

    // The same start for the second run: the previous save, and no slot name yet.
    writeFileBytes(slot, previous);
    std::filesystem::remove(folder / "SETTINGS.INI");
    const std::uint64_t bound = static_cast<std::uint64_t>(rawSize) - 1;
    const std::string refused = runInProcess({.input = saveIntoFirstSlot(), .frames = 160, .savedGameBound = bound});
    EXPECT_EQ(test::digestValue(refused, "game", "saveCount"), "0");
    EXPECT_EQ(readFileBytes(slot), previous);
    EXPECT_FALSE(std::filesystem::exists(folder / "SAVE0.YSV.part"));
    EXPECT_NE(refused.find("text=\"Saved game too large: the game takes more than " + std::to_string(bound) +
                           " bytes, more than a saved game may hold\""),
              std::string::npos)
        << refused;
    EXPECT_NE(refused.find("Game could not be saved."), std::string::npos);
}

// A save past the process's file-size limit fails as on a full disk: the limit's signal does not end the
// program, the player reads that the game could not be saved and why, the slot keeps its previous save and no
// temporary stays. The error log, already at the limit, says once that it cannot be written, and play goes on.
// The digest goes through a named pipe, which the limit does not bound.
TEST_F(HeadlessRun, ASavePastTheFileSizeLimitFailsAsOnAFullDisk) {
    constexpr rlim_t Limit = 16;
    const std::filesystem::path settings = folder / "limited";
    std::filesystem::create_directories(settings);
    const std::filesystem::path slot = settings / "SAVE0.YSV";
    writeSave(container, folder.path(), slot);
    const Bytes previous = readFileBytes(slot);
    ASSERT_GT(previous.size(), Limit);
    writeText(program / "ERROR.LOG", std::string(Limit, '-'));
    writeText(folder / "save.txt", saveIntoFirstSlot());
    const std::filesystem::path pipe = folder / "limited.digest";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string digest;
    std::thread reader([&] { digest = readText(pipe); });
    const int code = runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "160", "--seed", "7",
                                 "--input", (folder / "save.txt").string(), "--digest", pipe.string(), "--settings",
                                 settings.string(), container.string()},
                                std::chrono::seconds(120), {}, [](pid_t pid) {
                                    const rlimit limit{Limit, Limit};
                                    ::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr);
                                });
    // A run that never opened the pipe would leave the reader waiting for a writer: one of ours lets it go.
    if (const int release = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); release >= 0) ::close(release);
    reader.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFileBytes(slot), previous);
    EXPECT_EQ(listing(settings).size(), 1u) << listing(settings)[0];
    EXPECT_EQ(test::digestValue(digest, "game", "saveCount"), "0");
    EXPECT_NE(digest.find("Game could not be saved."), std::string::npos);
    EXPECT_NE(digest.find("text=\"Cannot save " + slot.string() + " (write): File too large\""), std::string::npos)
        << digest;
    const std::string notice = "Could not write " + (program / "ERROR.LOG").string() + " (File too large)";
    EXPECT_NE(digest.find(notice), std::string::npos);
    EXPECT_EQ(digest.find(notice), digest.rfind(notice)) << "told once";
    EXPECT_EQ(readText(program / "ERROR.LOG"), std::string(Limit, '-'));
}

// The start menu's game in this process: a headless session of the container from the saved game the menu's
// slot hands it, keeping what the load made of it.
class MenuLoad final : public MenuGame {
  public:
    MenuLoad(const Resources& resources, SessionOptions base) : resources_(resources), base_(std::move(base)) {}

    bool play(const std::filesystem::path& saveFile, FrontEndHost&) override {
        SessionOptions options = base_;
        options.saveFile = saveFile;
        ConsoleMessageBoxes boxes;
        HeadlessPlatform platform(boxes, {.frames = 4});
        audio::AudioSystem audio;
        RandomSource random(7);
        GameSession session(resources_, std::move(options), platform, audio, random, nullptr);
        session.run();
        failure = session.loadFailure();
        digest = platform.digest();
        return true;
    }

    std::u16string failure;
    std::string digest;

  private:
    const Resources& resources_;
    SessionOptions base_;
};

// A game whose folder's name is no UTF-8 (Latin-1, as on older disks): its settings are read there and its
// error log written beside the program there, and a game saved there loads from the start menu's slot and with
// --load, the saved game's name kept as the system gives it.
TEST_F(HeadlessRun, AFolderNamedInLatin1KeepsItsSettingsAndSavedGames) {
    const std::filesystem::path cafe = folder / "caf\xe9";
    const std::filesystem::path installed = cafe / "program";
    std::filesystem::create_directories(installed);
    for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, installed / file);
    writeText(cafe / "SETTINGS.INI", "[Render]\r\nWindowed=-1\r\nHeight=99999999999\r\n");
    writeText(folder / "save.txt", saveIntoFirstSlot());
    const std::string saved = (folder / "saved.digest").string();
    ASSERT_EQ(runBounded({(installed / "RunTimeYeb").string(), "--headless", "--frames", "160", "--seed", "7",
                          "--input", (folder / "save.txt").string(), "--digest", saved, "--settings", cafe.string(),
                          container.string()}),
              0);
    EXPECT_EQ(test::digestValue(readText(saved), "options", "windowed"), "-1");
    EXPECT_EQ(readText(installed / "ERROR.LOG"),
              "SETTINGS.INI [Render] Height=99999999999 is not a number from 240 to 16384; 600 is used instead.\r\n");
    ASSERT_TRUE(std::filesystem::is_regular_file(cafe / "SAVE0.YSV")) << readText(saved);

    const std::filesystem::path errors = folder / "load.txt";
    const std::string loaded = (folder / "loaded.digest").string();
    EXPECT_EQ(runBounded({(installed / "RunTimeYeb").string(), "--headless", "--frames", "4", "--digest", loaded,
                          "--settings", cafe.string(), "--load", (cafe / "SAVE0.YSV").string(), container.string()},
                         std::chrono::seconds(120), errors),
              0)
        << readText(errors);
    EXPECT_EQ(test::digestValue(readText(loaded), "game", "saveCount"), "1");

    Resources resources;
    ConsoleMessageBoxes boxes;
    ASSERT_EQ(loadResourceFile(resources, container, 50, boxes), 0);
    SessionOptions base;
    base.container = container;
    base.programFolder = installed;
    base.gameFolder = cafe;
    MenuLoad game(resources, base);
    audio::AudioSystem audio;
    Voice voice(audio, test::MuteSpeech::make);  // the menu stays silent
    ProgramHost host(audio, voice, game);
    Settings settings;
    settings.gameFolder = cafe;
    ErrorLog errorLog{installed, settingsNotice(boxes)};
    const GameConfig config = GameConfig::fromResources(resources);
    FrontEnd frontEnd({settings, config, host, boxes, installed, errorLog});
    ASSERT_TRUE(frontEnd.open());
    frontEnd.pressMenuButton(LoadSavedGameButton);
    ASSERT_EQ(frontEnd.form(), FrontEndForm::LoadSavedGame);
    EXPECT_EQ(frontEnd.loadSavedGame()->slots[0].caption, u"Jo");
    frontEnd.pressSlot(0);
    EXPECT_EQ(game.failure, u"");
    EXPECT_EQ(test::digestValue(game.digest, "game", "saveCount"), "1");
}

// Each value of a record is written once, on the record's own line: the weather lists' bounds on lines of
// their own, a character's footing and vertical speed once on the line of what it keeps beside its stored
// fields.
TEST_F(HeadlessRun, TheDigestWritesEachValueOnceOnItsRecordsLine) {
    const std::string digestFile = (folder / "demo.digest").string();
    ASSERT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "4", "--digest", digestFile,
                          std::filesystem::absolute("DATA.YRC").string()}),
              0);
    const auto count = [](const std::string& line, const std::string& pair) {
        std::size_t n = 0;
        for (std::size_t at = line.find(pair); at != std::string::npos; at = line.find(pair, at + 1)) ++n;
        return n;
    };
    const std::regex map(R"(map\[-?\d+\])");
    const std::regex weather(R"(map\[-?\d+\]\.(clouds cloudParticlesUpper|rain rainParticlesUpper)=-?\d+)");
    const std::regex character(R"(map\[-?\d+\]\.character\[\d+\]\.runtime .*)");
    std::size_t maps = 0, weatherLines = 0, characters = 0;
    for (const std::string& line : linesOf(readText(digestFile))) {
        if (std::regex_match(line.substr(0, line.find(' ')), map)) ++maps;
        if (line.find("ParticlesUpper=") != std::string::npos) {
            EXPECT_TRUE(std::regex_match(line, weather)) << line;
            ++weatherLines;
        }
        if (std::regex_match(line, character)) {
            EXPECT_EQ(count(line, " floorHeight="), 1u) << line;
            EXPECT_EQ(count(line, " verticalSpeed="), 1u) << line;
            ++characters;
        }
    }
    EXPECT_GT(maps, 1u);
    EXPECT_EQ(weatherLines, 2 * maps);
    EXPECT_GT(characters, 0u);
}

// The elder's question waits for its answer: Return gives it, while Left Alt+Return only switches the screen from
// the player's window to the full-screen size (640 x 480 here) and leaves the question waiting.
TEST_F(HeadlessRun, LeftAltReturnSwitchesTheScreenAndAnswersNoMessage) {
    const std::filesystem::path demo = demoCopy();
    const std::filesystem::path settings = settingsWith("[Render]\r\nWidth=640\r\nHeight=480\r\nWindowed=-1\r\n");
    struct Case {
        const char* name;
        const char* keys;
        bool answered;
        const char* screenWidth;
    };
    const Case cases[] = {
        {"Return", "100 key Return down\n102 key Return up\n", true, "700"},
        {"Left Alt+Return", "100 key Left Alt down\n100 key Return down\n102 key Return up\n102 key Left Alt up\n",
         false, "640"},
        {"Return let go after Left Alt",
         "100 key Left Alt down\n100 key Return down\n102 key Left Alt up\n104 key Return up\n", false, "640"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(folder / "keys.txt", std::string("3 resize 700 500\n") + c.keys);  // the player's window
        const std::string digestFile = (folder / "keys.digest").string();
        ASSERT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "110", "--seed", "7",
                              "--input", (folder / "keys.txt").string(), "--digest", digestFile, "--settings",
                              settings.string(), demo.string()}),
                  0);
        const std::string digest = readText(digestFile);
        EXPECT_EQ(test::digestValue(digest, "wait[0]", "resumeLine") != "2", c.answered);
        EXPECT_EQ(test::digestValue(digest, "view", "screenWidth"), c.screenWidth);
    }
}

// The value that once ended the program as an internal error: the run plays on its default, and the error
// log beside the program says which value was refused.
TEST_F(HeadlessRun, ASettingsValueOutOfRangeIsLoggedAndPlayGoesOn) {
    const std::filesystem::path settings = folder / "settings";
    std::filesystem::create_directories(settings);
    writeText(settings / "SETTINGS.INI", "[Render]\r\nWindowed=-1\r\nHeight=99999999999\r\n");
    const std::string digest = (folder / "bad.digest").string();
    ASSERT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "4", "--digest", digest,
                          "--settings", settings.string(), container.string()}),
              0);
    EXPECT_EQ(test::digestValue(readText(digest), "options", "screenHeight"), "600");
    EXPECT_EQ(test::digestValue(readText(digest), "view", "screenHeight"), "600");
    EXPECT_EQ(readText(program / "ERROR.LOG"),
              "SETTINGS.INI [Render] Height=99999999999 is not a number from 240 to 16384; 600 is used instead.\r\n");
}

// Refused values beside an error log that cannot be written (a folder in its place, which fails for root too),
// in the settings the run is given and in the game's controls: play goes on with the defaults, and standard
// error says once which file could not be written and why.
TEST_F(HeadlessRun, SettingsValuesWhoseLogCannotBeWrittenAreToldOnce) {
    const std::filesystem::path settings = folder / "settings";
    std::filesystem::create_directories(settings);
    writeText(settings / "SETTINGS.INI", "[Render]\r\nWindowed=-1\r\nHeight=99999999999\r\nWidth=7\r\n");
    std::filesystem::create_directory(program / "ERROR.LOG");
    const std::string told =
        "[Settings] Could not write " + (program / "ERROR.LOG").string() + " (" + std::strerror(EISDIR) + ")";
    const std::string digest = (folder / "unlogged.digest").string();
    const std::vector<std::string> run = {
        (program / "RunTimeYeb").string(), "--headless", "--frames", "4", "--digest", digest};
    struct Case {
        const char* name;
        std::vector<std::string> words;
        const char* controls;  // the game's INPUT.INI; none: no file
    };
    const Case cases[] = {
        {"settings", {"--settings", settings.string(), container.string()}, nullptr},
        {"controls", {container.string()}, "[DIActionMapYeb-09]\r\nKey0=999\r\nKey1=x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.controls != nullptr) writeText(folder / "INPUT.INI", c.controls);
        std::vector<std::string> words = run;
        words.insert(words.end(), c.words.begin(), c.words.end());
        ASSERT_EQ(runBounded(words, std::chrono::seconds(120), folder / "unlogged.err"), 0);
        EXPECT_EQ(test::digestValue(readText(digest), "options", "screenHeight"), "600");
        const std::string errors = readText(folder / "unlogged.err");
        const std::size_t at = errors.find(told);
        EXPECT_NE(at, std::string::npos) << errors;
        EXPECT_EQ(errors.find(told, at + 1), std::string::npos) << "told once: " << errors;
    }
}

// A settings file that is no regular file: a named pipe, which held the run for ever at its open (no signal
// ended it), or a link to a device without end, which was read until memory ran out; or one larger than any
// settings file, which was read whole and copied (a size in gigabytes took a minute and twice its size in
// memory). The run plays on the defaults, and the error log beside the program says which file was not read
// and why.
TEST_F(HeadlessRun, ASettingsFileThatIsNoRegularFileIsPassedOverWithAReason) {
    const std::filesystem::path settings = folder / "settings";
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason = "not a regular file";
    };
    const auto pipe = [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); };
    const auto endless = [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); };
    // Keys the run would take, then comment lines past the bound.
    constexpr std::uint64_t oversized = IniFile::MaxBytes + 1;
    const auto large = [](const std::filesystem::path& at) {
        std::string text = "[Render]\r\nHeight=480\r\n[Main Menu]\r\nVideo Height=480\r\n";
        text.resize(oversized, ';');
        writeText(at, text);
    };
    const std::string tooLarge = std::to_string(oversized) + " bytes, more than the " +
                                 std::to_string(IniFile::MaxBytes) + " a settings file may hold";
    const Case cases[] = {
        {"a pipe for DATA.INI", "DATA.INI", pipe},
        {"a device for DATA.INI", "DATA.INI", endless},
        {"a pipe for SETTINGS.INI", "SETTINGS.INI", pipe},
        {"a device for INPUT.INI", "INPUT.INI", endless},
        {"an oversized SETTINGS.INI", "SETTINGS.INI", large, tooLarge},
        {"an oversized DATA.INI", "DATA.INI", large, tooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(settings);
        std::filesystem::create_directories(settings);
        std::filesystem::remove(program / "ERROR.LOG");
        c.make(settings / c.file);
        const std::string digest = (folder / "unread.digest").string();
        // Bounded: a run that waits is killed, and fails here instead of holding up the suite.
        ASSERT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "4", "--digest", digest,
                              "--settings", settings.string(), container.string()},
                             std::chrono::seconds(60)),
                  0);
        EXPECT_EQ(test::digestValue(readText(digest), "options", "screenHeight"), "600");
        EXPECT_EQ(readText(program / "ERROR.LOG"), "Path/File access error (" + (settings / c.file).string() + ": " +
                                                       c.reason + "); it is not read.\r\n");
    }
}

// A full-screen game whose window loses the focus: the device is lost until the focus comes back, and the run
// still ends at its last pass whether or not it does.
TEST_F(HeadlessRun, ALostDeviceRunEndsAtItsFrames) {
    const std::filesystem::path settings = folder / "settings";
    std::filesystem::create_directories(settings);
    writeText(settings / "SETTINGS.INI", "[Render]\r\nWindowed=0\r\n");
    struct Case {
        const char* name;
        std::string input;
    };
    const Case cases[] = {{"never back", "2 focus off\n"}, {"back at pass 10", "2 focus off\n10 focus on\n"}};
    std::vector<long> clocks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(folder / "lost.txt", c.input);
        const std::string digest = (folder / "lost.digest").string();
        ASSERT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "20", "--seed", "7",
                              "--input", (folder / "lost.txt").string(), "--digest", digest, "--settings",
                              settings.string(), container.string()}),
                  0);
        const std::string text = readText(digest);
        EXPECT_EQ(test::digestValue(text, "options", "windowed"), "0");
        EXPECT_EQ(test::digestValue(text, "game", "quitRequested"), "-1");
        clocks.push_back(std::stol(test::digestValue(text, "game", "gameClockMs").value_or("-1")));
    }
    // Frames run only while the device is there: two passes before the loss, and ten more once it is back.
    EXPECT_EQ(clocks[0], 2 * 16);
    EXPECT_GT(clocks[1], clocks[0]);
}

// The container again, its new game running the given script and its damage rule the given one, its player's
// party the members given, with the entries given beside the minimal game's.
void writeScriptedGame(const std::filesystem::path& container, const std::u16string& newGame,
                       const std::u16string& damageRule = u"", const std::vector<MemberSpec>& party = {},
                       const std::vector<ContainerEntrySpec>& entries = {}) {
    ContainerSpec game = minimalGame();
    game.entries.insert(game.entries.end(), entries.begin(), entries.end());
    StatsSpec stats = statsNamed(3);
    stats.damageScript.source = damageRule;
    compileScript(stats.damageScript);
    for (ContainerEntrySpec& entry : game.entries) {
        if (entry.name == "STATS.ydt") entry.data = writeStatsFile(stats);
    }
    GameInformationSpec information;
    information.players = {PlayerSpec{}};
    information.players[0].party = party;
    information.systemScripts[0].source = newGame;
    compileScript(information.systemScripts[0]);
    game.entries.emplace_back("INTRO.yst", writeGameInformation(information));
    writeFileBytes(container, writeContainer(game));
}

// What a game played in this process left: how play ended, and the digest.
struct PlayedInProcess {
    PlayEnd end;
    std::string digest;
};

// Plays the container in this process for the given passes, the program's files in program and the game's
// beside the container. prepare may add members to the session before it plays.
PlayedInProcess playInProcess(const std::filesystem::path& container, const std::filesystem::path& program,
                              std::int64_t frames, MessageBoxes& boxes,
                              const std::function<void(GameSession&)>& prepare = {}) {
    Resources resources;
    EXPECT_EQ(loadResourceFile(resources, container, 50, boxes), 0);
    SessionOptions options;
    options.container = container;
    options.programFolder = program;
    options.gameFolder = container.parent_path();
    ErrorLog settingsLog{program, [](std::u16string_view) {}};
    options.settings = headlessRunSettings({}, GameConfig::fromResources(resources), errorLogReport(settingsLog));
    HeadlessPlatform platform(boxes, {.frames = frames});
    audio::AudioSystem audio;
    RandomSource random(1);
    GameSession session(resources, std::move(options), platform, audio, random, nullptr);
    if (prepare) prepare(session);
    const PlayEnd end = session.run();
    return {end, platform.digest()};
}

// A party member of the minimal game's statistics, with its character.
MemberSpec partyMember() {
    MemberSpec member;
    member.stats = {{statsNamed(3).stats[0].id, {10}}};
    BufferWriter character;
    writeCharacterEntry(character, CharacterSpec{}, MapFormat{GameInformationVersion, false});
    member.characterRecord = character.data();
    return member;
}

// What a script changes of a party member, of an item type or of a system script's STATIC shows in the digest:
// each run's value differs from the plain run's, and no two runs give one digest.
TEST_F(HeadlessRun, WhatScriptsChangeOfMembersItemsAndSystemScriptsReachesTheDigest) {
    struct Run {
        const char* name;
        std::u16string change;
        std::string path;  // where the change shows; empty: the plain run
        std::string value;
    };
    const Run runs[] = {
        {"plain", u"", "", ""},
        {"a member's name", u"SET Main.Member(\"0\").Name = \"Zed\"", "player[0].party[0]", "name"},
        {"an item's price", u"SET Item(\"Gun\").Price = 99", "item", "price"},
        {"a system script's STATIC", u"SET s = 5", "systemScripts", "script[0].static[0].value"},
    };
    std::vector<std::string> digests;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        writeScriptedGame(container, u"STATIC s\r\nPause(40)\r\n" + run.change, u"", {partyMember()});
        RecordingMessageBoxes boxes;
        digests.push_back(playInProcess(container, program, 10, boxes).digest);
        EXPECT_TRUE(boxes.shown.empty());
    }
    for (std::size_t r = 1; r < std::size(runs); ++r) {
        SCOPED_TRACE(runs[r].name);
        std::string path = runs[r].path;
        if (path == "item") path = test::digestPathNamed(digests[r], "itemType", "Gun").value_or("none");
        const std::optional<std::string> changed = test::digestValue(digests[r], path, runs[r].value);
        ASSERT_TRUE(changed.has_value());
        EXPECT_NE(changed, test::digestValue(digests[0], path, runs[r].value));
    }
    for (std::size_t a = 0; a < digests.size(); ++a) {
        for (std::size_t b = a + 1; b < digests.size(); ++b) {
            EXPECT_NE(digests[a], digests[b]) << runs[a].name << " and " << runs[b].name;
        }
    }
}

// A map file holding a number no frame can work with is refused as it is read, with a reason that names the file
// and the field: a turret that turns by itself at NaN radians a millisecond, which ended play with a "Critical
// Error" box on the frames after the party arrived beside it, and a character facing none of the eight ways,
// which drew nothing and, taken home as its home facing, made every later save fail. The script that entered the
// map from the camp the party started on is told, and play goes on there.
TEST_F(HeadlessRun, AMapFileHoldingANumberBeyondItsKindIsRefusedAsItIsRead) {
    TurretSpec turret;
    turret.rotationSpeed = std::numeric_limits<float>::quiet_NaN();
    turret.angleMin = UnlimitedTurnFrom;
    turret.angleMax = UnlimitedTurnTo;
    turret.range = 200;
    turret.flags = {0, 0, 0, 1, 0};  // turning up, by itself
    CharacterSpec woodcutter;
    woodcutter.x = woodcutter.y = 200.0f;
    woodcutter.direction = FacingCount;
    struct Case {
        const char* name;
        std::function<void(MapFileSpec&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"a turret turning at NaN", [&](MapFileSpec& arena) { arena.turrets = {turret}; },
         R"(arena\.ymp: rotationSpeed is out of range at offset \d+ in turrets\[0\]\.)"},
        {"a character facing no way", [&](MapFileSpec& arena) { arena.characters = {woodcutter}; },
         R"(arena\.ymp: Direction 8 is out of range at offset \d+ in characters\[0\]\.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapFileSpec camp;
        camp.header.width = camp.header.height = 9;
        MapFileSpec arena = camp;
        c.spoil(arena);
        std::filesystem::remove(program / "ERROR.LOG");
        writeScriptedGame(container,
                          u"Char(\"P0\").Position(\"camp\", 96, 96, 0, \"south\")\r\nPause(40)\r\n"
                          u"Char(\"P0\").Position(\"arena\", 96, 96, 0, \"south\")",
                          u"", {partyMember()}, {{"camp.ymp", writeMapFile(camp)}, {"arena.ymp", writeMapFile(arena)}});
        RecordingMessageBoxes boxes;
        const PlayedInProcess run = playInProcess(container, program, 20, boxes);
        EXPECT_EQ(run.end, PlayEnd::Played);
        for (const MessageBoxRequest& box : boxes.shown) {
            ADD_FAILURE() << toUtf8(box.caption) << ": " << toUtf8(box.text);
        }
        const std::string log = readText(program / "ERROR.LOG");
        EXPECT_TRUE(std::regex_search(log, std::regex(c.reason))) << log;
    }
}

// A member that fails with an exception of no kind the game knows, called from a script.
struct ForeignFault {};

// Inside a frame and in the new game's own script, before any frame: either way play ends with the box, the game
// is released and the session comes back to its caller, saying whether play ended by the error or never began.
TEST_F(HeadlessRun, AForeignExceptionEndsPlayWithTheBox) {
    struct Case {
        const char* name;
        std::u16string script;
        PlayEnd end;
        const char* quitRequested;  // only a game that never began is asked to quit: the frames just end
        long firstClock;            // the game clock reached at least this, and never the run's last pass
    };
    const Case cases[] = {{"in a frame", u"Pause(40)\r\nFault.Raise()", PlayEnd::EndedByError, "0", 40},
                          {"in the new game's script", u"Fault.Raise()", PlayEnd::NeverBegan, "-1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeScriptedGame(container, c.script);
        RecordingMessageBoxes boxes;
        const PlayedInProcess run = playInProcess(container, program, 30, boxes, [](GameSession& session) {
            session.members().addNamespace(u"Fault", [](MemberCall&) { throw ForeignFault{}; });
        });
        EXPECT_EQ(run.end, c.end);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, u"Critical Error #51");
        EXPECT_TRUE(boxes.shown[0].text.starts_with(u"An internal error occured."));
        const std::string& digest = run.digest;
        EXPECT_EQ(test::digestValue(digest, "game", "quitRequested"), c.quitRequested);
        const long clock = std::stol(test::digestValue(digest, "game", "gameClockMs").value_or("-1"));
        EXPECT_GE(clock, c.firstClock);
        EXPECT_LT(clock, 30 * 16);
    }
}

// A game that cannot begin to play ends a headless run with exit code 1; standard error says why and names the
// entry at fault.
TEST_F(HeadlessRun, AGameThatCannotStartEndsTheRunWithItsReason) {
    GameInformationSpec information;
    information.players = {PlayerSpec{}};
    const Bytes intro = writeGameInformation(information);
    const Bytes brokenPicture = {'B', 'M', 0, 1};
    struct Case {
        const char* name;
        std::vector<ContainerEntrySpec> entries;
        std::string settings;  // SETTINGS.INI of the run's settings folder, when it has one
        std::string reason;
    };
    const Case cases[] = {
        {"no game information", {}, "", "(The file holds no game information.)"},
        {"damaged game information", {{"INTRO.yst", Bytes{1, 2, 3}}}, "", "INTRO.yst"},
        {"damaged system picture",
         {{"INTRO.yst", intro}, {"S1.bmp", brokenPicture}},
         "",
         "(S1.bmp: The picture cannot be read)"},
        {"an adapter that cannot be made", {{"INTRO.yst", intro}}, "[Render]\r\nAdapter=5\r\n", "Direct3D 8 Device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContainerSpec game = minimalGame();
        for (const ContainerEntrySpec& entry : c.entries) game.entries.push_back(entry);
        const std::filesystem::path damaged = folder / "DAMAGED.YRC";
        writeFileBytes(damaged, writeContainer(game));
        std::vector<std::string> words = {(program / "RunTimeYeb").string(), "--headless", "--frames", "8"};
        if (!c.settings.empty()) {
            const std::filesystem::path settings = folder / "settings";
            std::filesystem::create_directories(settings);
            writeText(settings / "SETTINGS.INI", c.settings);
            words.insert(words.end(), {"--settings", settings.string()});
        }
        words.push_back(damaged.string());
        const std::filesystem::path errors = folder / "errors.txt";
        EXPECT_EQ(runBounded(words, std::chrono::seconds(120), errors), 1);
        const std::string reason = readText(errors);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_NE(reason.find("the game in " + damaged.string() + " could not start"), std::string::npos) << reason;
    }
}

// A text of 2^22 characters made by the new game's script, then joined to an empty text a dozen times in
// every frame.
std::u16string joiningALongTextEachFrame() {
    std::u16string source = u"STATIC s\r\nSTATIC t\r\nSET s = \"x\"\r\n";
    for (int doubling = 0; doubling < 22; ++doubling) source += u"SET s = s & s\r\n";
    source += u":frame\r\nPause(0)\r\n";
    for (int join = 0; join < 12; ++join) source += u"SET t = s & \"\"\r\n";
    return source + u"GOTO frame";
}

// Scripts that would freeze the game or overflow the program's stack end with a report of their line:
// - a script that joins a long text a dozen times a frame made every frame last seconds, with no report: the
//   text a run may move between waits is bounded, and here the fifth join of the first frame passes it;
// - a damage rule that asks itself again runs out of nesting: the report shows the line the run past the
//   limit was to run, as every other report shows its line.
TEST_F(HeadlessRun, RunawayScriptsEndWithAReportOfTheirLine) {
    struct Case {
        const char* name;
        std::u16string newGame;
        std::u16string damageRule;
        std::string report;
    };
    const Case cases[] = {
        {"a frame's joins of a long text", joiningALongTextEachFrame(), u"",
         "Script Error in System Script\r\nEvent: 0 Compiled Line: 28\r\nSet s & \"\" to t\r\n"
         "Error: Script stopped: too much text copied without a wait.\r\n"},
        {"nesting past the limit", u"SET d = Item(\"Gun\").Damage", u"Return(Item(\"Gun\").Damage)",
         "Script Error in System Script\r\nEvent: 3 Compiled Line: 0\r\nCall ((\"Gun\")[Item].Damage)[Return]\r\n"
         "Error: Out of stack space\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(program / "ERROR.LOG");
        writeScriptedGame(container, c.newGame, c.damageRule);
        RecordingMessageBoxes boxes;
        playInProcess(container, program, 4, boxes);
        EXPECT_EQ(readText(program / "ERROR.LOG"), c.report);
    }
}

// A message box of 2^17 choices, its frame and list 4 million pixels tall: drawn whole, they made one batch of
// a gigabyte whose upload failed as the frame ended, and the guard that closes the scene raised again on the way
// out, which aborted the program. Now only what comes near the screen is queued, and the game plays on.
TEST_F(HeadlessRun, AMessageBoxOfVeryManyChoicesPlaysOn) {
    std::u16string choices = u"LOCAL c\r\nSET c = \"\\Qa\"\r\n";
    for (int doubling = 0; doubling < 17; ++doubling) choices += u"SET c = c & c\r\n";
    writeScriptedGame(container, choices + u"MsgBox.Show(\"Pick\" & c)");
    const std::string digest = (folder / "choices.digest").string();
    const std::filesystem::path errors = folder / "errors.txt";
    ASSERT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "30", "--step", "16", "--digest",
                          digest, container.string()},
                         std::chrono::seconds(120), errors),
              0)
        << readText(errors);
    EXPECT_EQ(readText(errors), "");
    const std::string text = readText(digest);
    // 22 cells wide on an 800-pixel screen, and held to its height as to its width: 15 rows of 600 pixels, the
    // choices scrolling through them.
    EXPECT_EQ(test::digestValue(text, "window[0]", "cells"), "23x16");
    // The clock stands at the last of the four glyphs, 15 ms each: the text was whole, and the choices drawn,
    // for most of the run.
    EXPECT_EQ(test::digestValue(text, "window[0]", "reveal"), "45");
    EXPECT_EQ(test::digestValue(text, "game", "gameClockMs"), std::to_string(30 * 16));
}

// Script faults beside an error log that cannot be written (a folder in its place, which fails for every user):
// the message log says once which file could not be written and why, the report still reaches it with its line
// breaks as "¶" (once: the same report again is counted, as the log counts it), and play goes on.
TEST_F(HeadlessRun, ReportsWhoseLogCannotBeWrittenReachTheScreenAndTheFailureIsToldOnce) {
    std::filesystem::create_directory(program / "ERROR.LOG");
    writeScriptedGame(container, u"SET d = Item(\"Gun\").Damage\r\nSET e = Item(\"Gun\").Damage", u"Return(1 / 0)");
    RecordingMessageBoxes boxes;
    const PlayedInProcess run = playInProcess(container, program, 4, boxes);
    ASSERT_EQ(run.end, PlayEnd::Played);
    std::vector<std::string> shown;
    std::istringstream digest(run.digest);
    for (std::string line; std::getline(digest, line);) {
        if (line.starts_with("message[")) shown.push_back(line.substr(line.find(" text=") + 6));
    }
    const std::string report =
        "\"Script Error in System Script\u00B6Event: 3 Compiled Line: 0\u00B6Call (1 / 0)[Return]\u00B6"
        "Error: Division by zero\"";
    EXPECT_EQ(shown, (std::vector<std::string>{"\"Could not write " + (program / "ERROR.LOG").string() + " (" +
                                                   std::strerror(EISDIR) + "); the game goes on.\"",
                                               report}));
}

TEST_F(HeadlessRun, ASavedGameThatCannotBeLoadedEndsTheRunWithItsReason) {
    writeText(folder / "SAVE1.YSV", "not a saved game");
    struct Case {
        const char* name;
        std::filesystem::path save;
        std::string why;
    };
    std::filesystem::create_directories(folder / "SAVES");
    const Case cases[] = {{"missing", folder / "SAVE0.YSV", "File not found"},
                          {"damaged", folder / "SAVE1.YSV", ""},
                          {"a folder", folder / "SAVES", "a folder, not a game file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path errors = folder / "errors.txt";
        EXPECT_EQ(runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "8", "--digest",
                              (folder / "load.digest").string(), "--load", c.save.string(), container.string()},
                             std::chrono::seconds(120), errors),
                  1);
        const std::string reason = readText(errors);
        EXPECT_NE(reason.find("cannot load the saved game " + c.save.string() + ": "), std::string::npos) << reason;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        // Nothing was played in its place.
        EXPECT_EQ(test::digestValue(readText(folder / "load.digest"), "game", "gameClockMs"), "0");
    }
}

constexpr std::size_t MiB = std::size_t{1} << 20;

// The peak memory of a run that loads save, in bytes; its exit code and standard error go to code and errors.
// The program starts from this process, whose own peak its count of memory takes over: that peak is first set
// back to what this process holds now.
long loadPeak(const std::filesystem::path& program, const std::filesystem::path& container,
              const std::filesystem::path& save, const std::filesystem::path& digest,
              const std::filesystem::path& errors, int& code) {
    std::ofstream("/proc/self/clear_refs") << "5";
    rusage usage{};
    code = runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "2", "--digest", digest.string(),
                       "--load", save.string(), container.string()},
                      std::chrono::seconds(120), errors, {}, &usage);
    return usage.ru_maxrss * 1024L;
}

// Beside the plain save, two files made from its raw stream: SAVE1.YSV, the stream followed by 64 MiB of zeros
// inside its claimed size; SAVE2.YSV, the stream up to its map count, a map count that asks for nearly all of a
// claim of 128 MiB, and 80 MiB of zeros.
void writeLongerSaves(const std::filesystem::path& container, const std::filesystem::path& folder,
                      const std::filesystem::path& plain) {
    const Bytes raw = inflateSavedGameFile(readFileBytes(plain));
    Bytes followed = raw;
    followed.resize(raw.size() + 64 * MiB, 0);
    writeFileBytes(folder / "SAVE1.YSV", writeSavedGameFile(followed));

    // The map count comes right after the version and the global block.
    test::ContainerGame game(container, folder);
    ByteBuffer block;
    yeb::writeGameInformation(block, game.data, game.state);
    const std::size_t mapCount = sizeof(std::int32_t) + block.size();
    std::int32_t heldCount = 0;
    std::memcpy(&heldCount, raw.data() + mapCount, sizeof(heldCount));
    ASSERT_EQ(heldCount, game.state.maps.upper());
    const auto claim = static_cast<std::int32_t>(128 * MiB);
    const auto askedMaps = static_cast<std::int32_t>((claim - mapCount - sizeof(std::int32_t)) / 60 - 1);
    Bytes asking(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(mapCount));
    asking.resize(mapCount + sizeof(std::int32_t) + 80 * MiB, 0);
    std::memcpy(asking.data() + mapCount, &askedMaps, sizeof(askedMaps));
    // Bytes that do not compress, so that the stored stream is long enough to claim 128 MiB at all.
    std::uint32_t seed = 1;
    for (int i = 0; i < 300'000; ++i) {
        seed = seed * 1103515245u + 12345u;
        asking.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    Bytes file = writeSavedGameFile(asking);
    std::memcpy(file.data(), &claim, sizeof(claim));
    writeFileBytes(folder / "SAVE2.YSV", file);
}

// A saved game whose raw stream holds more than its records is inflated only as far as the records go, and a
// claim is only ever memory once the stream delivers it: a save followed by zeros inside its claimed size loads
// as the save alone (what follows the records is no part of the game), and a save whose map count asks for
// nearly all of a claim that the stream falls short of is refused having taken no more than the claim.
TEST_F(HeadlessRun, ASavedGameIsInflatedOnlyAsFarAsItsRecordsGo) {
    const std::filesystem::path plain = folder / "SAVE0.YSV";
    writeSave(container, folder.path(), plain);
    writeLongerSaves(container, folder.path(), plain);

    int code = 0;
    const long base = loadPeak(program, container, plain, folder / "plain.digest", folder / "plain.txt", code);
    ASSERT_EQ(code, 0);
    const long loaded =
        loadPeak(program, container, folder / "SAVE1.YSV", folder / "followed.digest", folder / "followed.txt", code);
    EXPECT_EQ(code, 0) << readText(folder / "followed.txt");
    EXPECT_EQ(readText(folder / "followed.digest"), readText(folder / "plain.digest"));
    EXPECT_LT(loaded - base, static_cast<long>(32 * MiB)) << loaded << " against " << base;
    const long refused =
        loadPeak(program, container, folder / "SAVE2.YSV", folder / "short.digest", folder / "short.txt", code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(readText(folder / "short.txt").find("Compressed data inflates to "), std::string::npos)
        << readText(folder / "short.txt");
    EXPECT_LT(refused - base, static_cast<long>(128 * MiB)) << refused << " against " << base;
}

// Every signal whose default would end the program asks it to end, from a terminal, a supervisor, a user or a
// limit; a pipe's or a file size limit's signal only tells a write failed, and play goes on past it.
TEST_F(HeadlessRun, ATerminationSignalEndsTheGameAndTheProgramCleanly) {
    struct Case {
        int sig;
        int passedOver;  // a signal sent first, which must not end the run
    };
    const Case cases[] = {{SIGTERM, 0},  {SIGINT, 0},    {SIGHUP, 0},        {SIGQUIT, 0},
                          {SIGUSR1, 0},  {SIGUSR2, 0},   {SIGALRM, 0},       {SIGXCPU, 0},
                          {SIGPROF, 0},  {SIGVTALRM, 0}, {SIGIO, 0},         {SIGPWR, 0},
                          {SIGRTMIN, 0}, {SIGRTMAX, 0},  {SIGTERM, SIGPIPE}, {SIGTERM, SIGXFSZ}};
    for (const Case& c : cases) {
        const int sig = c.sig;
        SCOPED_TRACE(c.passedOver == 0 ? strsignal(sig) : strsignal(c.passedOver));
        const std::string digest = (folder / "signal.digest").string();
        std::filesystem::remove(digest);
        const int code = runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "100000000",
                                     "--digest", digest, container.string()},
                                    std::chrono::seconds(120), {}, [&c](pid_t pid) {
                                        // As soon as the program takes it, in the first moments of its start:
                                        // the start goes on, however slow a busy machine makes it, and the
                                        // game ends at its first pass.
                                        awaitSignalHandler(pid, c.sig);
                                        if (c.passedOver != 0) kill(pid, c.passedOver);
                                        kill(pid, c.sig);
                                    });
        EXPECT_EQ(code, 128 + sig);
        // The game came to its end as on a quit, and its state was kept whole.
        const std::string text = readText(digest);
        EXPECT_EQ(test::digestValue(text, "game", "quitRequested"), "-1") << text.substr(0, 300);
        EXPECT_NE(text.find("\nrandom state="), std::string::npos);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

// A signal in the program's first moments, while its libraries start and before any code of its own has run (a
// good part of a second on a busy machine): the program has taken the signals already, and the run ends as any
// signalled run does, its game released and its digest written.
TEST_F(HeadlessRun, ASignalWhileTheLibrariesStartEndsTheRunWithItsDigest) {
    const std::string digest = (folder / "early.digest").string();
    setenv("LD_PRELOAD", YEB_SIGNAL_AT_START, 1);
    const int code = runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "100000000", "--digest",
                                 digest, container.string()});
    unsetenv("LD_PRELOAD");
    EXPECT_EQ(code, 128 + SIGTERM) << "-1: the signal's default ended the program";
    const std::string text = readText(digest);
    EXPECT_EQ(test::digestValue(text, "game", "quitRequested"), "-1") << text.substr(0, 300);
}

// A player's start on a machine whose sound library finds no device (forced here with a device name no machine
// has): the menu opens, says in one line of the program's own that the game plays without sound, and nothing of
// the sound library's own reaches the terminal.
TEST_F(HeadlessRun, AStartWithoutASoundDeviceSaysSoInOneLineOfItsOwn) {
    struct Variable {
        const char* name;
        const char* value;
    };
    const Variable variables[] = {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "yeb-no-such-device"}};
    for (const Variable& each : variables) setenv(each.name, each.value, 1);
    const std::filesystem::path errors = folder / "start.txt";
    const int code =
        runBounded({(program / "RunTimeYeb").string(), container.string()}, std::chrono::seconds(120), errors,
                   [&errors](pid_t pid) {
                       // A program that never says it is ended by the signal all the same.
                       awaitTrue([&errors] { return readText(errors).find("without sound") != std::string::npos; });
                       kill(pid, SIGTERM);
                   });
    for (const Variable& each : variables) unsetenv(each.name);
    EXPECT_EQ(code, 128 + SIGTERM);
    const std::vector<std::string> lines = linesOf(readText(errors));
    ASSERT_EQ(lines.size(), 1u) << readText(errors);
    EXPECT_TRUE(lines[0].starts_with("RunTimeYeb: no sound device (")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("); the game plays without sound")) << lines[0];
}

}  // namespace
}  // namespace yeb
