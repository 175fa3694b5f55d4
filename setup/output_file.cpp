/*
 * Copies one byte range of an open file into a new file and publishes it by renaming. The order
 * matters: bytes, permissions and close must each succeed before the rename touches the target's
 * name. A failure after the temporary file was created ends in removing it.
 */
#include "setup/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace yeb::setup {

namespace {

// The permissions a newly created file gets from the user's file-creation mask.
mode_t creationMode(bool executable) {
    // umask has no form that only reads, so the mask is set to 0 to learn it and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this gives 0755 for the installer and 0644 for the rest.
    return (executable ? 0777 : 0666) & ~mask;
}

bool writeAll(int descriptor, const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from the first byte not yet
        // taken.
        const ssize_t put = ::write(descriptor, bytes, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

// The payload goes through one block-sized buffer whatever the size of the game.
bool copyEntry(const OwnFile& file, const PayloadEntry& entry, int descriptor) {
    std::array<unsigned char, BlockSize> block;
    for (std::uint64_t done = 0; done < entry.length;) {
        // An entry of 5000 bytes goes as 4096 and then 904; an empty one skips the loop and
        // succeeds.
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(entry.length - done, BlockSize));
        if (!file.readAt(entry.offset + done, block.data(), count) || !writeAll(descriptor, block.data(), count))
            return false;
        done += count;
    }
    return true;
}

}  // namespace

bool writeEntry(const OwnFile& file, const PayloadEntry& entry, const std::filesystem::path& target, bool executable) {
    std::string temporary = target.string() + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) return false;
    // mkostemp creates the file with mode 0600, so the usual permissions have to be set by hand.
    bool written = copyEntry(file, entry, descriptor) && ::fchmod(descriptor, creationMode(executable)) == 0;
    // close stands first so that it runs even after a failed copy; its own failure also counts.
    written = ::close(descriptor) == 0 && written;
    if (written && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace yeb::setup
