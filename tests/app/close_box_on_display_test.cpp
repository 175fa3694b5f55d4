// A player's game on a real X display (a virtual one the test starts, with no window manager): the close request
// a window manager sends when the game window's close box is pressed ends the game, whatever runs. The request
// may come before a loop without a wait or while it runs: both must end the game, the loop at its next look. A
// frame that runs long never reads its events.
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <string>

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
                          SafetyLimit, game.folder / "errors.txt", [&](pid_t pid) {
                              const DisplayClient::WindowId menu = client.await(MenuTitle, true);
                              EXPECT_NE(menu, 0u) << "the menu did not show";
                              // Return presses the menu's default button, Start New Game.
                              if (menu != 0) client.pressReturn(menu);
                              const DisplayClient::WindowId window = client.await(GameTitle, true);
                              EXPECT_NE(window, 0u) << "the game did not show";
                              if (window != 0) played(client, window, pid);
                          });
    }

    static constexpr const char* MenuTitle = "The Brass Key";
    static constexpr const char* GameTitle = "EngineYeb";
};

// The new game ends in a loop without a wait, which runs until the close or the run budget stops it: the game
// ends and the menu comes back.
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
        gameClosed = client.await(GameOnADisplay::GameTitle, false) == 0;
        menuBack = client.await(GameOnADisplay::MenuTitle, true) != 0;
        kill(pid, SIGTERM);
    });
    EXPECT_TRUE(gameClosed) << "the game window stayed open";
    EXPECT_TRUE(menuBack);
    EXPECT_EQ(code, 128 + SIGTERM);
}

// The village's frames run for many seconds each with no script: the game's thread does not read its events, and
// the close request sent once the first of them runs ends the program (the watchdog's end, 0); a game that read it
// would bring the menu back instead.
TEST(ProgramOnADisplay, TheCloseBoxEndsTheProgramInAFrameThatRunsLong) {
    if (onPath("Xvfb").empty()) GTEST_SKIP() << NoServer;
    GameOnADisplay on(crowdTheVillageWithLamps);
    ASSERT_FALSE(on.display.name().empty()) << "Xvfb did not start";
    bool lampsLit = false;
    const int code = on.play([&](const DisplayClient& client, DisplayClient::WindowId window, pid_t) {
        lampsLit = awaitTrue([&] { return errorLogSays(on.game.folder / "ERROR.LOG", LampsNotice); });
        client.close(window);
    });
    EXPECT_TRUE(lampsLit) << "the village's first frame never came";
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace yeb::test
