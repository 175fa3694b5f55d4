#include "save/file_seam.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/text.h"

namespace yeb {

namespace {

[[noreturn]] void failSave(const std::filesystem::path& path, const char* step, int error) {
    raise(err::PathFileAccess,
          u"Cannot save " + fromUtf8(path.string()) + u" (" + fromUtf8(step) + u"): " + fromUtf8(std::strerror(error)));
}

// A descriptor closed when it goes out of scope unless released by an explicit, checked close.
class OpenFile {
  public:
    OpenFile(const FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) calls_.close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }
    // The result of the close; the descriptor is gone either way.
    int close() {
        const int result = calls_.close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    const FileCalls& calls_;
    int fd_;
};

void syncFolder(const FileCalls& calls, const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int fd = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) failSave(path, "open folder", errno);
    OpenFile file(calls, fd);
    if (calls.fsync(fd) != 0) failSave(path, "sync folder", errno);
    if (file.close() != 0) failSave(path, "close folder", errno);
}

}  // namespace

std::filesystem::path partialSavePath(const std::filesystem::path& path) {
    std::filesystem::path partial = path;
    partial += ".part";
    return partial;
}

void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           const FileCalls& calls) {
    const std::filesystem::path partial = partialSavePath(path);
    // What a killed save left behind goes first; if it cannot go, the exclusive create says why.
    const int fd = createFreshFile(calls, partial);
    // The file in the way is the partial one, not the slot's.
    if (fd < 0) failSave(path, ("create " + partial.string()).c_str(), errno);
    try {
        OpenFile file(calls, fd);
        if (const int error = writeAll(calls, fd, bytes); error != 0) failSave(path, "write", error);
        if (calls.fsync(fd) != 0) failSave(path, "sync", errno);
        if (file.close() != 0) failSave(path, "close", errno);
        // The new file's name is on the disk before it takes the slot's place.
        syncFolder(calls, path);
        if (calls.rename(partial.c_str(), path.c_str()) != 0) failSave(path, "rename", errno);
    } catch (...) {
        calls.unlink(partial.c_str());
        throw;
    }
    // The new save stands in the slot now; a failure here is still reported, since the rename itself may not
    // survive a crash.
    syncFolder(calls, path);
}

}  // namespace yeb
