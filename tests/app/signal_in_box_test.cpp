// A player's run on a real X display (a virtual one the test starts): a signal that comes while a message box
// waits for its click closes the box and ends the program as it ends a game, leaving no process behind.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"

namespace yeb {
namespace {

using namespace test;

// The processes the program has started and not yet collected, on every one of its threads.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::error_code failed;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", failed)) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    return children;
}

// The processes that run this very program file: the program and every copy of itself it forked.
std::vector<pid_t> processesRunning(const std::filesystem::path& program) {
    std::vector<pid_t> found;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path() / "exe", unreadable) == program)
            found.push_back(std::stoi(name));
    }
    return found;
}

TEST(ProgramOnADisplay, ASignalClosesAnOpenBoxAndEndsTheProgram) {
    const std::filesystem::path server = onPath("Xvfb");
    if (server.empty()) GTEST_SKIP() << "no Xvfb on PATH: the boxes need an X display (tools/setup.sh installs xvfb)";
    const VirtualDisplay display(server);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    TempFolder folder;
    // A copy of its own, so that every process still running it after the run is one the run left.
    const std::filesystem::path program = folder / "RunTimeYeb";
    for (const char* file : {"RunTimeYeb", "libMathYeb.so"}) std::filesystem::copy_file(file, folder / file);
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        bool boxOpened = false;
        // On the display instead of the tests' offscreen driver; the container is missing, so the program
        // opens its "Could not find" box and waits there for a click that never comes.
        const int code = runBounded({onPath("env").string(), "-u", "SDL_VIDEODRIVER", "DISPLAY=" + display.name(),
                                     program.string(), (folder / "missing" / "DATA.YRC").string()},
                                    SafetyLimit, folder / "errors.txt", [&](pid_t pid) {
                                        // The box is a process of its own: the program waits in it once it runs.
                                        boxOpened = awaitTrue([pid] { return !childrenOf(pid).empty(); });
                                        kill(pid, sig);
                                    });
        EXPECT_TRUE(boxOpened);
        EXPECT_EQ(code, 128 + sig);
        for (const pid_t left : processesRunning(program)) {
            ADD_FAILURE() << "process " << left << " is left running";
            kill(left, SIGKILL);
        }
    }
}

}  // namespace
}  // namespace yeb
