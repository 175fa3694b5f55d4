/*
 * Wraps a read-only descriptor of one regular file, with -1 as the closed state that reading and
 * closing check for.
 */
#include "setup/own_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yeb::setup {

OwnFile::OwnFile(const std::filesystem::path& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (descriptor_ < 0) return;
    struct stat status {};
    // Only a regular file has a size to search; anything else cannot carry a payload.
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        close();
        return;
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

OwnFile::~OwnFile() {
    close();
}

bool OwnFile::readAt(std::uint64_t offset, unsigned char* buffer, std::size_t count) const {
    if (descriptor_ < 0) return false;
    while (count > 0) {
        // pread leaves the descriptor's own position alone and may return less than asked, so
        // buffer, count and offset move on together.
        const ssize_t got = ::pread(descriptor_, buffer, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // 0 is the end of the file: a range that runs past it fails, though the buffer may be
        // partly filled.
        if (got <= 0) return false;
        buffer += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Resetting to -1 lets the destructor run after an explicit close without closing the number
// twice.
void OwnFile::close() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace yeb::setup
