/*
 * Checks ByteBuffer against bytes put together by a separate BufferWriter, so that a mistake
 * shared by the buffer's own reads and appends would show. everyShape() gives the reference bytes:
 * one test reads them back, another appends the same values and compares, and a third cuts them
 * short at each length. The other tests cover single rules, such as string layout, counts that do
 * not fit, whole-array reads against field-by-field ones and the wording of errors. Reads and
 * appends move one offset, so the calls in a test must keep the order of the stored fields.
 */
#include <gtest/gtest.h>

#include <array>

#include "base/error.h"
#include "base/text.h"
#include "data/byte_buffer.h"
#include "support/buffer_writer.h"
#include "support/read_number.h"

namespace yeb {
namespace {

using test::BufferWriter;

RecordId toRecordId(const test::Identifier& id) {
    return RecordId{id};
}

// Takes ints so that hex, plain numbers and character literals can share one list. The cast keeps
// the low eight bits, so values are meant to stay within 0 to 255.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// One of every field shape, as a file would hold them.
std::vector<std::uint8_t> everyShape() {
    const std::uint8_t picture[] = {0x42, 0x4D, 0x00, 0xFF};
    BufferWriter w;
    // The order and values here are repeated by hand in the reading, appending and truncation
    // tests, so a field added or moved has to change in those too.
    w.byte(200).int16(-2).int32(-123456).float32(2.5f).currency(-15000).identifier(test::makeIdentifier(7));
    w.string(u"Weapon").string(u"").blob(picture).blob({});
    // An array is stored as its upper bound and then its elements, so 2 announces three numbers
    // and the -1 below an array with none.
    w.upperBound(2).int32(10).int32(20).int32(30);
    w.upperBound(-1);
    return w.data();
}

TEST(ByteBufferFields, ReadsEveryShapeInOrder) {
    ByteBuffer buffer(everyShape());
    EXPECT_EQ(buffer.readByte(), 200);
    EXPECT_EQ(test::readNumber<std::int16_t>(buffer), -2);
    EXPECT_EQ(test::readNumber<std::int32_t>(buffer), -123456);
    EXPECT_EQ(test::readNumber<float>(buffer), 2.5f);
    EXPECT_EQ(test::readNumber<Currency>(buffer), Currency{-15000});
    EXPECT_EQ(buffer.readIdentifier(), toRecordId(test::makeIdentifier(7)));
    EXPECT_EQ(buffer.readString(), u"Weapon");
    EXPECT_EQ(buffer.readString(), u"");
    EXPECT_EQ(buffer.readBlob(), bytesOf({0x42, 0x4D, 0x00, 0xFF}));
    EXPECT_TRUE(buffer.readBlob().empty());
    const auto readInt = [](ByteBuffer& b) { return test::readNumber<std::int32_t>(b); };
    EXPECT_EQ(buffer.readArray<std::int32_t>(4, readInt), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_TRUE(buffer.readArray<std::int32_t>(4, readInt).empty());
    EXPECT_EQ(buffer.remaining(), 0u);
}

TEST(ByteBufferFields, AppendsEveryShapeByteExactly) {
    const std::uint8_t picture[] = {0x42, 0x4D, 0x00, 0xFF};
    const std::int32_t numbers[] = {10, 20, 30};
    ByteBuffer buffer;
    buffer.appendByte(200);
    buffer.appendInt16(-2);
    buffer.appendInt32(-123456);
    buffer.appendFloat32(2.5f);
    buffer.appendCurrency(Currency{-15000});
    buffer.appendIdentifier(toRecordId(test::makeIdentifier(7)));
    buffer.appendString(u"Weapon");
    buffer.appendString(u"");
    buffer.appendBlob(picture);
    buffer.appendBlob({});
    // The callback appends one element; the bound in front comes from the span's length, 2 for
    // three numbers and -1 for the empty span below.
    buffer.appendArray(std::span<const std::int32_t>(numbers), [](ByteBuffer& b, std::int32_t v) { b.appendInt32(v); });
    buffer.appendArray(std::span<const std::int32_t>(), [](ByteBuffer& b, std::int32_t v) { b.appendInt32(v); });
    EXPECT_EQ(buffer.bytes(), everyShape());
    EXPECT_EQ(buffer.offset(), buffer.size());
}

TEST(ByteBufferFields, StringsAreLengthPrefixedUtf16) {
    ByteBuffer buffer;
    buffer.appendString(u"");
    buffer.appendString(u"Weapon");
    // The prefix counts bytes, not characters: six characters of two bytes give 12, or 0x0C.
    // Numbers and characters are stored low byte first.
    EXPECT_EQ(buffer.bytes(), bytesOf({0, 0, 0, 0, 0x0C, 0, 0, 0, 'W', 0, 'e', 0, 'a', 0, 'p', 0, 'o', 0, 'n', 0}));
    // Characters beyond 8 bits keep both bytes.
    ByteBuffer wide(BufferWriter().string(u"\u00b6\u20ac").data());
    EXPECT_EQ(wide.readString(), u"\u00b6\u20ac");
}

TEST(ByteBufferFields, OddStringLengthConsumesItsLastByte) {
    // Three bytes hold one whole character and a stray 'b'. The stray byte is dropped from the
    // text but still consumed; left in place, it would become the first byte of the following
    // int32 and the 9 would not come back.
    ByteBuffer buffer(BufferWriter().int32(3).bytes({'a', 0, 'b'}).int32(9).data());
    EXPECT_EQ(buffer.readString(), u"a");
    EXPECT_EQ(test::readNumber<std::int32_t>(buffer), 9);
}

// Stored text of every length up to past the short copies, into a string that was empty, shorter or longer:
// the string holds the stored units and nothing of what grew or was there.
TEST(ByteBufferFields, StoredTextOfEveryLengthReplacesTheStringWhole) {
    std::vector<std::uint8_t> stored;
    // Both bytes of a unit are nonzero and differ, starting with 0x61 and 0x21 for the unit
    // 0x2161, so a lost or swapped byte changes the result.
    for (int i = 0; i < 40; ++i) stored.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? 'a' + i / 2 : 0x20 + i));
    for (std::size_t length = 0; length <= stored.size(); ++length) {
        std::u16string expected;
        // An odd last byte yields no unit: at length 3 the loop takes bytes 0 and 1, then stops
        // because 2 + 1 is not below 3.
        for (std::size_t at = 0; at + 1 < length; at += 2) {
            expected.push_back(static_cast<char16_t>(stored[at] | stored[at + 1] << 8));
        }
        for (const std::u16string before : {u"", u"xy", u"a much longer name than any short one"}) {
            std::u16string text = before;
            copyStoredText(text, stored.data(), length);
            EXPECT_EQ(text, expected) << length << " after " << toUtf8(before);
            // A string that shrinks must also move its terminator, which comparing size and
            // content would not notice.
            EXPECT_EQ(text.c_str()[text.size()], u'\0') << length;
        }
    }
}

// Returns 0 when nothing is thrown, a number no caller here expects. Only Error is caught, so a
// std::bad_alloc from an oversized allocation escapes and fails the test instead of passing as a
// refusal.
int errorNumberOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

TEST(ByteBufferFields, EveryTruncationIsAnErrorNotACrash) {
    const std::vector<std::uint8_t> whole = everyShape();
    // The full length is left out because it reads without error. The longest cut, one byte short,
    // fails only in the bound of the final empty array.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        ByteBuffer buffer(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        const int number = errorNumberOf([&] {
            buffer.readByte();
            test::readNumber<std::int16_t>(buffer);
            test::readNumber<std::int32_t>(buffer);
            test::readNumber<float>(buffer);
            test::readNumber<Currency>(buffer);
            buffer.readIdentifier();
            buffer.readString();
            buffer.readString();
            buffer.readBlob();
            buffer.readBlob();
            buffer.readArray<std::int32_t>(4, [](ByteBuffer& b) { return test::readNumber<std::int32_t>(b); });
            buffer.readArray<std::int32_t>(4, [](ByteBuffer& b) { return test::readNumber<std::int32_t>(b); });
        });
        EXPECT_EQ(number, err::InputPastEnd) << "cut at " << cut;
    }
}

