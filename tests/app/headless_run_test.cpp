// Whole headless runs of a game made by our writers: the same arguments give the same digest, in one process
// and in two; a changed input line changes the run from its pass on; the digest of a fixed run is known.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "app/game_session.h"
#include "base/message_box.h"
#include "base/text.h"
#include "data/game/game_information.h"
#include "save/saved_games.h"
#include "support/container_writer.h"
#include "support/data_file_writer.h"
#include "support/game_information_writer.h"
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
        // A program folder of its own, for the scratch file the game's entries pass through, so runs in
        // parallel never share one.
        std::filesystem::create_directories(program);
        for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, program / file);
    }
    std::filesystem::path program = folder / "program";

    // The program's exit code; its digest and trace are left in the folder under name.
    int runProgram(const std::string& name, const std::string& input = "input.txt") {
        const std::string digest = (folder / (name + ".digest")).string();
        const std::string trace = (folder / (name + ".trace")).string();
        const std::string inputPath = (folder / input).string();
        const std::string containerPath = container.string();
        std::vector<std::string> words = {(program / "RunTimeYeb").string(),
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
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string runInProcess(const std::u16string& saveFile = {}) {
        Resources resources;
        ConsoleMessageBoxes boxes;
        EXPECT_EQ(loadResourceFile(resources, container, 50, boxes), 0);
        SessionOptions options;
        options.container = container;
        options.programFolder = program;
        options.headless = true;
        options.frames = 16;
        options.seed = 7;
        std::istringstream script(Script);
        options.input = readInputScript(script);
        options.saveFile = saveFile;
        audio::AudioSystem audio;
        GameSession session(resources, std::move(options), boxes, audio, nullptr);
        session.run();
        return session.digest();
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
    Resources resources;
    ConsoleMessageBoxes boxes;
    ASSERT_EQ(loadResourceFile(resources, container, 50, boxes), 0);
    MathLibrary math{MathLibrary::besideProgram()};
    std::vector<std::u16string> notices;
    const DataFileLoading files{resources, entriesThroughTempFile(resources, folder), folder, colourLerpOf(math),
                                notices};
    GameData data;
    GameState state;
    ByteBuffer intro(files.readEntry(u"INTRO.yst"), u"INTRO.yst");
    loadGameInformation(intro, false, false, data, state, {files, {}});
    state.gameClockMs = 4242;
    SavedGameServices services;
    services.randomDraw = [] { return 0.0f; };
    services.setWaitScreen = [](std::int32_t) {};
    services.drawLoadingScreen = [](std::u16string_view) {};
    saveGame(SavedGames{data, state, math, files, {}, services}, path);
}

TEST_F(HeadlessRun, ASavedGameIsLoadedInPlaceOfANewGame) {
    const std::filesystem::path save = folder / "SAVE0.YSV";
    writeSave(container, folder.path(), save);
    const std::string loaded = runInProcess(fromUtf8(save.string()));
    const std::string fresh = runInProcess();
    EXPECT_EQ(fresh.find("gameClockMs=4"), std::string::npos);
    EXPECT_NE(loaded.find("gameClockMs=4"), std::string::npos) << loaded.substr(0, 200);
    EXPECT_NE(loaded.find("saveCount=1 "), std::string::npos);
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
}

}  // namespace
}  // namespace yeb
