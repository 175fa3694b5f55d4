// The operators of dynamic values: result type and value, or error, for the operand pairs scripts produce.
#include <cfloat>
#include <cmath>

#include "base/variant_ops.h"
#include "variant_literals.h"

namespace yeb {
namespace {

using namespace test;

using Binary = Variant (*)(const Variant&, const Variant&);

// One row of an operator table, filled in field order. The operator gets left and right in that
// order, which matters for subtraction, division, Mod, power and Imp.
struct BinaryCase {
    // Streamed only when the row fails. Every row goes through the same EXPECT in checkAll, so
    // this text is what tells the rows apart.
    const char* what;
    Binary op;
    Variant left;
    Variant right;
    // Outcome converts from a Variant and from an int, so a row can end in L(3) or fault(6). The
    // type counts too: L(3) does not match D(3) or I(3). Error number 0 stands for success, so a
    // row cannot expect it as a failure.
    Outcome expected;
};

// Runs the rows in order. matches turns a thrown Error into an outcome, and EXPECT does not stop
// the test, so one bad row does not hide the ones after it. An exception of another type still
// leaves the loop.
void checkAll(std::initializer_list<BinaryCase> cases) {
    for (const BinaryCase& c : cases) {
        // The lambda holds c by reference, which is enough because matches calls it before
        // returning.
        EXPECT_TRUE(matches([&] { return c.op(c.left, c.right); }, c.expected)) << c.what;
    }
}

// Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign is
// applied only after the literal has its type.
constexpr std::int32_t longMin = -2147483647 - 1;

// Whole numbers climb one type on overflow: Byte 255 + 1 gives Integer 256, Integer 32767 + 1
// gives Long 32768, and Long goes on to Double. Currency and Double have nowhere to climb and
// raise 6. Currency counts ten-thousandths, so C(15000) is 1.5, and adding 0.25 gives C(17500).
// True is -1, hence -2 for two of them. Two texts join, while a text beside a number is read as a
// number and gives a Double.
TEST(VariantOperators, AdditionWidensByTheOperandTypes) {
    checkAll({
        {"Long + Long", add, L(1), L(2), L(3)},
        {"Long overflow widens to Double", add, L(2147483647), L(1), D(2147483648.0)},
        {"Integer overflow widens to Long", add, I(32767), I(1), L(32768)},
        {"Byte + Byte", add, By(1), By(2), By(3)},
        {"Byte overflow widens to Integer", add, By(255), By(1), I(256)},
        {"Double + Long", add, D(0.5), L(2), D(2.5)},
        {"Single + Long is Double", add, S(0.5f), L(2), D(2.5)},
        {"Single + Integer stays Single", add, S(0.5f), I(2), S(2.5f)},
        {"Single + Double", add, S(0.5f), D(0.25), D(0.75)},
        {"Single overflow widens to Double", add, S(FLT_MAX), S(FLT_MAX), D(2.0 * FLT_MAX)},
        {"Currency + Double is Currency", add, C(15000), D(0.25), C(17500)},
        {"Currency + Long", add, C(1), L(1), C(10001)},
        {"Currency overflow", add, C(INT64_MAX), C(1), fault(6)},
        {"Double overflow", add, D(DBL_MAX), D(DBL_MAX), fault(6)},
        {"True + True is Integer", add, B(true), B(true), I(-2)},
        {"Boolean + Byte is Integer", add, B(true), By(1), I(0)},
        {"Empty + Empty", add, E(), E(), I(0)},
        {"Empty + Long", add, E(), L(5), L(5)},
        {"Date + Long stays a Date", add, Dt(1.5), L(1), Dt(2.5)},
        {"Date out of range becomes Double", add, Dt(2958465), L(10), D(2958475)},
        {"text + text joins", add, T(u"ab"), T(u"c"), T(u"abc")},
        {"numeric text + number", add, T(u"5"), L(3), D(8)},
        {"other text + number", add, T(u"abc"), L(3), fault(13)},
        {"Null + Long", add, N(), L(3), N()},
        {"Error + Long", add, Variant::fromError(1), L(3), fault(13)},
        {"array + Long", add, Variant::makeArray(VarType::Long, 0), L(3), fault(13)},
    });
}

// Unlike +, the minus sign reads two texts as numbers. Currency times Double gives a Double,
// though their sum stays Currency. 1.5001 * 0.5 is 7500.5 ten-thousandths and must come out as
// 7500, so that half may not go up. The Double row expects 0.3 - 0.1 rather than 0.2, because bits
// are compared and the two differ.
TEST(VariantOperators, SubtractionAndMultiplication) {
    checkAll({
        {"Long - Long", subtract, L(1), L(3), L(-2)},
        {"Long underflow widens", subtract, L(longMin), L(1), D(-2147483649.0)},
        {"Date - Date is Double", subtract, Dt(5), Dt(1.5), D(3.5)},
        {"Date - Long stays a Date", subtract, Dt(5), L(1), Dt(4)},
        {"text - text reads numbers", subtract, T(u"5"), T(u"3"), D(2)},
        {"Double - Double", subtract, D(0.3), D(0.1), D(0.3 - 0.1)},
        {"Integer * Integer overflow widens", multiply, I(300), I(300), L(90000)},
        {"Long * Long overflow widens", multiply, L(65536), L(65536), D(4294967296.0)},
        {"Byte * Byte overflow widens", multiply, By(16), By(16), I(256)},
        {"Currency * Double is Double", multiply, C(15000), D(2), D(3)},
        {"Currency * Long", multiply, C(15000), L(3), C(45000)},
        {"Currency * Currency rounds to four places", multiply, C(15001), C(5000), C(7500)},
        {"Currency * Currency overflow", multiply, C(INT64_MAX), C(20000), fault(6)},
        {"Date * Long is Double", multiply, Dt(2), L(3), D(6)},
        {"Single * Single", multiply, S(1.5f), S(2), S(3)},
        {"Single * Long is Double", multiply, S(1.5f), L(2), D(3)},
        {"Null * Long", multiply, L(2), N(), N()},
    });
}

TEST(VariantOperators, DivisionsAndPower) {
    // The smallest Long Mod -1 needs its own row because the plain C++ % overflows there, although
    // the remainder is 0. For powers, a negative base takes whole exponents only, so -8 ^ (1/3)
    // raises 5. Zero to a negative power also raises 5, not the 11 of a division by zero.
    checkAll({
        {"Long / Long is Double", divide, L(7), L(2), D(3.5)},
        {"Integer / Integer is Double", divide, I(1), I(4), D(0.25)},
        {"Single / Single is Double", divide, S(1), S(4), D(0.25)},
        {"text / number", divide, T(u"9"), L(2), D(4.5)},
        {"division by zero", divide, L(1), L(0), fault(11)},
        {"zero by zero overflows", divide, D(0), D(0), fault(6)},
        {"division overflow", divide, D(DBL_MAX), D(0.5), fault(6)},
        {"Long \\ Long", intDivide, L(7), L(2), L(3)},
        {"negative quotient truncates", intDivide, L(-7), L(2), L(-3)},
        {"operands round half to even first", intDivide, D(7.5), D(2.5), L(4)},
        {"6.5 rounds to 6", intDivide, D(6.5), L(2), L(3)},
        {"Integer \\ Integer", intDivide, I(9), I(2), I(4)},
        {"Byte \\ Byte", intDivide, By(9), By(2), By(4)},
        {"Boolean \\ Integer", intDivide, B(true), I(1), I(-1)},
        {"Integer overflow widens", intDivide, I(-32768), I(-1), L(32768)},
        {"Long overflow", intDivide, L(longMin), L(-1), fault(6)},
        {"operand out of Long", intDivide, D(3e9), L(1), fault(6)},
        {"\\ by zero", intDivide, L(1), L(0), fault(11)},
        {"\\ by a value that rounds to zero", intDivide, L(1), D(0.4), fault(11)},
        {"text \\ text", intDivide, T(u"9"), T(u"2"), L(4)},
        {"Mod", modulo, L(7), L(3), L(1)},
        {"Mod keeps the dividend's sign", modulo, L(-7), L(3), L(-1)},
        {"Mod rounds first", modulo, D(5.5), L(2), L(0)},
        {"Mod of Bytes", modulo, By(200), By(7), By(4)},
        {"Mod of the smallest Long", modulo, L(longMin), L(-1), L(0)},
        {"Mod by zero", modulo, L(7), L(0), fault(11)},
        {"2 ^ 10", power, D(2), D(10), D(1024)},
        {"Long ^ Long is Double", power, L(2), L(-1), D(0.5)},
        {"negative base, whole exponent", power, I(-2), I(3), D(-8)},
        {"negative base, fractional exponent", power, D(-8), D(1.0 / 3.0), fault(5)},
        {"zero to a negative power", power, D(0), D(-1), fault(5)},
        {"zero to the zero", power, D(0), D(0), D(1)},
        {"power overflow", power, D(10), D(400), fault(6)},
        {"Null ^ Long", power, N(), L(2), N()},
    });
}

TEST(VariantOperators, ColourChannelsThroughAndDivisionAndMod) {
    // Red of an ARGB colour: ((colour And &HFFFFFF) \ 256 \ 256) Mod 256.
    const Variant colour = L(static_cast<std::int32_t>(0xFF123456u));
    // With FF in the top byte the colour is a negative Long. Unmasked, Mod would keep that sign
    // and the lowest channel would be -170 instead of 0x56.
    const Variant rgb = logicalAnd(colour, L(0xFFFFFF));
    // 0x123456 goes to 0x1234 and then to 0x12. Each step has to stay a Long, since the expected
    // type is Long.
    EXPECT_TRUE(matches([&] { return modulo(intDivide(intDivide(rgb, L(256)), L(256)), L(256)); }, L(0x12)));
    // One division leaves 0x1234, and Mod 256 drops the 0x12 above the wanted byte.
    EXPECT_TRUE(matches([&] { return modulo(intDivide(rgb, L(256)), L(256)); }, L(0x34)));
    EXPECT_TRUE(matches([&] { return modulo(rgb, L(256)); }, L(0x56)));
}

// Unlike +, two numbers are joined as text, so 5 & 3 is "53". Null counts as empty text beside
// another value, and only Null on both sides gives Null.
TEST(VariantOperators, ConcatenationWritesEachSideAsText) {
    checkAll({
        {"text & Long", concat, T(u"a"), L(3), T(u"a3")},
        {"5 & 3", concat, L(5), L(3), T(u"53")},
        {"Double in its decimal form", concat, D(0.1), T(u""), T(u"0.1")},
        {"Boolean as a word", concat, B(true), T(u"!"), T(u"True!")},
        {"Empty as nothing", concat, E(), L(1), T(u"1")},
        {"Null beside text", concat, N(), T(u"a"), T(u"a")},
        {"Null & Null", concat, N(), N(), N()},
        {"array", concat, T(u"a"), Variant::makeArray(VarType::Variant, 0), fault(13)},
    });
}

// Regression: a script that doubled a text in a loop took gigabytes in one frame.
TEST(VariantOperators, JoinsStopAtTheLongestText) {
    // The size check below needs two halves to make exactly MaxTextLength, which holds only while
    // that limit is even.
    const Variant half = T(std::u16string(MaxTextLength / 2, u'a'));
    // A join that lands exactly on the limit must still succeed.
    const Variant whole = concat(half, half);
    ASSERT_TRUE(whole.isString());
    EXPECT_EQ(whole.stringValue().size(), MaxTextLength);
    EXPECT_TRUE(matches([&] { return concat(whole, T(u"b")); }, fault(14))) << "one past by &";
    // Here the short text is on the left, so a check of the left length alone would not pass.
    EXPECT_TRUE(matches([&] { return add(T(u"b"), whole); }, fault(14))) << "one past by + of texts";
    // The 7 becomes one character, so the limit has to count a number's written form.
    EXPECT_TRUE(matches([&] { return concat(L(7), whole); }, fault(14))) << "a number written as text";
}

// Two Booleans give a Boolean, and other pairs work on bits. True is -1, all bits set, so True And
// 6 is 6. Eqv sets the bits that agree, so 0 Eqv 0 is -1. 12.5 rounds to 12 before And 10 gives 8.
TEST(VariantOperators, LogicalOnBooleansBitwiseOnWholeNumbers) {
    // In the Null rows the known operand decides when the other could not change the result: False
    // And, True Or, False Imp, and Imp True. Otherwise the result is Null, as with Xor, which
    // depends on both sides.
    checkAll({
        {"True And False", logicalAnd, B(true), B(false), B(false)},
        {"True Or False", logicalOr, B(true), B(false), B(true)},
        {"True Xor True", logicalXor, B(true), B(true), B(false)},
        {"False Eqv False", logicalEqv, B(false), B(false), B(true)},
        {"True Imp False", logicalImp, B(true), B(false), B(false)},
        {"False Imp False", logicalImp, B(false), B(false), B(true)},
        {"Long And Long", logicalAnd, L(12), L(10), L(8)},
        {"Integer Or Integer", logicalOr, I(12), I(3), I(15)},
        {"Byte Xor Byte", logicalXor, By(0xF0), By(0xFF), By(0x0F)},
        {"Double rounds first", logicalAnd, D(12.5), L(10), L(8)},
        {"Boolean And Integer", logicalAnd, B(true), I(6), I(6)},
        {"Boolean And Long", logicalAnd, B(true), L(6), L(6)},
        {"Boolean And Byte", logicalAnd, B(true), By(6), I(6)},
        {"Eqv on Longs", logicalEqv, L(0), L(0), L(-1)},
        {"Imp on Longs", logicalImp, L(0), L(0), L(-1)},
        {"numeric text", logicalOr, T(u"1"), L(2), L(3)},
        {"other text", logicalAnd, T(u"abc"), L(1), fault(13)},
        {"out of Long", logicalAnd, D(1e10), L(1), fault(6)},
        {"Null And False is False", logicalAnd, N(), B(false), B(false)},
        {"Null And True is Null", logicalAnd, N(), B(true), N()},
        {"Null Or True is True", logicalOr, B(true), N(), B(true)},
        {"Null Or 0 is Null", logicalOr, N(), L(0), N()},
        {"False Imp Null is True", logicalImp, B(false), N(), B(true)},
        {"Null Imp True is True", logicalImp, N(), B(true), B(true)},
        {"Null Xor True is Null", logicalXor, N(), B(true), N()},
    });
}

TEST(VariantOperators, NotAndNegation) {
    using Unary = Variant (*)(const Variant&);
    // A row with a single operand, since the function pointer in BinaryCase takes two.
    struct Case {
        const char* what;
        Unary op;
        Variant operand;
        Outcome expected;
    };
    // Not flips bits: 5 gives -6, Byte 0 gives 255, and a Double is turned into a Long first.
    // Negating a minimum widens Integer to Long and Long to Double, but Currency raises 6. Byte
    // has no negative values, so -5 comes back as an Integer.
    const Case cases[] = {
        {"Not 0", logicalNot, D(0), L(-1)},
        {"Not True", logicalNot, B(true), B(false)},
        {"Not Long", logicalNot, L(5), L(-6)},
        {"Not Byte", logicalNot, By(0), By(255)},
        {"Not Empty", logicalNot, E(), I(-1)},
        {"Not text", logicalNot, T(u"abc"), fault(13)},
        {"Not Null", logicalNot, N(), N()},
        {"- Integer minimum widens", negate, I(-32768), L(32768)},
        {"- Long minimum widens", negate, L(longMin), D(2147483648.0)},
        {"- Byte is Integer", negate, By(5), I(-5)},
        {"- True is Integer", negate, B(true), I(1)},
        {"- Empty", negate, E(), I(0)},
        {"- Single", negate, S(1.5f), S(-1.5f)},
        {"- Currency", negate, C(5), C(-5)},
        {"- Currency minimum", negate, C(INT64_MIN), fault(6)},
        {"- numeric text", negate, T(u"3"), D(-3)},
        {"- other text", negate, T(u"x"), fault(13)},
        {"- Null", negate, N(), N()},
    };
    for (const Case& c : cases) EXPECT_TRUE(matches([&] { return c.op(c.operand); }, c.expected)) << c.what;
}

// Numbers of different types compare by value, so Single 0.1, which is about 0.1000000015 once
// widened, differs from Double 0.1. Text is not read as a number here, unlike in +: 5 sorts below
// any text and does not equal "5". Texts go by character code, so "a10" is below "a9" because 1
// comes before 9. Empty equals both 0 and empty text.
TEST(VariantOperators, ComparisonsGiveBooleans) {
    checkAll({
        {"10 < 9 as numbers", lessThan, L(10), D(9), B(false)},
        {"Long = Double", equalTo, L(1), D(1), B(true)},
        {"Single 0.1 is not Double 0.1", equalTo, S(0.1f), D(0.1), B(false)},
        {"Currency = Double", equalTo, C(15000), D(1.5), B(true)},
        {"Currency < Long", lessThan, C(15000), L(2), B(true)},
        {"True = -1", equalTo, B(true), L(-1), B(true)},
        {"Integer > Byte", greaterThan, I(2), By(1), B(true)},
        {"Date >= Double", greaterOrEqual, Dt(2), D(2), B(true)},
        {"Empty = 0", equalTo, E(), L(0), B(true)},
        {"Empty = empty text", equalTo, E(), T(u""), B(true)},
        {"texts by character codes", lessThan, T(u"a10"), T(u"a9"), B(true)},
        {"capitals before small letters", lessThan, T(u"B"), T(u"a"), B(true)},
        {"texts differ in case", notEqualTo, T(u"a"), T(u"A"), B(true)},
        {"a number sorts below a text", lessThan, L(5), T(u"a"), B(true)},
        {"a number never equals a text", equalTo, T(u"5"), L(5), B(false)},
        {"<= on equal", lessOrEqual, L(3), L(3), B(true)},
        {"> on less", greaterThan, L(2), L(3), B(false)},
        {"Null = Long", equalTo, N(), L(1), N()},
        {"arrays", equalTo, Variant::makeArray(VarType::Long, 0), Variant::makeArray(VarType::Long, 0), fault(13)},
        {"Error beside a number", equalTo, Variant::fromError(1), L(1), fault(13)},
    });
    // sameValue is tested directly as a condition, not as a Variant. It looks past the type, so
    // Long 5 and Double 5 are the same.
    EXPECT_TRUE(sameValue(L(5), D(5)));
    // As with equalTo, a text that spells the number is still a different value.
    EXPECT_FALSE(sameValue(L(5), T(u"5")));
}

}  // namespace
}  // namespace yeb