TEST(ByteBufferFields, HostileCountsAreRefusedBeforeAllocating) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::function<void(ByteBuffer&)> read;
    };
    const auto readInts = [](ByteBuffer& b) {
        b.readArray<std::int32_t>(4, [](ByteBuffer& r) { return test::readNumber<std::int32_t>(r); });
    };
    const auto readStrings = [](ByteBuffer& b) {
        b.readArray<std::u16string>(4, [](ByteBuffer& r) { return r.readString(); });
    };
    // An upper bound of 1 means two int32 values, eight bytes, where only four follow. 0x7FFFFFFF
    // means 2147483648 elements, one more than a signed 32-bit count can hold. 500000000 asks for
    // at least 2000000004 bytes, counting only the four-byte length of each string, with eight
    // present.
    const Case cases[] = {
        {"negative string length", BufferWriter().int32(-2).data(), [](ByteBuffer& b) { b.readString(); }},
        {"string longer than the rest", BufferWriter().int32(0x7FFFFFFE).int32(0).data(),
         [](ByteBuffer& b) { b.readString(); }},
        {"negative blob length", BufferWriter().int32(-1).data(), [](ByteBuffer& b) { b.readBlob(); }},
        {"blob longer than the rest", BufferWriter().int32(5).bytes({1, 2, 3, 4}).data(),
         [](ByteBuffer& b) { b.readBlob(); }},
        {"upper bound below -1", BufferWriter().upperBound(-2).data(), readInts},
        {"huge upper bound", BufferWriter().upperBound(0x7FFFFFFF).int32(1).data(), readInts},
        {"upper bound one too many", BufferWriter().upperBound(1).int32(1).data(), readInts},
        {"strings that cannot fit", BufferWriter().upperBound(500000000).int32(0).int32(0).data(), readStrings},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer(c.bytes);
        EXPECT_EQ(errorNumberOf([&] { c.read(buffer); }), err::InputPastEnd) << c.what;
    }
}

