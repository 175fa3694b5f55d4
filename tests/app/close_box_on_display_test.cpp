// A player's game on a real X display (a virtual one the test starts, with no window manager): the close request
// a window manager sends when the game window's close box is pressed ends the game whose new game loops without
// a wait, within a bound, and the start menu comes back. The run budget stops such a loop within a fraction of
// a second, so the request may come before the loop or while it runs: both must end the game.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>

#include "demo_testing.h"
#include "display_client.h"
#include "support/program_run.h"
#include "support/virtual_display.h"

namespace yeb::test {
namespace {

TEST(ProgramOnADisplay, TheCloseBoxEndsAGameWhoseScriptRunsWithoutAWait) {
    const std::filesystem::path server = onPath("Xvfb");
    if (server.empty())
        GTEST_SKIP() << "no Xvfb on PATH: the close box needs an X display (tools/setup.sh installs xvfb)";
    const VirtualDisplay display(server);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    // The new game ends in a loop without a wait, which runs until the close or the run budget stops it.
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, NewGamePlacement + "\n:a\nGOTO a"));
    DemoGame game;
    game.pack(copy.path);
    for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, game.folder / file);
    const DisplayClient client(display.name());
    ASSERT_TRUE(client.open());
    bool menuShown = false;
    bool gameShown = false;
    bool gameClosed = false;
    bool menuBack = false;
    const int code =
        runBounded({onPath("env").string(), "-u", "SDL_VIDEODRIVER", "DISPLAY=" + display.name(),
                    (game.folder / "RunTimeYeb").string(), (game.folder / "DATA.YRC").string()},
                   std::chrono::seconds(120), game.folder / "errors.txt", [&](pid_t pid) {
                       const std::string title = "The Brass Key";
                       const DisplayClient::WindowId menu = client.await(title, true, std::chrono::seconds(30));
                       menuShown = menu != 0;
                       // Return presses the menu's default button, Start New Game.
                       if (menuShown) client.pressReturn(menu);
                       const DisplayClient::WindowId window = client.await("EngineYeb", true, std::chrono::seconds(30));
                       gameShown = window != 0;
                       if (gameShown) {
                           client.close(window);
                           gameClosed = client.await("EngineYeb", false, std::chrono::seconds(10)) == 0;
                           menuBack = client.await(title, true, std::chrono::seconds(10)) != 0;
                       }
                       kill(pid, SIGTERM);
                   });
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(gameShown);
    EXPECT_TRUE(gameClosed) << "the game window stayed open";
    EXPECT_TRUE(menuBack);
    EXPECT_EQ(code, 128 + SIGTERM);
}

}  // namespace
}  // namespace yeb::test
