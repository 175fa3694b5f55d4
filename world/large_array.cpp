#include "world/large_array.h"

#include <cstdint>

namespace yeb {

namespace {

// Asks for the pages already in place to be gathered into large ones at once; kernels from 6.1 on know it.
constexpr int CollapseAdvice = 25;

}  // namespace

void adviseLargePages(const void* data, std::size_t bytes) {
    if (data == nullptr || bytes < 2 * LargePageBytes) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    const std::uintptr_t last = (start + bytes) / LargePageBytes * LargePageBytes;
    if (last <= first) return;
    void* block = reinterpret_cast<void*>(first);
    madvise(block, last - first, MADV_HUGEPAGE);
    madvise(block, last - first, CollapseAdvice);
}

}  // namespace yeb
