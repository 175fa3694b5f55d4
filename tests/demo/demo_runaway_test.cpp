// Loops without a wait whose every line does work that grows with the game, run by the program itself on copies
// of the demo whose new game ends in such a loop: each stops with the usual report within the runner's limits,
// and a termination signal sent while one runs ends the program, as it does while a frame with no script runs long.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "demo_digest.h"
#include "demo_testing.h"
#include "game/error_log.h"
#include "script/run_budget.h"
#include "story_keys.h"
#include "support/program_run.h"
#include "world/update/dynamic_objects_and_fields.h"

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
        {"a walk searched across the village", ":a\nChar(\"P0\").Goto(\"village\", 40, 40, 0, \"north\")\n"},
        {"the lantern relit", ":a\nSET Light(\"Cottage lantern\").On = 0\nSET Light(\"Cottage lantern\").On = 1\n"},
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
        EXPECT_NE(log.find("Error: Script stopped: too much work on the world without a wait.\r\n"), std::string::npos)
            << log;
        // What the stopped loop left behind (the copies it made, the particles it placed) is bounded with it.
        EXPECT_LT(usage.ru_maxrss, 512L * 1024) << "KiB";
    }
}

// A loop that drops the Elder's stones again and again leaves its loot lying in the village for the rest of the
// game, each record drawn every later frame: the run is charged what they will cost, so that it stops after as
// many as hold a frame about as long as it held its own, and play goes on at that cost.
TEST(DemoRunaway, LootALoopLeavesBehindIsChargedWhatEveryLaterFrameDrawsOfIt) {
    const RunawayDemo demo(
        "Char(\"Elder\").AddItem(\"Stone\", 3)\n:a\nChar(\"Elder\").Kill(0)\n"
        "SET Char(\"Elder\").HP = 10\n");
    const std::filesystem::path digest = demo.game.folder / "digest.txt";
    ASSERT_EQ(runBounded({(demo.program / "RunTimeYeb").string(), "--headless", "--frames", "30", "--digest",
                          digest.string(), (demo.game.folder / "DATA.YRC").string()},
                         std::chrono::seconds(120), demo.game.folder / "errors.txt"),
              0);
    EXPECT_NE(demo.errorLog().find("Error: Script stopped: too much work on the world without a wait.\r\n"),
              std::string::npos)
        << demo.errorLog();
    std::ifstream in(digest, std::ios::binary);
    const std::string state{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(digestValue(state, "map[0]", "name"), "village");
    const int loot = std::stoi(digestValue(state, "map[0]", "mapItems").value_or("0"));
    EXPECT_GT(loot, 0);
    EXPECT_LE(loot, DefaultRunBudget / DrawnRecordUnits) << "the loot left in the village";
}

// How many times the error log at path tells report.
std::size_t timesTold(const std::filesystem::path& path, const std::string& report) {
    std::ifstream in(path, std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    std::size_t count = 0;
    for (std::size_t at = log.find(report); at != std::string::npos; at = log.find(report, at + 1)) ++count;
    return count;
}

// An item type's script comes with the game's data, which a saved game does not hold: the sling's, run as each
// stone leaves it, is here a loop, stopped by its budget at the first throw and run no more. A game loaded after
// that runs it afresh, as it runs the scripts a save holds, so the next throw stops it once more: the error log
// counts the same report, and writes its total as the program ends.
TEST(DemoRunaway, ALoadedGameRunsAnItemsScriptItsBudgetStoppedAfresh) {
    DemoSourcesCopy copy;
    // The woods road, where no one greets the party.
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, R"(Position("woods", 224, 32, 0, "south"))"));
    const std::string sling = R"("projectileSpeed": 0.4, "accuracy": 0.97)";
    ASSERT_TRUE(copy.replace("data/items.json", sling, sling + R"(, "scripts": {"used": "scripts/sling_used.txt"})"));
    std::ofstream(copy.path / "scripts" / "sling_used.txt", std::ios::binary) << ":top\nGOTO top\n";
    DemoGame game;
    game.pack(copy.path);
    const std::filesystem::path file = game.folder / "thrown.YSV";
    const auto told = [&] {
        return timesTold(game.folder / ErrorLogName, "Script stopped: too many lines without a wait.");
    };
    // Ayla throws a stone every second.
    std::string throws;
    for (int pass = 20; pass < 300; pass += 60) {
        throws += std::to_string(pass) + " key Left Ctrl down\n" + std::to_string(pass + 4) + " key Left Ctrl up\n";
    }
    std::istringstream input(throws);
    GameSession* session = nullptr;
    bool loaded = false;
    ConsoleMessageBoxes console;
    CallingPlatform calling(console, {.input = readInputScript(input), .frames = 300},
                            [&](std::uint32_t, PlayedGame& played) {
                                if (loaded || told() == 0) return;
                                played.save(file);
                                ASSERT_EQ(session->load(file).number, 0);
                                loaded = true;
                            });
    game.playOn(calling, [&session](GameSession& running) {
        session = &running;
        running.setRunBudget(100'000);
    });
    ASSERT_TRUE(loaded) << "no stone thrown";
    EXPECT_EQ(timesTold(game.folder / ErrorLogName, "2 times in all:\r\nScript Error in Item: Sling\r\n"), 1u);
}

// A system script comes with the game information, which a load and a new game read over its slot in place: the
// hurt script, here a loop, is stopped by its budget at the first blow of the fight the party meets in the woods,
// and runs no more. A game loaded after that runs it afresh, and so does the new game the menu's Restart begins:
// each meets the stop once more at its next blow, which the log counts rather than writes again.
TEST(DemoRunaway, ALoadAndANewGameRunASystemScriptItsBudgetStoppedAfresh) {
    DemoSourcesCopy copy;
    // Every new game sets the party before the bandits; a level gained in the fight brings up no window.
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, R"(Position("woods", 608, 208, 0, "east"))"));
    for (const char* member : {"Ayla", "Bram"}) {
        const std::string name = std::string("\"name\": \"") + member + "\", ";
        ASSERT_TRUE(copy.replace("game.json", name + "\"levels\": [1, 10]", name + "\"levels\": [1, 1]"));
    }
    const std::string defeat = R"("defeat": "scripts/defeat.txt")";
    ASSERT_TRUE(copy.replace("game.json", defeat, defeat + R"(, "hurt": "scripts/hurt.txt")"));
    std::ofstream(copy.path / "scripts" / "hurt.txt", std::ios::binary) << ":top\nGOTO top\n";
    DemoGame game;
    game.pack(copy.path);
    const std::filesystem::path file = game.folder / "hurt.YSV";
    const auto told = [&] {
        return timesTold(game.folder / ErrorLogName, "Script stopped: too many lines without a wait.");
    };
    // Restart, three Downs from Items, and Yes, one Up from No.
    constexpr std::int64_t RestartAt = 80;
    const StoryKeys restart = partyKeys()
                                  .press("Escape")
                                  .wait(10)
                                  .press("Down", 3)
                                  .wait(40)
                                  .press("Return")
                                  .wait(45)
                                  .press("Up")
                                  .wait(20)
                                  .press("Return")
                                  .wait(40);
    std::istringstream keys(restart.scriptFrom(RestartAt));
    GameSession* session = nullptr;
    bool loaded = false;
    ConsoleMessageBoxes console;
    CallingPlatform calling(console, {.input = readInputScript(keys), .frames = RestartAt + restart.length()},
                            [&](std::uint32_t, PlayedGame& played) {
                                if (!loaded && told() == 1) {
                                    played.save(file);
                                    ASSERT_EQ(session->load(file).number, 0);
                                    loaded = true;
                                }
                            });
    // A budget that the loop spends at once, and the new game's load of the woods does not.
    game.playOn(calling, [&session](GameSession& running) {
        session = &running;
        running.setRunBudget(500'000);
    });
    ASSERT_TRUE(loaded) << "no blow in the woods";
    // Once before the load, once after it, once in the new game.
    EXPECT_EQ(timesTold(game.folder / ErrorLogName, "3 times in all:\r\nScript Error in System Script\r\n"), 1u);
}

