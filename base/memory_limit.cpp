/*
 * Asks the system for its memory bounds afresh at each call, and separately adjusts two
 * process-wide allocator settings.
 */
#include "base/memory_limit.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace yeb {

std::uint64_t processMemoryLimit() {
    // The largest value stands for no known bound, so a query that fails or an unlimited address
    // space leaves the other bound deciding.
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) limit = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    rlimit addressSpace{};
    if (getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY) {
        limit = std::min<std::uint64_t>(limit, addressSpace.rlim_cur);
    }
    return limit;
}

void keepFreedMemoryInHeap() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace yeb
