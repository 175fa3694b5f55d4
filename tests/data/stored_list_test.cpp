#include "data/stored_list.h"

#include <gtest/gtest.h>

#include <array>

namespace yeb {
namespace {

struct WideRecord {
    std::array<std::uint8_t, 64> fields{};
};

// The room a list reserves: an honest count whole, a hostile one no more than the bytes left allow, and a
// count of none nothing at all.
TEST(StoredListRoom, HonestCountsAreReservedWholeAndHostileOnesByTheBytesLeft) {
    struct Case {
        const char* what;
        std::size_t held;
        std::int64_t count;
        std::size_t bytesLeft;
        std::size_t least;
        std::size_t most;
    };
    const std::size_t perByte = StoredEntryGrowth;  // records of 64 bytes per 8 bytes left
    const Case cases[] = {
        {"an honest count", 0, 100, 100 * 40, 100, 100},
        {"after the entries already held", 3, 100, 100 * 40, 103, 103},
        {"a hostile count", 0, 0x7FFFFFFF, 800, 800 * perByte / sizeof(WideRecord), 800 * perByte / sizeof(WideRecord)},
        {"no bytes left", 0, 0x7FFFFFFF, 0, 0, 0},
        {"an empty list", 0, 0, 800, 0, 0},
        {"a negative count", 0, -5, 800, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WideRecord> list(c.held);
        list.shrink_to_fit();
        reserveStoredEntries(list, c.count, c.bytesLeft);
        EXPECT_GE(list.capacity(), c.least);
        EXPECT_LE(list.capacity(), std::max(c.most, c.held));
        EXPECT_EQ(list.size(), c.held);
    }
}

}  // namespace
}  // namespace yeb