TEST(ByteBufferFields, ErrorsNameTheSourceAndTheOffset) {
    // The first int32 takes bytes 0 to 3. The length 0x1000 read at offset 4 then finds nothing
    // behind it, and the error gives the place of the length itself, 4, not the 8 reached after
    // it.
    ByteBuffer buffer(BufferWriter().int32(1).int32(0x1000).data(), u"3.yit");
    test::readNumber<std::int32_t>(buffer);
    try {
        buffer.readString();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InputPastEnd);
        const std::string text = toUtf8(e.description());
        EXPECT_NE(text.find("3.yit"), std::string::npos) << text;
        EXPECT_NE(text.find("offset 4"), std::string::npos) << text;
    }
}

// The error text of read(buffer), empty when it reads.
template <class Read>
std::u16string errorOf(ByteBuffer& buffer, Read read) {
    try {
        read(buffer);
    } catch (const Error& e) {
        return e.description();
    }
    return {};
}

// Arrays of plain numbers and runs of fixed fields are checked once for the whole: every input, whole, cut
// or hostile, reads the same values or fails with the same text as reading them one by one.
TEST(ByteBufferFields, WholeArraysAndRunsReadAsFieldByField) {
    const std::vector<std::uint8_t> numbers = BufferWriter().upperBound(2).int32(10).int32(-20).int32(30).data();
    std::vector<std::vector<std::uint8_t>> inputs = {
        BufferWriter().upperBound(-1).data(),
        BufferWriter().upperBound(-2).data(),
        BufferWriter().upperBound(0x7FFFFFFF).int32(1).data(),
    };
    // The numbers take 16 bytes, four for the bound and twelve for the values; the last of the 17
    // cuts is the whole input.
    for (std::size_t cut = 0; cut <= numbers.size(); ++cut)
        inputs.emplace_back(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(cut));
    for (const std::vector<std::uint8_t>& input : inputs) {
        ByteBuffer oneByOne(input, u"a.ydt");
        ByteBuffer whole(input, u"a.ydt");
        // The five sevens are old contents that a successful read has to replace, leaving three
        // values or none.
        std::vector<std::int32_t> expected{7, 7, 7, 7, 7};
        std::vector<std::int32_t> read{7, 7, 7, 7, 7};
        const std::u16string expectedError = errorOf(oneByOne, [&](ByteBuffer& b) {
            expected = b.readArray<std::int32_t>(4, [](ByteBuffer& r) { return test::readNumber<std::int32_t>(r); });
        });
        // Five slots are enough for three values, so a read that reuses the list has no need to
        // allocate and this pointer must still hold afterwards.
        const std::int32_t* storage = read.data();
        const std::u16string error =
            errorOf(whole, [&](ByteBuffer& b) { FieldReader(b, {}).values("values", read, AnyValue); });
        EXPECT_EQ(toUtf8(error), toUtf8(expectedError)) << input.size() << " bytes";
        if (!expectedError.empty()) continue;
        EXPECT_EQ(read, expected);
        EXPECT_EQ(read.data(), storage) << "the values fill the storage the list held";
        EXPECT_EQ(whole.offset(), oneByOne.offset());
    }
    const std::vector<std::uint8_t> run = BufferWriter().int16(-2).int32(5).data();
    for (std::size_t cut = 0; cut <= run.size(); ++cut) {
        const std::vector<std::uint8_t> input(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(cut));
        ByteBuffer copied(input, u"b.ydt");
        ByteBuffer whole(input, u"b.ydt");
        std::array<std::uint8_t, 6> fields{};
        const std::u16string expectedError = errorOf(copied, [&](ByteBuffer& b) { b.readBytes(fields); });
        const std::u16string error = errorOf(whole, [](ByteBuffer& b) { b.readRun(6); });
        EXPECT_EQ(toUtf8(error), toUtf8(expectedError)) << cut << " bytes";
        if (cut < run.size()) {
            // A run that does not fit is told at its start.
            EXPECT_NE(error.find(u"offset 0"), std::u16string::npos) << toUtf8(error);
        } else {
            EXPECT_TRUE(error.empty());
            EXPECT_EQ(whole.offset(), 6u);
        }
    }
}

