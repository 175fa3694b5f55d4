/*
 * Compares processMemoryLimit() with the smaller of the physical memory and the soft address-space
 * limit, both asked of the system directly. The lowered limit is tried in a forked child, which
 * answers through its exit status, so the test process keeps its own limit.
 */
#include "base/memory_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace yeb {
namespace {

std::uint64_t physicalMemory() {
    return static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
}

TEST(ProcessMemoryLimit, IsThePhysicalMemoryOrTheAddressSpaceLimitWhicheverIsSmaller) {
    rlimit own{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &own), 0);
    const std::uint64_t expected =
        own.rlim_cur == RLIM_INFINITY ? physicalMemory() : std::min<std::uint64_t>(physicalMemory(), own.rlim_cur);
    EXPECT_EQ(processMemoryLimit(), expected);
    EXPECT_GT(processMemoryLimit(), 0u);

    // A child lowers its own address-space limit (allocating nothing after that) and reports what it sees.
    const std::uint64_t lowered = physicalMemory() / 3;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{lowered, own.rlim_max};
        // _exit skips the exit handlers and buffered output copied from the parent; status 0 needs
        // both the lowering and the comparison to succeed.
        _exit(setrlimit(RLIMIT_AS, &limit) == 0 && processMemoryLimit() == lowered ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace yeb
