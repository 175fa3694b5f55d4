#include "base/file_calls.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

namespace yeb {

namespace {

// Temporaries made by this process so far: with the process's id, a name no other writer uses.
std::atomic<std::uint64_t> temporariesMade{0};

// Names a busy folder could hold before a free one is found; past them the create's own error is given.
constexpr int CreateAttempts = 64;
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

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

// 0, or the error number of the step it names in step.
int syncFolder(const FileCalls& calls, const std::filesystem::path& path, std::string& step) {
    const auto failed = [&step](const char* what) {
        const int error = errno;
        step = what;
        return error;
    };
    const int fd = calls.open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return failed("open folder");
    OpenFile folder(calls, fd);
    if (calls.fsync(fd) != 0) return failed("sync folder");
    if (folder.close() != 0) return failed("close folder");
    return 0;
}

// The process id in name when it is a temporary of target's ("<target>.<pid>.<n><suffix>"), else 0.
pid_t writerOf(std::string_view name, std::string_view target, std::string_view suffix) {
    if (name.size() <= target.size() + suffix.size() + 1 || !name.starts_with(target) || !name.ends_with(suffix) ||
        name[target.size()] != '.') {
        return 0;
    }
    const std::string_view middle = name.substr(target.size() + 1, name.size() - target.size() - 1 - suffix.size());
    const std::size_t dot = middle.find('.');
    if (dot == std::string_view::npos) return 0;
    pid_t pid = 0;
    std::uint64_t count = 0;
    const auto [pidEnd, pidError] = std::from_chars(middle.data(), middle.data() + dot, pid);
    const auto [countEnd, countError] = std::from_chars(middle.data() + dot + 1, middle.data() + middle.size(), count);
    if (pidError != std::errc() || pidEnd != middle.data() + dot || countError != std::errc() ||
        countEnd != middle.data() + middle.size() || pid <= 0) {
        return 0;
    }
    return pid;
}

bool processRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Whether nobody holds the lock of the regular file at path. Anything else under a temporary's name (a link, a
// pipe) holds no writer's bytes and counts as free.
bool unlocked(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) return true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

FileCalls systemFileCalls() {
    FileCalls calls;
    calls.open = [](const char* path, int flags, unsigned mode) { return ::open(path, flags, mode); };
    calls.write = [](int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.close = [](int fd) { return ::close(fd); };
    calls.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    calls.unlink = [](const char* path) { return ::unlink(path); };
    calls.lock = [](int fd, int operation) { return ::flock(fd, operation); };
    return calls;
}

TemporaryFile createTemporaryBeside(const FileCalls& calls, const std::filesystem::path& target,
                                    std::string_view suffix) {
    TemporaryFile file;
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        std::string tail(1, '.');
        tail += std::to_string(::getpid());
        tail += '.';
        tail += std::to_string(temporariesMade++);
        tail += suffix;
        file.path = target;
        file.path += tail;
        file.descriptor = calls.open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file.descriptor >= 0) {
            // Taken at once: a cleaner that finds the file before the lock also finds this process running.
            ::flock(file.descriptor, LOCK_EX | LOCK_NB);
            return file;
        }
        if (errno != EEXIST) break;
    }
    return file;
}

void removeStrayTemporaries(const FileCalls& calls, const std::filesystem::path& target, std::string_view suffix) {
    const std::string name = target.filename().string();
    std::error_code failed;
    for (std::filesystem::directory_iterator entry(folderOf(target), failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const pid_t writer = writerOf(entry->path().filename().native(), name, suffix);
        if (writer == 0 || writer == ::getpid() || processRuns(writer) || !unlocked(entry->path())) continue;
        calls.unlink(entry->path().c_str());
    }
}

Replacement replaceFileAtomically(const FileCalls& calls, const std::filesystem::path& path,
                                  std::span<const std::uint8_t> bytes, std::string_view suffix) {
    removeStrayTemporaries(calls, path, suffix);
    Replacement result;
    const TemporaryFile temporary = createTemporaryBeside(calls, path, suffix);
    if (temporary.descriptor < 0) {
        result.error = errno;
        // The file in the way is the temporary, not the target.
        result.step = "create " + temporary.path.string();
        return result;
    }
    const auto failed = [&](std::string step, int error) {
        calls.unlink(temporary.path.c_str());
        result.step = std::move(step);
        result.error = error;
        return result;
    };
    {
        OpenFile file(calls, temporary.descriptor);
        if (const int error = writeAll(calls, file.fd(), bytes); error != 0) return failed("write", error);
        if (calls.fsync(file.fd()) != 0) return failed("sync", errno);
        if (file.close() != 0) return failed("close", errno);
    }
    // The new file's bytes are on the disk: whatever a crash leaves under path is whole, the old file or this.
    if (calls.rename(temporary.path.c_str(), path.c_str()) != 0) return failed("rename", errno);
    result.replaced = true;
    // The rename itself survives a power loss only once the folder is synced. Some file systems cannot sync a
    // folder at all: the file is replaced all the same, and the caller says it may not last.
    result.error = syncFolder(calls, path, result.step);
    return result;
}

std::string unsyncedNotice(const std::filesystem::path& path, const Replacement& result) {
    return path.string() + " is written, but its folder could not be synced (" + result.step + ": " +
           std::strerror(result.error) + "): it may not survive a power loss.";
}

FolderLock::FolderLock(const FileCalls& calls, const std::filesystem::path& file) : calls_(calls) {
    fd_ = calls_.open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + FolderLockPatience;
    int locked = calls_.lock(fd_, LOCK_EX | LOCK_NB);
    while (locked != 0 && (errno == EINTR || errno == EWOULDBLOCK) && std::chrono::steady_clock::now() < deadline) {
        if (errno == EWOULDBLOCK) std::this_thread::sleep_for(FolderLockRetry);
        locked = calls_.lock(fd_, LOCK_EX | LOCK_NB);
    }
    if (locked != 0) {
        calls_.close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock() {
    // Closing the folder lets the lock go.
    if (fd_ >= 0) calls_.close(fd_);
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
