/*
 * Keeps one atomic count with relaxed ordering: a mark shows only that the count moved and orders
 * no other memory.
 */
#include "base/progress.h"

#include <atomic>

namespace yeb {
namespace {

std::atomic<std::uint64_t> marks{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "a mark is read by the watchdog without a lock");

}  // namespace

void markProgress() {
    marks.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t progressMarks() {
    return marks.load(std::memory_order_relaxed);
}

}  // namespace yeb
