#pragma once
// The few calls of the operating system a save makes, behind one seam so that a test can fail each of them.
// A save is written to a new file beside the slot and renamed over it only once it is whole and on the disk,
// so a crash, a full disk or a failing call at any step leaves the previous save as it was.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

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

// The file a save of path is written to before it takes the slot's place: path with ".part" appended. One
// left behind by a save that was killed is ignored by loads and removed by the next save of that slot.
std::filesystem::path partialSavePath(const std::filesystem::path& path);

// Writes bytes to path, replacing it only once they are all written and synced: a new file created
// exclusively beside it, written, synced, closed, the folder synced, the file renamed over path, then the
// folder synced again. A step that fails before the rename removes the new file, leaves path untouched and
// raises error 75 naming the path, the step and the system's reason; the last folder sync raises the same
// error with the new save already in place.
void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           const FileCalls& calls);

}  // namespace yeb