// What a played game shows of a loop in the hud's money field, whose script runs every 40 ms.
struct FieldLoopSeen {
    std::int64_t effects = 0;  // the village's projectiles: the effects the loop played
    bool stopped = false;      // the field's script is marked as its budget's to run no more
    std::size_t told = 0;      // the reports of the field's stop in the error log
};

// The field's script is a loop without a wait: each of its runs is stopped by its budget. Whatever it leaves
// standing is bounded across its runs as within one, its stop is told once and the field runs it no more; a
// save made after it loads, and the loaded game, which runs the script afresh, stops it once more (the error log
// counts the same report, and writes its total as the program ends) and leaves no more standing.
TEST(DemoRunaway, AFieldsLoopIsToldOnceAndRunsNoMoreAndItsLeftoversStayBounded) {
    struct Case {
        const char* name;
        std::string loop;
        std::int64_t mostEffects;
    };
    const Case cases[] = {
        {"held effects",
         ":top\nMap(\"village\").PlayEffect(\"Sling stone\", 656, 1008, 0, 1, 1, 1, 0, 0, 0, \"True\")\nGOTO top\n",
         StandingDrawnRecords + 1},
        {"lines alone", ":top\nGOTO top\n", 0},
    };
    constexpr std::uint32_t Stopped = 8, Saved = 12, Loaded = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoSourcesCopy copy;
        ASSERT_TRUE(copy.replace("scripts/hud_money.txt", "LOCAL purse", c.loop + "LOCAL purse"));
        DemoGame game;
        game.pack(copy.path);
        const std::filesystem::path file = game.folder / "after.YSV";
        GameSession* session = nullptr;
        std::map<std::uint32_t, FieldLoopSeen> seen;
        const auto look = [&] {
            FieldLoopSeen now;
            const GameState& state = session->state();
            for (std::int32_t m = 0; m <= state.maps.upper(); ++m) {
                const Map& map = state.maps[m];
                if (map.name == u"village") now.effects = static_cast<std::int64_t>(map.projectiles.size());
                for (const Field& field : map.fields) {
                    if (field.name == u"Money") now.stopped = field.scripts[FieldValueEvent].stoppedByBudget;
                }
            }
            now.told = timesTold(game.folder / ErrorLogName, "Script Error in Field: Money\r\n");
            return now;
        };
        ConsoleMessageBoxes console;
        CallingPlatform calling(console, {.frames = Loaded + 1}, [&](std::uint32_t pass, PlayedGame& played) {
            if (pass == Saved) {
                seen[pass] = look();
                played.save(file);
                ASSERT_EQ(session->load(file).number, 0);
            } else if (pass == Stopped || pass == Loaded) {
                seen[pass] = look();
            }
        });
        game.playOn(calling, [&session](GameSession& running) { session = &running; });
        ASSERT_EQ(seen.size(), 3u) << "play ended early";
        EXPECT_TRUE(seen[Stopped].stopped);
        EXPECT_EQ(seen[Stopped].told, 1u);
        EXPECT_LE(seen[Stopped].effects, c.mostEffects);
        // Later frames run it no more.
        EXPECT_EQ(seen[Saved].told, 1u);
        EXPECT_EQ(seen[Saved].effects, seen[Stopped].effects);
        // The loaded game runs it once, and it stops at once on what stands already.
        EXPECT_TRUE(seen[Loaded].stopped);
        EXPECT_EQ(seen[Loaded].told, 1u);
        EXPECT_LE(seen[Loaded].effects, std::max(seen[Saved].effects + 1, c.mostEffects));
        EXPECT_EQ(timesTold(game.folder / ErrorLogName, "2 times in all:\r\nScript Error in Field: Money\r\n"), 1u);
    }
}

