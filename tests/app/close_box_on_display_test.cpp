// A player's game on a real X display (a virtual one the test starts, with no window manager): the close request
// a window manager sends when the game window's close box is pressed ends the game within a bound, whatever
// runs. The run budget stops a loop without a wait within a fraction of a second, so the request may come
// before such a loop or while it runs: both must end the game. A frame that runs long never reads its events.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "demo_testing.h"
#include "display_client.h"
#include "support/program_run.h"
#include "support/virtual_display.h"

namespace yeb::test {
namespace {

constexpr const char* NoServer = "no Xvfb on PATH: the close box needs an X display (tools/setup.sh installs xvfb)";

// The demo, its new game changed by change, played from the start menu on a display of the test's own.
struct GameOnADisplay {
    VirtualDisplay display{onPath("Xvfb")};
    DemoGame game;

    explicit GameOnADisplay(const std::function<bool(const DemoSourcesCopy&)>& change) {
        const DemoSourcesCopy copy;
        EXPECT_TRUE(change(copy));
        game.pack(copy.path);
        for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, game.folder / file);
    }

    // The program's exit code; played is called once the new game's window shows, with its window. A program
    // that does not end is killed at the runner's bound.
    int play(const std::function<void(const DisplayClient&, DisplayClient::WindowId, pid_t)>& played) {
        const DisplayClient client(display.name());
        EXPECT_TRUE(client.open());
        return runBounded({onPath("env").string(), "-u", "SDL_VIDEODRIVER", "DISPLAY=" + display.name(),
                           (game.folder / "RunTimeYeb").string(), (game.folder / "DATA.YRC").string()},
                          std::chrono::seconds(120), game.folder / "errors.txt", [&](pid_t pid) {
                              const DisplayClient::WindowId menu = client.await(MenuTitle, true, Shown);
                              EXPECT_NE(menu, 0u) << "the menu did not show";
                              // Return presses the menu's default button, Start New Game.
                              if (menu != 0) client.pressReturn(menu);
                              const DisplayClient::WindowId window = client.await(GameTitle, true, Shown);
                              EXPECT_NE(window, 0u) << "the game did not show";
                              if (window != 0) played(client, window, pid);
                          });
    }

    static constexpr const char* MenuTitle = "The Brass Key";
    static constexpr const char* GameTitle = "EngineYeb";
    static constexpr std::chrono::seconds Shown{30};
};

// The new game ends in a loop without a wait, which runs until the close or the run budget stops it: the game
// ends within the bound and the menu comes back.
TEST(ProgramOnADisplay, TheCloseBoxEndsAGameWhoseScriptRunsWithoutAWait) {
    if (onPath("Xvfb").empty()) GTEST_SKIP() << NoServer;
    GameOnADisplay on([](const DemoSourcesCopy& copy) {
        return copy.replace("scripts/new_game.txt", NewGamePlacement, NewGamePlacement + "\n:a\nGOTO a");
    });
    ASSERT_FALSE(on.display.name().empty()) << "Xvfb did not start";
    bool gameClosed = false;
    bool menuBack = false;
    const int code = on.play([&](const DisplayClient& client, DisplayClient::WindowId window, pid_t pid) {
        client.close(window);
        gameClosed = client.await(GameOnADisplay::GameTitle, false, std::chrono::seconds(10)) == 0;
        menuBack = client.await(GameOnADisplay::MenuTitle, true, std::chrono::seconds(10)) != 0;
        kill(pid, SIGTERM);
    });
    EXPECT_TRUE(gameClosed) << "the game window stayed open";
    EXPECT_TRUE(menuBack);
    EXPECT_EQ(code, 128 + SIGTERM);
}

// The village's frames run for seconds each with no script: the game's thread does not read its events, and the
// close request ends the program within the bound.
TEST(ProgramOnADisplay, TheCloseBoxEndsTheProgramInAFrameThatRunsLong) {
    if (onPath("Xvfb").empty()) GTEST_SKIP() << NoServer;
    GameOnADisplay on(crowdTheVillageWithLamps);
    ASSERT_FALSE(on.display.name().empty()) << "Xvfb did not start";
    std::chrono::steady_clock::time_point sent;
    const int code = on.play([&](const DisplayClient& client, DisplayClient::WindowId window, pid_t) {
        // The new game starts, and the village's frames with it.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        client.close(window);
        sent = std::chrono::steady_clock::now();
    });
    EXPECT_EQ(code, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(10));
}

}  // namespace
}  // namespace yeb::test
