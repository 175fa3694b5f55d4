// Loops without a wait whose every line does work that grows with the game, run by the program itself on copies
// of the demo whose new game ends in such a loop: each stops with the usual report within the runner's limits,
// and a termination signal sent while one runs ends the program, as it does while a frame with no script runs long.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "demo_testing.h"
#include "support/program_run.h"

namespace yeb::test {
namespace {

// The village road's start, where the demo's new game places the party; every loop begins there.
const std::string VillageRoad = R"(Position("village", 640, 992, 0, "north"))";

const std::string PartyBetweenTheMaps =
    ":a\nChar(\"P0\").Position(\"woods\", 640, 992, 0, \"north\")\nChar(\"P0\")." + VillageRoad + "\n";

// A packed copy of the demo whose new game ends in loop (its label :a included, the GOTO added), with the program
// beside it (its ERROR.LOG lands there).
struct RunawayDemo {
    DemoGame game;
    std::filesystem::path program = game.folder / "program";

    explicit RunawayDemo(const std::string& loop) {
        const DemoSourcesCopy copy;
        EXPECT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, VillageRoad + "\n" + loop + "GOTO a"));
        game.pack(copy.path);
        std::filesystem::create_directories(program);
        for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, program / file);
    }
    std::string errorLog() const {
        std::ifstream in(program / "ERROR.LOG", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST(DemoRunaway, LoopsOfGrowingWorkStopWithAReportAndPlayGoesOn) {
    struct Case {
        const char* name;
        std::string loop;
    };
    const Case cases[] = {
        {"the party between the maps", PartyBetweenTheMaps},
        {"a character of no party",
         ":a\nChar(\"Elder\").Position(\"woods\", 640, 992, 0, \"north\")\nChar(\"Elder\")." + VillageRoad + "\n"},
        {"the hand cart",
         "LoadMap(\"woods\")\n:a\nVehicle(\"Hand cart\").Position(\"village\", 640, 992, 0)\n"
         "Vehicle(\"Hand cart\").Position(\"woods\", 640, 992, 0)\n"},
        {"the clouds spread anew", ":a\nSET Map(\"village\").Clouds = 1\nSET Map(\"village\").Clouds = 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunawayDemo demo(c.loop);
        rusage usage{};
        const std::filesystem::path errors = demo.game.folder / "errors.txt";
        ASSERT_EQ(runBounded({(demo.program / "RunTimeYeb").string(), "--headless", "--frames", "30",
                              (demo.game.folder / "DATA.YRC").string()},
                             std::chrono::seconds(120), errors, {}, &usage),
                  0);
        const std::string log = demo.errorLog();
        EXPECT_NE(log.find("Error: Script stopped: too many objects placed without a wait.\r\n"), std::string::npos)
            << log;
        // What the stopped loop left behind (the copies it made, the particles it placed) is bounded with it.
        EXPECT_LT(usage.ru_maxrss, 512L * 1024) << "KiB";
    }
}

// The signal comes while the new game's loop runs: the loop stops, the game ends as on a quit, and the program with
// the signal's code.
TEST(DemoRunaway, ATerminationSignalEndsARunawayScript) {
    const RunawayDemo demo(PartyBetweenTheMaps);
    const int code = runBounded({(demo.program / "RunTimeYeb").string(), "--headless", "--frames", "100000000",
                                 (demo.game.folder / "DATA.YRC").string()},
                                std::chrono::seconds(120), {}, [](pid_t pid) {
                                    awaitSignalHandler(pid, SIGTERM);
                                    // The new game starts, and its loop with it.
                                    std::this_thread::sleep_for(std::chrono::seconds(1));
                                    kill(pid, SIGTERM);
                                });
    EXPECT_EQ(code, 128 + SIGTERM);
}

// A village lit by so many flickering lamps that each frame runs for seconds, with no script running. A signal then
// ends the program within a bound all the same, and the files the game keeps are as they were.
TEST(DemoRunaway, ATerminationSignalEndsAFrameThatRunsLong) {
    const DemoSourcesCopy copy;
    ASSERT_TRUE(crowdTheVillageWithLamps(copy));
    DemoGame game;
    game.pack(copy.path);
    const std::filesystem::path program = game.folder / "program";
    std::filesystem::create_directories(program);
    for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, program / file);
    const std::filesystem::path settings = game.folder / "settings";
    std::filesystem::create_directories(settings);
    const std::string slot = "a slot saved before";
    const std::string options = "[Settings]\r\nWindowed=1\r\n";
    std::ofstream(settings / "SAVE0.YSV", std::ios::binary) << slot;
    std::ofstream(settings / "SETTINGS.INI", std::ios::binary) << options;
    std::chrono::steady_clock::time_point sent;
    const int code = runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "100000000", "--settings",
                                 settings.string(), (game.folder / "DATA.YRC").string()},
                                std::chrono::seconds(300), {}, [&sent](pid_t pid) {
                                    awaitSignalHandler(pid, SIGTERM);
                                    // The new game starts, and the village's frames with it.
                                    std::this_thread::sleep_for(std::chrono::seconds(3));
                                    sent = std::chrono::steady_clock::now();
                                    kill(pid, SIGTERM);
                                });
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_LT(took, std::chrono::seconds(10));
    std::ifstream savedSlot(settings / "SAVE0.YSV", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(savedSlot), {}), slot);
    std::ifstream savedOptions(settings / "SETTINGS.INI", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(savedOptions), {}), options);
    for (const auto& entry : std::filesystem::directory_iterator(settings)) {
        EXPECT_TRUE(entry.path().filename() == "SAVE0.YSV" || entry.path().filename() == "SETTINGS.INI")
            << entry.path();
    }
}

}  // namespace
}  // namespace yeb::test
