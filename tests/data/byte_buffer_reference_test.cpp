/*
 * Checks how resolveReference rewrites an index in place from an identifier and a table: -2 and
 * indexes from 0 up are matched by id, while -1 and -7 stay as they are.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/record_id.h"
#include "support/buffer_writer.h"

namespace yeb {
namespace {

struct Record {
    RecordId id;
};

TEST(ReferenceResolution, FollowsTheIndexAndIdentifierRules) {
    const RecordId a{test::makeIdentifier(10)};
    const RecordId b{test::makeIdentifier(20)};
    const RecordId missing{test::makeIdentifier(99)};
    const RecordId zero{};
    // b appears twice: the first one wins.
    const std::vector<Record> table = {{a}, {b}, {b}};
    struct Case {
        const char* what;
        std::int32_t index;
        RecordId id;
        std::int32_t expected;
    };
    // With a zero id, -2 turns into -1, but 5 stays although the table has only three rows, so
    // that index is not held against the table's size.
    const Case cases[] = {
        {"unresolved, found", -2, b, 1},
        {"stale index is replaced by the match", 0, b, 1},
        {"zero id, unresolved, becomes none", -2, zero, -1},
        {"zero id keeps an index read from an old file", 5, zero, 5},
        {"unknown id stays unresolved", -2, missing, -2},
        {"unknown id drops a stale index", 2, missing, -2},
        {"none is never examined", -1, a, -1},
        {"other negatives are never examined", -7, a, -7},
    };
    for (const Case& c : cases) {
        // Works on a copy because the call changes its first argument.
        std::int32_t index = c.index;
        resolveReference(index, c.id, table);
        EXPECT_EQ(index, c.expected) << c.what;
    }
}

TEST(ReferenceResolution, AnEmptyTableResolvesNothing) {
    std::int32_t index = -2;
    resolveReference(index, RecordId{test::makeIdentifier(1)}, std::vector<Record>{});
    EXPECT_EQ(index, -2);
}

}  // namespace
}  // namespace yeb
