// SIGTERM and SIGINT end the call the program waits in: once the handlers restarted it, and a named pipe opened
// at the start held the program through every signal. Work that makes no progress after a signal is ended by the
// watchdog; work that is only slow, or starved of the processor, is not: a wall-clock watchdog once cut a program
// that a busy machine held up in its start.
#include "platform/termination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "base/progress.h"
#include "support/program_run.h"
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
            takeTerminationSignals();
            watchTerminationSignals();
            // No writer ever comes: the open waits until something ends it.
            const int fd = ::open(pipe.c_str(), O_RDONLY);
            _exit(fd < 0 && errno == EINTR && terminationSignal() == sig ? 0 : 1);
        }
        EXPECT_TRUE(test::awaitTrue([child] { return processState(child) == 'S'; }));
        ::kill(child, sig);
        const int status = test::awaitEnd(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

std::chrono::nanoseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Spends amount of this thread's processor time, calling between every few milliseconds of it.
void work(std::chrono::nanoseconds amount, const std::function<void()>& between) {
    const std::chrono::nanoseconds end = threadTime() + amount;
    for (std::chrono::nanoseconds slice = threadTime(); slice < end; slice = threadTime()) {
        while (threadTime() < slice + std::chrono::milliseconds(5)) {
        }
        between();
    }
}

// A rival for this thread's processor: a process on the same one that spins for amount of its own time, so that
// this thread has at most half of the processor's time while the rival spins. The rival's process id. (Not
// the idle class: on a busy machine a thread of it may get no time at all, for longer than any test waits.)
pid_t starveThisThread(std::chrono::nanoseconds amount) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof(one), &one);
    const pid_t rival = ::fork();
    if (rival == 0) {
        work(amount, [] {});
        _exit(0);
    }
    return rival;
}

// After a signal, a thread that works on without a look and without progress is ended once it has spent the
// bound; one that looks, or moves the heartbeat (a load step by step), while it works is left to end by itself,
// however long it works; so is one that is stopped, or starved by a busy processor, however long that lasts.
// A second signal changes nothing: the first one's end is under way.
TEST(Termination, OnlyWorkWithoutProgressIsEndedAfterASignal) {
    struct Case {
        const char* name;
        std::function<void()> run;  // in the child, after the signal
        int code;
        bool stops = false;  // the child stops itself, and the test continues it once the bound has passed
    };
    const auto exitAfterALook = [] {
        terminationSignal();
        _exit(7);
    };
    const Case cases[] = {
        {"never looks",
         [] {
             for (;;) work(StuckWork, [] {});
         },
         EndedBySignal + SIGTERM},
        {"keeps looking",
         [&] {
             work(StuckWork * 3 / 2, [] { terminationSignal(); });
             exitAfterALook();
         },
         7},
        {"moves the heartbeat",
         [&] {
             work(StuckWork * 3 / 2, markProgress);
             exitAfterALook();
         },
         7},
        {"signalled again",
         [&] {
             ::kill(::getpid(), SIGINT);
             work(StuckWork * 3 / 2, [] { terminationSignal(); });
             exitAfterALook();
         },
         7},
        {"stopped and continued",
         [&] {
             ::raise(SIGSTOP);
             work(StuckWork / 2, [] {});
             exitAfterALook();
         },
         7, true},
        {"starved",
         [&] {
             // Three quarters of the bound at half the processor at most: more than the bound of the clock.
             const pid_t rival = starveThisThread(2 * StuckWork);
             work(StuckWork * 3 / 4, [] {});
             int status = 0;
             ::waitpid(rival, &status, 0);
             exitAfterALook();
         },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            takeTerminationSignals();
            watchTerminationSignals();
            ::kill(::getpid(), SIGTERM);
            c.run();
            _exit(1);
        }
        int status = 0;
        if (c.stops) {
            // Stopped for longer than the bound, with the watchdog: the clock moves on, the processor time does not.
            ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
            EXPECT_TRUE(WIFSTOPPED(status)) << status;
            std::this_thread::sleep_for(3 * StuckWork);
            ::kill(child, SIGCONT);
        }
        status = test::awaitEnd(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code) << status;
    }
}

}  // namespace
}  // namespace yeb
