/*
 * Launches a given program with the caller's environment and returns without waiting for it to
 * end.
 */
#include "setup/installer.h"

#include <spawn.h>

#include <string>

extern char** environ;

namespace yeb::setup {

pid_t startInstaller(const std::filesystem::path& installer) {
    std::string program = installer.string();
    char* arguments[] = {program.data(), nullptr};
    pid_t id = -1;
    // posix_spawn reports failure through a non-zero return value, not through errno.
    if (::posix_spawn(&id, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return -1;
    return id;
}

}  // namespace yeb::setup
