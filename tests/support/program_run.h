#pragma once
// Runs a program of ours as its own process, as a user or a supervisor would, and never waits on it forever.
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace yeb::test {

// The bound on every wait for what a program says or does: far beyond any wait on a busy machine, it only keeps a
// program that never says it from holding up the suite, and is never part of what a test checks.
inline constexpr std::chrono::seconds SafetyLimit(120);

// Asks done every few milliseconds until it holds; false when it still does not at the limit.
bool awaitTrue(const std::function<bool()>& done, std::chrono::seconds limit = SafetyLimit);

// The wait status of a child process of the caller once it has ended; one still running at the limit is killed
// first (its status then says SIGKILL).
int awaitEnd(pid_t child, std::chrono::seconds limit = SafetyLimit);

// Runs the program with words as its arguments and returns its exit code; -2 when it is still running after
// limit, when it is killed: a run that hangs fails its test instead of holding up the suite.
// Its standard error goes to errors when given; started tells the caller its process id as soon as it runs.
// usage, when given, receives what the process used (its peak memory among it).
int runBounded(std::vector<std::string> words, std::chrono::seconds limit = SafetyLimit,
               const std::filesystem::path& errors = {}, const std::function<void(pid_t)>& started = {},
               rusage* usage = nullptr);

// Waits until the process has its own handler for sig (its signal mask in /proc says it catches it), at most the
// safety limit: a program that never takes the signal is then ended by it.
void awaitSignalHandler(pid_t pid, int sig);

}  // namespace yeb::test
