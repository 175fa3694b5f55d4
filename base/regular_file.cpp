/*
 * Opens a path, checks the kind of the opened descriptor, and reads a regular file into memory.
 * openRegularFile hands failure back in a FileOpening; the RegularFile constructor turns that same
 * result into a raised error, and readRegularFile chains the constructor with readAll. Opening and
 * closing go through the given FileCalls, while fstat and pread are called directly, so the
 * descriptor must be one the system itself knows.
 */
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/memory_limit.h"
#include "base/paths.h"
#include "base/text.h"

namespace yeb {

namespace {

// Builds "error text (path: reason)", or "error text (path)" when reason is empty.
[[noreturn]] void refuse(int number, const std::filesystem::path& path, const std::string& reason) {
    std::u16string text = standardErrorText(number) + u" (" + fromPath(path);
    if (!reason.empty()) text += u": " + fromUtf8(reason);
    raise(number, text + u")");
}

}  // namespace

std::string whyNotRead(unsigned mode) {
    if (S_ISREG(mode)) return {};
    // The system's "Is a directory" leaves a player wondering which game file is meant.
    if (S_ISDIR(mode)) return "a folder, not a game file";
    return "not a regular file";
}

FileOpening openRegularFile(const std::filesystem::path& path, int flags, const FileCalls& calls) {
    FileOpening opening;
    const int fd = calls.open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A missing file keeps why empty; the constructor relies on that to choose FileNotFound
        // over PathFileAccess.
        if (errno != ENOENT) opening.why = std::strerror(errno);
        return opening;
    }
    struct stat info {};
    // The reason is copied into a string before the close below, which may change errno.
    opening.why = ::fstat(fd, &info) != 0 ? std::strerror(errno) : whyNotRead(info.st_mode);
    if (!opening.why.empty()) {
        calls.close(fd);
        return opening;
    }
    opening.descriptor = fd;
    opening.size = static_cast<std::uint64_t>(info.st_size);
    return opening;
}

RegularFile::RegularFile(const std::filesystem::path& path, int flags, const FileCalls& calls)
    : path_(path), calls_(calls) {
    const FileOpening opening = openRegularFile(path, flags, calls_);
    // A constructor left by an exception runs no destructor, but openRegularFile has already
    // closed whatever it refused.
    if (opening.descriptor < 0) {
        refuse(opening.why.empty() ? err::FileNotFound : err::PathFileAccess, path, opening.why);
    }
    fd_ = opening.descriptor;
    size_ = opening.size;
}

RegularFile::~RegularFile() {
    calls_.close(fd_);
}

std::vector<std::uint8_t> RegularFile::readAll() const {
    const std::uint64_t limit = processMemoryLimit();
    if (size_ > limit) {
        raise(err::OutOfMemory, standardErrorText(err::OutOfMemory) + u" (" + fromPath(path_) + u" holds " +
                                    toText(static_cast<long long>(size_)) + u" bytes; the process can have " +
                                    toText(static_cast<long long>(limit)) + u")");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size_));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pread takes its own offset and leaves the file position alone, so readAll can be
        // repeated. A read may return less than asked: for 10 bytes, a first result of 6 leads to
        // a second call for 4 at offset 6.
        const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) refuse(err::PathFileAccess, path_, std::strerror(errno));
        // The file ends before its recorded size; without this break the loop would spin on
        // zero-byte reads.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& path, const FileCalls& calls) {
    return RegularFile(path, O_RDONLY, calls).readAll();
}

}  // namespace yeb
