#include "base/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace yeb {

FileCalls systemFileCalls() {
    FileCalls calls;
    calls.open = [](const char* path, int flags, unsigned mode) { return ::open(path, flags, mode); };
    calls.write = [](int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.close = [](int fd) { return ::close(fd); };
    calls.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    calls.unlink = [](const char* path) { return ::unlink(path); };
    return calls;
}

int createFreshFile(const FileCalls& calls, const std::filesystem::path& path) {
    calls.unlink(path.c_str());
    return calls.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

int writeAll(const FileCalls& calls, int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long written = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return ENOSPC;
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace yeb