// A loop that moves an object to the other map and back, waiting a frame after each move, is no runaway: it plays
// for as long as the game runs. An object coming back takes the slot it left, so the lists stay as long as the
// first round trip made them however long it plays.
TEST(DemoRunaway, ObjectsGoingBackAndForthEveryFrameLeaveListsThatStopGrowing) {
    const auto backAndForth = [](const std::string& object, const std::string& there, const std::string& back) {
        return ":a\n" + object + ".Position(" + there + ")\nPause(1)\n" + object + ".Position(" + back +
               ")\nPause(1)\n";
    };
    const std::string woods = R"("woods", 640, 992, 0)";
    const std::string village = R"("village", 640, 992, 0)";
    struct Case {
        const char* name;
        std::string loop;
    };
    const Case cases[] = {
        {"the party", backAndForth(R"(Char("P0"))", woods + R"(, "north")", village + R"(, "north")")},
        {"a character of no party", backAndForth(R"(Char("Elder"))", woods + R"(, "north")", village + R"(, "north")")},
        {"the hand cart", "LoadMap(\"woods\")\n" + backAndForth(R"(Vehicle("Hand cart"))", village, woods)},
        {"a lamp", "LoadMap(\"woods\")\n" + backAndForth(R"(Light("Gate lamp"))", woods, village)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DemoSourcesCopy copy;
        ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, VillageRoad + "\n" + c.loop + "GOTO a"));
        const std::vector<std::int64_t> passes{40, 200};
        const DemoRun run = playDemo(copy.path, "", passes);
        ASSERT_EQ(run.snapshots.size(), passes.size()) << "play ended early:\n" << run.lastDigest;
        const std::map<std::string, int> early = movableListLengths(run.snapshots.front().state);
        ASSERT_TRUE(early.contains("map[1].character")) << "the woods are loaded";
        EXPECT_EQ(movableListLengths(run.snapshots.back().state), early);
    }
}

