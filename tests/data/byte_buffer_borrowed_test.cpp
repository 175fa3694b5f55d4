// A buffer over bytes it does not own: it reads them where they lie, fails on them as an owning buffer
// does, and whatever is made from it (a copy, a move, an append) holds bytes of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "support/buffer_writer.h"
#include "support/read_number.h"

namespace yeb {
namespace {

std::vector<std::uint8_t> fields() {
    test::BufferWriter w;
    w.int32(7).string(u"Door").blob(std::vector<std::uint8_t>{1, 2, 3});
    return w.data();
}

// The message a read raises on a buffer over bytes, borrowed or owned.
std::u16string failure(const std::vector<std::uint8_t>& bytes, bool borrowed,
                       const std::function<void(ByteBuffer&)>& read) {
    try {
        if (borrowed) {
            ByteBuffer::readBorrowed(bytes, u"0.ydo", read);
        } else {
            ByteBuffer owned(bytes, u"0.ydo");
            read(owned);
        }
    } catch (const Error& e) {
        return toText(e.number()) + u" " + e.description();
    }
    return u"";
}

TEST(BorrowedByteBuffer, ReadsTheBytesWhereTheyLie) {
    const std::vector<std::uint8_t> bytes = fields();
    const int read = ByteBuffer::readBorrowed(bytes, u"0.ydo", [&](ByteBuffer& buffer) {
        EXPECT_EQ(buffer.source(), u"0.ydo");
        EXPECT_EQ(buffer.size(), bytes.size());
        EXPECT_EQ(buffer.readRun(4).data(), bytes.data());
        EXPECT_EQ(buffer.readString(), u"Door");
        EXPECT_EQ(buffer.readBlob(), (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_EQ(buffer.remaining(), 0u);
        return 42;
    });
    EXPECT_EQ(read, 42);
}

TEST(BorrowedByteBuffer, FailsAsAnOwningBufferDoes) {
    const std::vector<std::uint8_t> bytes = fields();
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 2);
    const std::function<void(ByteBuffer&)> reads[] = {
        [](ByteBuffer& b) {
            test::readNumber<std::int32_t>(b);
            b.readString();
            b.readBlob();
        },
        [](ByteBuffer& b) { b.readUpperBound(4); },
        [](ByteBuffer& b) {
            const BufferScope scope(b, u"doors", 3);
            b.readRun(64);
        },
    };
    for (const auto& read : reads) {
        const std::u16string owned = failure(cut, false, read);
        EXPECT_NE(owned, u"");
        EXPECT_EQ(failure(cut, true, read), owned);
    }
}

TEST(BorrowedByteBuffer, CopiesMovesAndAppendsHoldTheirOwnBytes) {
    std::vector<std::uint8_t> bytes = fields();
    ByteBuffer copied, moved, assigned, appended;
    ByteBuffer::readBorrowed(bytes, u"0.ydo", [&](ByteBuffer& buffer) {
        test::readNumber<std::int32_t>(buffer);
        copied = ByteBuffer(buffer);
        assigned = buffer;
        ByteBuffer keep = buffer;
        moved = std::move(buffer);
        appended = keep;
    });
    ByteBuffer::readBorrowed(bytes, u"0.ydo", [&](ByteBuffer& buffer) {
        ByteBuffer grown(std::move(buffer));
        grown.appendInt32(5);
        appended = std::move(grown);
    });
    // The borrowed bytes change after the calls: nothing made from them may see it.
    std::fill(bytes.begin(), bytes.end(), 0xEE);
    for (ByteBuffer* buffer : {&copied, &moved, &assigned}) {
        EXPECT_EQ(buffer->source(), u"0.ydo");
        EXPECT_EQ(buffer->offset(), 4u);
        EXPECT_EQ(buffer->readString(), u"Door");
        EXPECT_EQ(buffer->bytes(), fields());
    }
    std::vector<std::uint8_t> grown = fields();
    std::copy_n(std::array<std::uint8_t, 4>{5, 0, 0, 0}.begin(), 4, grown.begin());
    EXPECT_EQ(appended.bytes(), grown);
    EXPECT_EQ(appended.offset(), 4u);
}

}  // namespace
}  // namespace yeb
