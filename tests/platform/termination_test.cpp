// SIGTERM and SIGINT end the call the program waits in: once the handlers restarted it, and a named pipe opened
// at the start held the program through every signal. Work that never looks at the note is ended by the watchdog.
#include "platform/termination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace yeb {
namespace {

// The state of the process as the system shows it: 'S' while it waits in a call, '?' once it is gone.
char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t name = text.rfind(')');
    return name == std::string::npos || name + 2 >= text.size() ? '?' : text[name + 2];
}

TEST(Termination, ASignalEndsTheCallTheProgramWaitsIn) {
    test::TempFolder folder;
    const std::filesystem::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            watchTerminationSignals();
            // No writer ever comes: the open waits until something ends it.
            const int fd = ::open(pipe.c_str(), O_RDONLY);
            _exit(fd < 0 && errno == EINTR && terminationSignal() == sig ? 0 : 1);
        }
        // Bounded throughout: a child that never waits, or never ends, fails the test instead of holding it.
        for (int wait = 0; wait < 1000 && processState(child) != 'S'; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(child, sig);
        int status = 0;
        bool ended = false;
        for (int wait = 0; wait < 500 && !ended; ++wait) {
            ended = ::waitpid(child, &status, WNOHANG) == child;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        EXPECT_TRUE(ended) << "the signal left the call waiting";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// Once a signal came, a program whose thread never looks at the note again (a frame that runs long) is ended
// a second later with the signal's code; one that keeps looking while it finishes is left to end by itself.
TEST(Termination, AProgramThatStopsLookingIsEndedASecondAfterTheSignal) {
    struct Case {
        const char* name;
        bool looks;
        int code;
    };
    const Case cases[] = {{"never looks", false, EndedBySignal + SIGTERM}, {"keeps looking", true, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            watchTerminationSignals();
            ::kill(::getpid(), SIGTERM);
            // Three seconds of work, the bound's threefold.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end) {
                if (c.looks) {
                    terminationSignal();
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
            _exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code) << status;
    }
}

}  // namespace
}  // namespace yeb
