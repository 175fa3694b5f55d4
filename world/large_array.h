#pragma once
// Storage for the world's own arrays that grow with a map's area (the index's buckets, the kept path grid's
// counts). On a large map every character's update opens such arrays at a place of their own, each on another
// page: on small pages the processor's page table cache holds a fraction of them and every such look costs a
// walk of the page tables. An array this large is therefore placed on whole 2-MiB blocks that the kernel is
// asked to back with large pages; a smaller one, the usual size, is allocated as any other.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace yeb {

inline constexpr std::size_t LargePageBytes = std::size_t{2} << 20;
inline constexpr std::size_t LargeArrayBytes = std::size_t{1} << 20;

template <class T>
struct LargeArrayAllocator {
    using value_type = T;  // NOLINT(readability-identifier-naming): the standard library asks for it

    LargeArrayAllocator() = default;
    template <class U>
    explicit LargeArrayAllocator(const LargeArrayAllocator<U>&) {}

    static bool large(std::size_t n) { return n >= LargeArrayBytes / sizeof(T); }

    T* allocate(std::size_t n) {
        if (!large(n)) return std::allocator<T>{}.allocate(n);
        constexpr auto Most = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) - LargePageBytes;
        if (n > Most / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = (n * sizeof(T) + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
        void* block = std::aligned_alloc(LargePageBytes, bytes);
        if (block == nullptr) throw std::bad_alloc();
        // Only a hint: where the kernel keeps small pages, the array works as well, only slower.
        madvise(block, bytes, MADV_HUGEPAGE);
        return static_cast<T*>(block);
    }

    void deallocate(T* p, std::size_t n) {
        if (!large(n)) {
            std::allocator<T>{}.deallocate(p, n);
            return;
        }
        std::free(p);
    }

    friend bool operator==(const LargeArrayAllocator&, const LargeArrayAllocator&) { return true; }
};

template <class T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

// Asks the kernel to back the whole 2-MiB blocks within an array the world reads at many places but does not
// allocate (a map's character list) with large pages, now and not only for the pages touched from now on. A
// hint: a kernel that cannot leaves the pages as they are. Smaller arrays are left alone.
void adviseLargePages(const void* data, std::size_t bytes);

}  // namespace yeb
