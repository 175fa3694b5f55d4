#include "world/large_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace yeb::test {
namespace {

// An array grows through the size at which its storage moves to large blocks and shrinks back through it: what
// it holds survives each move, and storage is given back the way it was taken (a sanitized build checks that).
TEST(LargeArray, KeepsItsValuesWhileItsStorageMovesAcrossTheLargeSize) {
    const std::size_t large = LargeArrayBytes / sizeof(std::int32_t);
    LargeArray<std::int32_t> values;
    for (std::size_t i = 0; i < 2 * large + 3; ++i) values.push_back(static_cast<std::int32_t>(i * 7));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % LargePageBytes, 0u);
    LargeArray<std::int32_t> copy = values;
    values.resize(large / 2);
    values.shrink_to_fit();
    copy.assign(large + 1, -1);
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], static_cast<std::int32_t>(i * 7)) << i;
    EXPECT_EQ(copy.back(), -1);
    EXPECT_EQ(copy.size(), large + 1);
}

// The advice changes how the kernel backs memory, never what it holds: arrays below, at and well above the size it
// acts on, starting anywhere within a page, read back what was written before.
TEST(LargeArray, AdviceOnAnArrayLeavesWhatItHolds) {
    for (const std::size_t bytes : {std::size_t{1000}, 2 * LargePageBytes, 3 * LargePageBytes + 4099}) {
        SCOPED_TRACE(bytes);
        std::vector<std::uint8_t> block(bytes + 24);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 31 + 7);
        adviseLargePages(block.data() + 24, bytes);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < block.size(); ++i) differing += block[i] != static_cast<std::uint8_t>(i * 31 + 7);
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
}  // namespace yeb::test
