#pragma once
// Keeps the memory a round frees in the process's heap, so that the next round's fresh records are built from
// it, as a running program's are after its first load. Without it the allocator hands large blocks out as fresh
// mappings and gives the top of the heap back after every round, and each round would time the system's first
// touch of every page, which on a virtual machine swings a hundredfold from one minute to the next.
#include <malloc.h>

namespace yeb::bench {

inline void keepFreedMemoryInHeap() {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace yeb::bench
