/*
 * Starts child processes and waits on them by polling against a steady clock, killing a child that
 * outlasts its limit. awaitEnd and awaitSignalHandler share the awaitTrue loop, while runBounded
 * polls with wait4, which also yields resource usage. Ending a wait reaps the child, so its pid
 * must not be waited on again.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <thread>

extern char** environ;

namespace yeb::test {
namespace {

bool catches(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The mask is hexadecimal with signal n at bit n - 1: SIGTERM (15) is bit 14, so a mask of
        // 4000 gives true.
        if (line.rfind("SigCgt:", 0) == 0) return ((std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1) != 0;
    }
    return false;
}

}  // namespace

bool awaitTrue(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the clock, so one that already holds succeeds even with a zero
    // limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int awaitEnd(pid_t child, std::chrono::seconds limit) {
    int status = 0;
    if (!awaitTrue([&] { return waitpid(child, &status, WNOHANG) == child; }, limit)) {
        kill(child, SIGKILL);
        // Blocks until the killed child is reaped, which fills status and leaves no zombie.
        waitpid(child, &status, 0);
    }
    return status;
}

void awaitSignalHandler(pid_t pid, int sig) {
    awaitTrue([&] { return catches(pid, sig); });
}

int runBounded(std::vector<std::string> words, std::chrono::seconds limit, const std::filesystem::path& errors,
               const std::function<void(pid_t)>& started, rusage* usage) {
    std::vector<char*> argv;
    // These pointers reach into words, which must stay unchanged until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    if (started) started(pid);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (wait4(pid, &status, WNOHANG, usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Death by a signal gives -1, the same as a failed spawn.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace yeb::test
