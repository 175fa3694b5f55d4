/*
 * Looks programs up on PATH and runs an X server as a child process for the life of an object. The
 * constructor spawns the server and waits on a pipe for its display number; the destructor stops
 * the process and reaps it. A pid_ of 0 means there is no process to stop, and an empty name_ that
 * no number arrived.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

extern char** environ;

namespace yeb::test {

std::filesystem::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

VirtualDisplay::VirtualDisplay(const std::filesystem::path& server) {
    int ready[2];
    if (pipe(ready) != 0) return;
    // The server writes its display's number on the pipe once it takes clients.
    std::vector<std::string> words = {server.string(), "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp"};
    std::vector<char*> argv;
    // These pointers lead into words, which must stay unchanged until the spawn has returned.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A failed spawn leaves the pid unspecified, so 0 is put back for the loop and the destructor
    // to test.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's writing end still open, a server that exits early would not show as end of
    // file below.
    close(ready[1]);
    std::string number;
    pollfd readable{.fd = ready[0], .events = POLLIN, .revents = 0};
    // Waits up to ten seconds for each byte and stops at the newline, a timeout or end of file;
    // "1" and a newline give ":1".
    for (char c = 0; pid_ != 0 && poll(&readable, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n';) {
        number += c;
    }
    close(ready[0]);
    if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace yeb::test
