// Hostile setup stub files: the payload search and the entry bounds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "setup/own_file.h"
#include "setup/payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte sets how many zero bytes follow the rest, so that short inputs can still reach whole
    // blocks and entries that fit.
    const std::size_t padding = static_cast<std::size_t>(data[0]) * 64;
    const int descriptor = ::memfd_create("stub", MFD_CLOEXEC);
    if (descriptor < 0) return 0;
    if (::write(descriptor, data + 1, size - 1) == static_cast<ssize_t>(size - 1) &&
        ::ftruncate(descriptor, static_cast<off_t>(size - 1 + padding)) == 0) {
        const yeb::setup::OwnFile file("/proc/self/fd/" + std::to_string(descriptor));
        const yeb::setup::SetupPayload payload = yeb::setup::findPayload(file);
        if (payload.status == yeb::setup::PayloadStatus::Found) {
            for (const yeb::setup::PayloadEntry& entry : payload.entries) {
                // Every entry the reader accepts lies inside the file, its last byte included.
                unsigned char last = 0;
                if (entry.offset + entry.length > file.size() ||
                    (entry.length > 0 && !file.readAt(entry.offset + entry.length - 1, &last, 1)))
                    __builtin_trap();
            }
        }
    }
    ::close(descriptor);
    return 0;
}