// The signal comes as soon as the program takes it: the new game's loop starts with the signal noted, stops at its
// first look, and the game ends as on a quit, its state written whole, and the program with the signal's code.
TEST(DemoRunaway, ATerminationSignalEndsARunawayScript) {
    const RunawayDemo demo(PartyBetweenTheMaps);
    const std::filesystem::path digest = demo.game.folder / "signal.digest";
    const int code = runBounded({(demo.program / "RunTimeYeb").string(), "--headless", "--frames", "100000000",
                                 "--digest", digest.string(), (demo.game.folder / "DATA.YRC").string()},
                                SafetyLimit, {}, [](pid_t pid) {
                                    awaitSignalHandler(pid, SIGTERM);
                                    kill(pid, SIGTERM);
                                });
    EXPECT_EQ(code, 128 + SIGTERM);
    std::ifstream in(digest, std::ios::binary);
    const std::string state(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(digestValue(state, "game", "quitRequested"), "-1") << state.substr(0, 300);
    // Stopped by the signal, not by its budget.
    EXPECT_EQ(demo.errorLog().find("Script stopped"), std::string::npos) << demo.errorLog();
}

// A village lit by so many flickering lamps that each frame runs for many seconds, with no script running. A
// signal sent once the first such frame runs ends the program all the same: the watchdog ends the frame, so no
// digest is written, and the files the game keeps are as they were.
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
    const std::filesystem::path digest = game.folder / "signal.digest";
    bool lampsLit = false;
    const int code = runBounded({(program / "RunTimeYeb").string(), "--headless", "--frames", "100000000", "--settings",
                                 settings.string(), "--digest", digest.string(), (game.folder / "DATA.YRC").string()},
                                SafetyLimit, {}, [&](pid_t pid) {
                                    lampsLit =
                                        awaitTrue([&] { return errorLogSays(program / "ERROR.LOG", LampsNotice); });
                                    kill(pid, SIGTERM);
                                });
    EXPECT_TRUE(lampsLit) << "the village's first frame never came";
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_FALSE(std::filesystem::exists(digest)) << "the frame ended before the watchdog ended it";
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