// Expected bytes are read only where they all lie next, from the offset reached, and never past the end.
TEST(ByteBufferFields, ExpectedBytesAreReadOnlyWhenTheyAreNext) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> expected;
        bool read;
    } cases[] = {
        {"the next bytes", bytesOf({2, 3, 4}), true},
        {"nothing", {}, true},
        {"the next bytes up to the end", bytesOf({2, 3, 4, 5}), true},
        {"bytes behind the offset", bytesOf({1, 2}), false},
        {"the next bytes but the last", bytesOf({2, 3, 9}), false},
        {"the next bytes and one past the end", bytesOf({2, 3, 4, 5, 0}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each byte is one more than its offset. After the first read the offset is 1 and the next
        // byte is 2, which is why {1, 2} fails although those bytes are in the buffer.
        ByteBuffer buffer(bytesOf({1, 2, 3, 4, 5}));
        buffer.readByte();
        EXPECT_EQ(buffer.readIfNext(c.expected), c.read);
        // A failed comparison consumes nothing: the offset stays at 1 even when the first bytes
        // matched, as with {2, 3, 9}. An empty expectation succeeds and leaves it at 1 too.
        EXPECT_EQ(buffer.offset(), c.read ? 1 + c.expected.size() : 1u);
    }
    // A buffer over bytes it does not own compares its own view.
    const std::vector<std::uint8_t> held = bytesOf({7, 8});
    EXPECT_TRUE(ByteBuffer::readBorrowed(held, u"held", [](ByteBuffer& b) { return b.readIfNext(bytesOf({7, 8})); }));
}

TEST(ByteBufferFields, ErrorsNameTheOpenScopesOutermostFirst) {
    ByteBuffer buffer(BufferWriter().int32(7).data(), u"town.ymp");
    const auto readTwo = [](ByteBuffer& b) {
        test::readNumber<std::int32_t>(b);
        test::readNumber<std::int32_t>(b);
    };
    {
        const BufferScope section(buffer, u"characters", 2);
        {
            const BufferScope list(buffer, u"inventory", 0);
            EXPECT_EQ(errorOf(buffer, readTwo),
                      u"town.ymp: Input past end of file: 4 bytes wanted, 0 left, at offset 4 in "
                      u"characters[2].inventory[0].");
        }
        // A section without an index, and a scope that has ended, are named as such.
        const BufferScope header(buffer, u"weather");
        // Assigning a new buffer replaces the bytes and the offset but keeps the scopes opened on
        // the target. The inventory scope ended with its block, so only characters and weather
        // remain in the text.
        buffer = ByteBuffer(BufferWriter().int32(-5).data(), u"town.ymp");
        EXPECT_EQ(errorOf(buffer, [](ByteBuffer& b) { b.readString(); }),
                  u"town.ymp: Length -5 does not fit the 0 bytes left, at offset 0 in characters[2].weather.");
        // A copy is a buffer of its own: the scopes stay with the buffer they were opened on.
        ByteBuffer copy = buffer;
        EXPECT_EQ(copy.scopeText(), u"");
    }
    // The scopes leave the buffer when their objects are destroyed, and with none open the error
    // ends after the offset, without an "in" part.
    EXPECT_EQ(buffer.scopeText(), u"");
    buffer = ByteBuffer(BufferWriter().data(), u"town.ymp");
    EXPECT_EQ(errorOf(buffer, [](ByteBuffer& b) { b.readByte(); }),
              u"town.ymp: Input past end of file: 1 bytes wanted, 0 left, at offset 0.");
}

TEST(ByteBufferFields, AppendingBehindTheEndGrowsAndAtTheEndExtends) {
    ByteBuffer buffer(bytesOf({1, 2, 3}));
    buffer.readByte();
    buffer.appendInt32(0x0A0B0C0D);  // overwrites the two bytes after the offset, then grows
    EXPECT_EQ(buffer.bytes(), bytesOf({1, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(buffer.offset(), 5u);
}

}  // namespace
}  // namespace yeb
