// Dynamic values as objects: copies, arrays that keep their element type, stored bits, no heap for scalars.
#include <cstdlib>
#include <new>
#include <string>

#include "base/variant_ops.h"
#include "variant_literals.h"

namespace {
thread_local long allocations = 0;
}  // namespace

// Counts every allocation of this test program, so a test can tell whether an operation used the heap.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace yeb {
namespace {

using namespace test;

TEST(VariantValue, CopiesAreIndependentAndMovesLeaveEmpty) {
    Variant text = T(u"a fairly long text that does not fit in place");
    Variant copy = text;
    copy = add(copy, T(u"!"));
    EXPECT_EQ(text.stringValue(), u"a fairly long text that does not fit in place");
    Variant moved = std::move(copy);
    EXPECT_TRUE(copy.isEmpty());  // NOLINT: the moved-from state is part of the contract
    EXPECT_EQ(moved.stringValue().back(), u'!');
    Variant& same = moved;  // through a reference, as self-assignment happens in real code
    moved = same;           // self-assignment keeps the value
    EXPECT_EQ(moved.stringValue().back(), u'!');
    moved = L(3);
    EXPECT_EQ(moved.type(), VarType::Long);
}

// A text's copies share its characters: copying and assigning it take no heap however long it is, and a change
// through stringToChange gives the changed value characters of its own, leaving the others as they were.
TEST(VariantValue, CopiesOfATextShareItsCharactersUntilOneChanges) {
    constexpr std::size_t Length = 1 << 20;
    const Variant text = T(std::u16string(Length, u'x'));
    const long before = allocations;
    Variant copy = text;
    Variant assigned = L(1);
    assigned = copy;
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(copy.stringValue().data(), text.stringValue().data());
    EXPECT_EQ(assigned.stringValue().data(), text.stringValue().data());
    copy.stringToChange() += u'!';
    EXPECT_EQ(copy.stringValue().size(), Length + 1);
    EXPECT_EQ(text.stringValue(), std::u16string(Length, u'x'));
    EXPECT_EQ(assigned.stringValue().data(), text.stringValue().data());
}

// Copy assignment from and over every kind of value: scalars copy as bits, texts share their characters,
// arrays copy their storage, and the old value of the target (text, array or scalar) is let go whatever comes
// in.
TEST(VariantValue, CopyAssignmentGivesTheSourceOverEveryKindOfTarget) {
    const Variant values[] = {E(),
                              N(),
                              I(-3),
                              L(-70000),
                              D(2.5),
                              C(-12345),
                              B(true),
                              By(200),
                              Variant::fromError(13),
                              T(u"ab"),
                              T(u"a text long enough to live on the heap"),
                              Variant::fromArray(VarType::Long, {L(4), L(5)}),
                              Variant::fromArray(VarType::Variant, {T(u"x"), L(1)})};
    for (const Variant& old : values) {
        for (const Variant& source : values) {
            const std::string what = describe(old) + " <- " + describe(source);
            Variant target = old;
            target = source;
            ASSERT_EQ(target.type(), source.type()) << what;
            if (source.isArray()) {
                ASSERT_EQ(target.upperBound(), source.upperBound()) << what;
                for (std::int32_t i = 0; i <= source.upperBound(); ++i) {
                    EXPECT_TRUE(matches([&] { return target.element(i); }, source.element(i))) << what;
                }
                target.setElement(0, L(99));  // the copy has storage of its own
                EXPECT_FALSE(matches([&] { return source.element(0); }, target.element(0))) << what;
            } else {
                EXPECT_TRUE(matches([&] { return target; }, source)) << what;
                if (source.isString()) {
                    target.stringToChange() += u'!';  // the changed copy takes storage of its own
                    EXPECT_NE(source.stringValue(), target.stringValue()) << what;
                }
            }
        }
    }
}

TEST(VariantValue, ArraysKeepTheirElementType) {
    Variant longs = Variant::makeArray(VarType::Long, 2);
    EXPECT_EQ(longs.type(), arrayOf(VarType::Long));
    EXPECT_EQ(longs.upperBound(), 2);
    EXPECT_EQ(longs.element(1).type(), VarType::Long);
    longs.setElement(0, D(2.5));
    EXPECT_TRUE(matches([&] { return longs.element(0); }, L(2)));
    EXPECT_TRUE(matches(
        [&] {
            longs.setElement(0, T(u"x"));
            return E();
        },
        fault(13)));
    EXPECT_TRUE(matches(
        [&] {
            longs.setElement(3, L(1));
            return E();
        },
        fault(9)));
    EXPECT_TRUE(matches([&] { return longs.element(-1); }, fault(9)));
    EXPECT_TRUE(matches([&] { return Variant::makeArray(VarType::Long, -2); }, fault(9)));
    EXPECT_EQ(Variant::makeArray(VarType::String, 0).element(0).stringValue(), u"");

    Variant any = Variant::makeArray(VarType::Variant, 1);
    EXPECT_TRUE(any.element(0).isEmpty());
    any.setElement(1, longs);  // an array inside a dynamic array
    EXPECT_EQ(any.element(1).type(), arrayOf(VarType::Long));
    EXPECT_EQ(Variant::makeArray(VarType::Variant, -1).upperBound(), -1);
}

TEST(VariantValue, ArrayCopiesAreSeparateButEqualElements) {
    Variant original = Variant::fromArray(VarType::Variant, {L(20), E(), T(u"x")});
    Variant copy = original;
    copy.setElement(0, L(10));
    EXPECT_EQ(original.element(0).toLong(), 20);
    EXPECT_EQ(copy.element(2).stringValue(), u"x");
    EXPECT_TRUE(matches([&] { return L(1).element(0); }, fault(13)));
}

TEST(VariantValue, ScalarBitsRoundTripEveryStoredType) {
    const Variant values[] = {
        E(),     N(),    I(-3), L(-70000), S(-0.75f), D(1e-300), C(-12345678901234), Dt(-1.5), Variant::fromError(13),
        B(true), By(200)};
    for (const Variant& v : values) {
        const auto back = Variant::fromScalarBits(static_cast<std::uint16_t>(v.type()), v.scalarBits());
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(matches([&] { return *back; }, v)) << describe(v);
    }
    for (std::uint16_t refused : {8, 9, 12, 13, 14, 16, 36, 0x2003, 0x4003}) {
        EXPECT_FALSE(Variant::fromScalarBits(refused, 0).has_value()) << refused;
    }
    // Narrow types take only their own bytes of the value field.
    EXPECT_EQ(Variant::fromScalarBits(2, 0xFFFF0001)->toLong(), 1);
    EXPECT_EQ(Variant::fromScalarBits(17, 0x1FF)->toLong(), 255);
}

TEST(VariantValue, ScalarBitsSetInPlaceGiveWhatANewValueGets) {
    // Every code, with bits in every byte, over an old value that owns memory and over one that does not.
    constexpr std::uint64_t Bits = 0xBFF0123456789ABCull;
    const Variant olds[] = {T(u"a text long enough to live on the heap"), D(2.5),
                            Variant::fromArray(VarType::Long, {L(1)})};
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto made = Variant::fromScalarBits(static_cast<std::uint16_t>(code), Bits);
        for (const Variant& old : olds) {
            Variant value = old;
            const bool set = value.assignScalarBits(static_cast<std::uint16_t>(code), Bits);
            ASSERT_EQ(set, made.has_value()) << code;
            if (set) {
                EXPECT_TRUE(matches([&] { return value; }, *made)) << code;
            } else {
                ASSERT_EQ(value.type(), old.type()) << code;
                if (old.isString()) {
                    EXPECT_EQ(value.stringValue(), old.stringValue()) << code;
                } else if (old.isArray()) {
                    EXPECT_EQ(value.element(0).toLong(), 1) << code;
                }
            }
        }
    }
}

TEST(VariantValue, ScalarsNeverTouchTheHeap) {
    const Variant values[] = {L(7), D(2.5), S(1.5f), I(3), C(15000), B(true), By(9), E()};
    const long before = allocations;
    for (const Variant& a : values) {
        for (const Variant& b : values) {
            Variant sum = add(a, b);
            Variant copy = sum;
            copy = multiply(copy, b);
            (void)lessThan(a, b);
            (void)equalTo(a, b);
            (void)sum.toDouble();
            (void)logicalAnd(a, b);
        }
    }
    EXPECT_EQ(allocations, before);
}

}  // namespace
}  // namespace yeb
