/*
 * Checks the stored form of a Variant in both directions, writeVariant against bytes from
 * BufferWriter and readVariant against the values put in. A tag byte comes first: 0 for a text, 1
 * for another scalar, 3 for an array of longs, 8 for an array of texts and 12 for an array whose
 * elements each carry their own tag. Arrays of longs or texts are read back as arrays of dynamic
 * values, so round trips are often judged by the bytes of a second write. Refusals come in two
 * kinds, an unsupported form and a length or bound that the input cannot fill.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "base/error.h"
#include "base/text.h"
#include "base/variant_ops.h"
#include "data/stored_variant.h"
#include "support/buffer_writer.h"

namespace yeb {
namespace {

using test::BufferWriter;
namespace code = test::code;

std::vector<std::uint8_t> written(const Variant& value) {
    ByteBuffer buffer;
    writeVariant(buffer, value);
    return buffer.bytes();
}

// Also fails when bytes are left over, so each round trip checks that the reader consumes exactly
// one value.
Variant readBack(const std::vector<std::uint8_t>& bytes) {
    ByteBuffer buffer(bytes);
    Variant value = readVariant(buffer);
    EXPECT_EQ(buffer.remaining(), 0u);
    return value;
}

// Gives number, space and description in one text, or "no error" when nothing is thrown, so a
// missing refusal shows up as a plain mismatch.
std::u16string errorTextOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return toText(e.number()) + u" " + e.description();
    }
    return u"no error";
}

Variant arrayOfVariants(std::vector<Variant> elements) {
    return Variant::fromArray(VarType::Variant, std::move(elements));
}

// A text inside depth arrays of dynamic values, each beside a number.
Variant nested(int depth) {
    // Builds from the inside out: nested(2) is {1, {0, "in"}}, so the outermost number is depth -
    // 1 and the innermost is 0.
    Variant value = Variant::fromString(u"in");
    for (int d = 0; d < depth; ++d) value = arrayOfVariants({Variant::fromLong(d), value});
    return value;
}

TEST(StoredVariant, ScalarsAreTagOneAndTheSixteenVariantBytes) {
    EXPECT_EQ(written(Variant::fromLong(7)), BufferWriter().variantLong(7).data());
    EXPECT_EQ(written(Variant::fromLong(7)).size(), 17u);
    // A text has tag 0 and a byte length instead of the 16 variant bytes, which makes five zero
    // bytes for an empty one.
    EXPECT_EQ(written(Variant::fromString(u"")), BufferWriter().bytes({0, 0, 0, 0, 0}).data());
    EXPECT_EQ(written(Variant::fromString(u"Hi")), BufferWriter().variantString(u"Hi").data());
    EXPECT_EQ(written(Variant::fromDouble(-0.5)), BufferWriter().variantDouble(-0.5).data());
    EXPECT_EQ(written(Variant::fromBoolean(true)), BufferWriter().variantScalar(code::Boolean, 0xFFFF).data());
    EXPECT_EQ(written(Variant::fromInteger(-2)), BufferWriter().variantScalar(code::Integer, 0xFFFE).data());
    EXPECT_EQ(written(Variant::fromSingle(1.5f)),
              BufferWriter().variantScalar(code::Single, std::bit_cast<std::uint32_t>(1.5f)).data());
    EXPECT_EQ(written(Variant()), BufferWriter().variantScalar(code::Empty, 0).data());
}

TEST(StoredVariant, EveryScalarTypeReadsBackWithItsTypeAndValue) {
    const Variant values[] = {
        Variant(),
        Variant::makeNull(),
        Variant::fromInteger(-32768),
        Variant::fromLong(2147483647),
        Variant::fromSingle(-3.25f),
        Variant::fromDouble(1e300),
        Variant::fromCurrency(Currency{-922337203685477580}),
        Variant::fromDate(36526.75),
        Variant::fromError(5),
        Variant::fromBoolean(false),
        Variant::fromByte(255),
        Variant::fromString(u"caf\u00e9"),
    };
    for (const Variant& value : values) {
        const Variant back = readBack(written(value));
        EXPECT_EQ(back.type(), value.type()) << int(value.type());
        if (!value.isNull()) {
            EXPECT_TRUE(value.type() == VarType::Error ? back.scalarBits() == value.scalarBits()
                                                       : sameValue(back, value))
                << int(value.type());
        }
    }
}

TEST(StoredVariant, ReservedBytesAreIgnored) {
    const Variant value = readBack(BufferWriter().variantScalar(code::Long, 42, 0xCC).data());
    EXPECT_EQ(value.type(), VarType::Long);
    EXPECT_EQ(value.toLong(), 42);
}

TEST(StoredVariant, ArrayOfStringsIsByteExactAndReadsBackAsDynamicValues) {
    // Tag 8, upper bound 1 for two texts, then length 2 with the two bytes of "a", then length 0:
    // 15 bytes, with no tags on the elements.
    const auto expected = BufferWriter().bytes({8, 1, 0, 0, 0, 2, 0, 0, 0, 0x61, 0, 0, 0, 0, 0}).data();
    const Variant strings = Variant::fromArray(VarType::String, {Variant::fromString(u"a"), Variant::fromString(u"")});
    EXPECT_EQ(written(strings), expected);
    const Variant back = readBack(expected);
    // The element type of the array is not kept in the value read back; the type of each element
    // still is, which lets the second write arrive at tag 8 again.
    EXPECT_EQ(back.type(), arrayOf(VarType::Variant));
    ASSERT_EQ(back.upperBound(), 1);
    EXPECT_EQ(back.element(0).stringValue(), u"a");
    EXPECT_EQ(back.element(1).type(), VarType::String);
    // Written again, the dynamic values go out as the same array of strings.
    EXPECT_EQ(written(back), expected);
}

TEST(StoredVariant, ArrayOfLongsRoundTrips) {
    const auto expected = BufferWriter().variantLongArray({10, -1, 2147483647}).data();
    const Variant longs = Variant::fromArray(
        VarType::Long, {Variant::fromLong(10), Variant::fromLong(-1), Variant::fromLong(2147483647)});
    EXPECT_EQ(written(longs), expected);
    const Variant back = readBack(expected);
    EXPECT_EQ(back.type(), arrayOf(VarType::Variant));
    EXPECT_EQ(back.element(2).type(), VarType::Long);
    EXPECT_EQ(written(back), expected);
}

// An item's picture: 20, four empty elements, the item index. Empty is no zero (it equals an empty text), and
// a number from a script may be a fraction: stored as integers, the reference would load back as another value.
TEST(StoredVariant, APictureReferenceOfDynamicValuesReadsBackElementByElement) {
    std::vector<Variant> elements(6);
    elements[0] = Variant::fromLong(20);
    // A whole number, but a Double: folded into an array of longs, it would come back as a Long
    // and the type check below would fail.
    elements[5] = Variant::fromDouble(3);
    const Variant read = readBack(written(arrayOfVariants(elements)));
    ASSERT_EQ(read.elements().size(), 6u);
    EXPECT_EQ(read.elements()[0].type(), VarType::Long);
    EXPECT_EQ(read.elements()[1].type(), VarType::Empty);
    EXPECT_EQ(read.elements()[5].type(), VarType::Double);
    EXPECT_EQ(read.elements()[5].toDouble(), 3.0);
}

TEST(StoredVariant, UnwritableArraysAppendNothing) {
    // Depth is one reason for refusal, a Double or Integer array the other, alone or as an
    // element. In the second case a writable text comes first, so a writer that simply appended as
    // it went would already have left bytes behind.
    const Variant cases[] = {
        nested(MaxArrayDepth + 1),
        arrayOfVariants({Variant::fromString(u"a"), Variant::makeArray(VarType::Double, 0)}),
        Variant::makeArray(VarType::Double, 1),
        Variant::makeArray(VarType::Integer, 0),
    };
    for (const Variant& value : cases) {
        // The buffer starts with one byte already passed, so the size and offset checks catch a
        // partial write as well as a refusal that empties the buffer.
        ByteBuffer buffer(std::vector<std::uint8_t>{9});
        buffer.readByte();
        EXPECT_EQ(errorTextOf([&] { writeVariant(buffer, value); }), u"-1 Unsupported variant to write.");
        EXPECT_EQ(buffer.size(), 1u);
        EXPECT_EQ(buffer.offset(), 1u);
    }
}

// A script can keep such an array (a wait's word and numbers): refused, it would refuse every save meanwhile.
TEST(StoredVariant, AnArrayMixingTextsWithNumbersReadsBackElementByElement) {
    const Variant read = readBack(written(arrayOfVariants(
        {Variant::fromString(u"WAIT"), Variant::fromLong(7), Variant::fromDouble(2.5), Variant::makeNull()})));
    ASSERT_EQ(read.elements().size(), 4u);
    EXPECT_EQ(read.elements()[0].type(), VarType::String);
    EXPECT_EQ(read.elements()[0].toText(), u"WAIT");
    EXPECT_EQ(read.elements()[1].type(), VarType::Long);
    EXPECT_EQ(read.elements()[1].toLong(), 7);
    EXPECT_EQ(read.elements()[2].type(), VarType::Double);
    EXPECT_EQ(read.elements()[2].toDouble(), 2.5);
    EXPECT_EQ(read.elements()[3].type(), VarType::Null);
    // A number beyond 32 bits keeps its value too, where an array of integers could not hold it.
    EXPECT_EQ(readBack(written(arrayOfVariants({Variant::fromDouble(1e12)}))).elements()[0].toDouble(), 1e12);
}

// A script keeps a word's result that holds an array (a RETURN of a picture reference, a RETURN of that): refused,
// it would refuse every save for as long as the script keeps it.
TEST(StoredVariant, ArraysInsideArraysReadBackAsTheyWereToTheDeepestAValueHolds) {
    for (const Variant& value : {nested(2), nested(MaxArrayDepth),
                                 arrayOfVariants({Variant::makeArray(VarType::Long, 1), Variant::makeNull(),
                                                  arrayOfVariants({}), Variant::makeArray(VarType::String, 0)})}) {
        const std::vector<std::uint8_t> bytes = written(value);
        // Compares bytes rather than values because the Long and String arrays inside come back as
        // arrays of dynamic values.
        EXPECT_EQ(written(readBack(bytes)), bytes);
    }
    Variant inner = readBack(written(nested(MaxArrayDepth)));
    // Walks from the outermost array inwards: the numbers count down from MaxArrayDepth - 1 to 0,
    // and what remains after the last step is the text.
    for (int d = MaxArrayDepth - 1; d >= 0; --d) {
        ASSERT_EQ(inner.upperBound(), 1);
        EXPECT_EQ(inner.elements()[0].type(), VarType::Long);
        EXPECT_EQ(inner.elements()[0].toLong(), d);
        // Copies the element before assigning, because it belongs to the array that the assignment
        // replaces.
        inner = Variant(inner.elements()[1]);
    }
    EXPECT_EQ(inner.toText(), u"in");
    ByteBuffer buffer;
    // Inside tag 12 each element brings its own tag: the Double its 17 bytes, the inner array tag
    // 3 and bound 0. The elements of tag 3 have none, just four bytes each.
    writeVariant(buffer, arrayOfVariants({Variant::fromDouble(0.5), arrayOfVariants({Variant::fromLong(3)})}));
    EXPECT_EQ(buffer.bytes(),
              BufferWriter().byte(12).upperBound(1).variantDouble(0.5).byte(3).upperBound(0).int32(3).data());
}

TEST(StoredVariant, EmptyArraysReadBackEmpty) {
    for (std::uint8_t tag : {3, 8, 12}) {
        const Variant back = readBack(BufferWriter().byte(tag).upperBound(-1).data());
        EXPECT_TRUE(back.isArray()) << int(tag);
        EXPECT_EQ(back.upperBound(), -1) << int(tag);
    }
    EXPECT_EQ(written(Variant::makeArray(VarType::Long, -1)), BufferWriter().byte(3).upperBound(-1).data());
}

// depth arrays of dynamic values, each the only element of the one around it, the innermost empty.
std::vector<std::uint8_t> deeperThanAValue(int depth) {
    BufferWriter bytes;
    // Writes depth - 1 arrays of one element, each a tag and the bound 0, around an empty one with
    // bound -1. At five bytes a level, a depth of 1 << 20 gives 5242880 bytes, so a reader that
    // recursed without a limit could run out of stack.
    for (int d = 1; d < depth; ++d) bytes.byte(12).upperBound(0);
    return bytes.byte(12).upperBound(-1).data();
}

TEST(StoredVariant, UnknownFormsAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::u16string error;
    };
    const std::u16string unsupported = u"-1 Unsupported variant to read.";
    // These inputs do not run out of bytes, so it is the form that is refused and not the length.
    // A scalar whose type is a string, object, array, reference or variant is refused even though
    // its 16 bytes are there.
    const Case cases[] = {
        {"array tag 12 holding an array of an unknown tag",
         BufferWriter().byte(12).upperBound(0).byte(2).upperBound(0).int32(0).data(), unsupported},
        {"arrays nested one deeper than a value holds", deeperThanAValue(MaxArrayDepth + 1), unsupported},
        // Each level is a tag and a bound: no more than one level is read past the deepest a value holds.
        {"arrays nested as deep as the bytes go", deeperThanAValue(1 << 20), unsupported},
        {"array tag 12 holding an unknown tag", BufferWriter().byte(12).upperBound(0).byte(7).int32(0).data(),
         unsupported},
        {"array tag 2", BufferWriter().byte(2).upperBound(3).int32(0).int32(0).int32(0).int32(0).data(), unsupported},
        {"scalar claiming a string", BufferWriter().variantScalar(code::String, 0x12345678).data(), unsupported},
        {"scalar claiming an object", BufferWriter().variantScalar(9, 0x12345678).data(), unsupported},
        {"scalar claiming an array", BufferWriter().variantScalar(0x2003, 0x12345678).data(), unsupported},
        {"scalar claiming a by-reference long", BufferWriter().variantScalar(0x4003, 0x12345678).data(), unsupported},
        {"scalar claiming a variant", BufferWriter().variantScalar(12, 0).data(), unsupported},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer(c.bytes);
        EXPECT_EQ(errorTextOf([&] { readVariant(buffer); }), c.error) << c.what;
    }
}

TEST(StoredVariant, HostileBuffersAreErrors) {
    // The second case has two of a scalar's 16 bytes, and the third announces 100 bytes of text
    // with none behind it. With tag 12 a bound of 0 promises one element, which needs at least a
    // tag.
    const std::vector<std::uint8_t> cases[] = {
        {},                                                                  // no tag
        BufferWriter().byte(1).int16(3).data(),                              // truncated scalar
        BufferWriter().byte(0).int32(100).data(),                            // string past the end
        BufferWriter().byte(8).upperBound(0x7FFFFFF0).data(),                // bound with nothing behind it
        BufferWriter().byte(3).upperBound(-5).data(),                        // bound below -1
        BufferWriter().byte(12).upperBound(0).data(),                        // no element behind the bound
        BufferWriter().byte(12).upperBound(0x7FFFFFF0).data(),               // a huge bound
        BufferWriter().byte(12).upperBound(0).byte(0).int32(9).data(),       // an element cut short
        BufferWriter().byte(8).upperBound(1).string(u"a").int32(-4).data(),  // bad element length
    };
    for (const auto& bytes : cases) {
        ByteBuffer buffer(bytes);
        // Only the number is compared, since the descriptions differ from case to case. The space
        // after 62 keeps a longer number such as 620 from matching.
        EXPECT_EQ(errorTextOf([&] { readVariant(buffer); }).substr(0, 3), u"62 ") << bytes.size();
    }
}

}  // namespace
}  // namespace yeb
