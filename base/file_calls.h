#pragma once
// The few calls of the operating system that open the game's files and replace a file through a new one,
// behind one seam so that a test can fail each of them, the one way such a new file is made, and the one way
// bytes are written to it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace yeb {

// Each returns what the system call returns (-1 with errno set on failure).
struct FileCalls {
    std::function<int(const char* path, int flags, unsigned mode)> open;
    std::function<long(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
};

// The system's own calls.
FileCalls systemFileCalls();

// Opens path for writing as a file of its own, the new file a replacement is written to. Whatever stands under
// the name is removed first (what a killed write left behind, or a link planted there: the link goes, never
// what it points to), then the file is created exclusively, so that no link is followed, not even one planted
// in between. The descriptor, or -1 with errno set (a name that could not be cleared fails here).
int createFreshFile(const FileCalls& calls, const std::filesystem::path& path);

// Writes all of bytes to fd, going on after a signal: 0, or the system's error number of the write that failed
// (ENOSPC for one that took nothing, which would otherwise be tried for ever).
int writeAll(const FileCalls& calls, int fd, std::span<const std::uint8_t> bytes);

}  // namespace yeb
