#include "world/large_array.h"

#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
}  // namespace yeb::test
