#pragma once
// Starting the unpacked installer.
#include <sys/types.h>

#include <filesystem>

namespace yeb::setup {

// Runs `installer` as a program of its own, with itself as its only argument and no shell in between.
// The id of the new process, or -1 when it could not be started.
pid_t startInstaller(const std::filesystem::path& installer);

}  // namespace yeb::setup
