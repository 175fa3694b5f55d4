// Conversions of dynamic values: rounding half to even, ranges, texts.
#include <cmath>
#include <limits>

#include "base/variant_text.h"
#include "variant_literals.h"

namespace yeb {
namespace {

using namespace test;

// One row of a table: input converted to target has to give expected, which is either a value or
// fault(n), the number of the error raised. In these tables 6 is an overflow and 13 a mismatch.
struct Conversion {
    const char* what;
    Variant input;
    VarType target;
    Outcome expected;
};

// The conversion goes to matches() as a lambda, so an error is raised inside it and can be
// compared like a value. A failing row does not stop the others, and its text names it.
void checkAll(std::initializer_list<Conversion> cases) {
    for (const Conversion& c : cases) {
        EXPECT_TRUE(matches([&] { return c.input.convertedTo(c.target); }, c.expected)) << c.what;
    }
}

// Rounding comes before the range check. 32767.5 lies between 32767 and 32768, goes to the even
// 32768 and overflows an Integer, while -32768.5 goes to the even -32768 and fits. In the same way
// 254.5 becomes 254, a valid Byte, and 255.5 becomes 256, which is refused.
TEST(VariantConversion, WholeNumbersRoundHalfToEvenAndCheckTheirRange) {
    // C() takes ten-thousandths, so C(25000) is 2.5. True counts as -1, which a Long holds and a
    // Byte refuses. A date converts by its day number: 36526.5 is a tie and goes to the even
    // 36526.
    checkAll({
        {"2.5 to Integer", D(2.5), VarType::Integer, I(2)},
        {"3.5 to Integer", D(3.5), VarType::Integer, I(4)},
        {"-2.5 to Integer", D(-2.5), VarType::Integer, I(-2)},
        {"-3.5 to Long", D(-3.5), VarType::Long, L(-4)},
        {"0.5 to Long", D(0.5), VarType::Long, L(0)},
        {"Single 1.5 to Long", S(1.5f), VarType::Long, L(2)},
        {"32767.4 to Integer", D(32767.4), VarType::Integer, I(32767)},
        {"32767.5 rounds out of Integer", D(32767.5), VarType::Integer, fault(6)},
        {"-32768.5 rounds to even, inside", D(-32768.5), VarType::Integer, I(-32768)},
        {"Long 40000 to Integer", L(40000), VarType::Integer, fault(6)},
        {"-2147483648.5 to Long", D(-2147483648.5), VarType::Long, L(-2147483647 - 1)},
        {"2147483647.5 to Long", D(2147483647.5), VarType::Long, fault(6)},
        {"1e10 to Long", D(1e10), VarType::Long, fault(6)},
        {"Long 255 to Byte", L(255), VarType::Byte, By(255)},
        {"Long 256 to Byte", L(256), VarType::Byte, fault(6)},
        {"Long -1 to Byte", L(-1), VarType::Byte, fault(6)},
        {"254.5 to Byte", D(254.5), VarType::Byte, By(254)},
        {"255.5 to Byte", D(255.5), VarType::Byte, fault(6)},
        {"True to Byte", B(true), VarType::Byte, fault(6)},
        {"True to Long", B(true), VarType::Long, L(-1)},
        {"Currency 2.5 to Long", C(25000), VarType::Long, L(2)},
        {"Currency 3.5 to Long", C(35000), VarType::Long, L(4)},
        {"Currency -2.5 to Integer", C(-25000), VarType::Integer, I(-2)},
        {"Currency -3.5 to Integer", C(-35000), VarType::Integer, I(-4)},
        {"Empty to Long", E(), VarType::Long, L(0)},
        {"Date to Long", Dt(36526.5), VarType::Long, L(36526)},
    });
}

// The whole number a value reads as, asked directly: the types read without a conversion and those that
// round, parse or refuse.
TEST(VariantConversion, ToLongReadsEveryType) {
    // Byte 200 has to come out as 200 and not as the -56 a signed byte would give. An Error value
    // is refused and its number 5 is not taken as the result; Null is refused too, while Empty
    // reads as 0.
    const struct {
        const char* what;
        Variant input;
        Outcome expected;
    } cases[] = {
        {"Long", L(-70000), L(-70000)},
        {"negative Integer", I(-3), L(-3)},
        {"True", B(true), L(-1)},
        {"False", B(false), L(0)},
        {"Byte above 127", By(200), L(200)},
        {"Empty", E(), L(0)},
        {"Double half to even", D(2.5), L(2)},
        {"Double out of range", D(3e9), fault(6)},
        {"Currency", C(35000), L(4)},
        {"numeric text", T(u" 12 "), L(12)},
        {"Null", N(), fault(13)},
        {"Error", Variant::fromError(5), fault(13)},
    };
    for (const auto& c : cases) {
        // The plain result is wrapped in L() so that it can be compared with an expected Variant.
        EXPECT_TRUE(matches([&] { return L(c.input.toLong()); }, c.expected)) << c.what;
    }
}

TEST(VariantConversion, TextsReadAsNumbersOrMismatch) {
    // A text is parsed as a number first and then follows the rules for numbers: " 12.5 " to Long
    // ties to the even 12, and 1.23456 to Currency is 12345.6 ten-thousandths, stored as 12346. A
    // number too large for a Double counts as unreadable, so it gives 13 and not 6. Boolean also
    // takes the words True and False in any case; other texts need to be numbers, where nonzero
    // means True.
    checkAll({
        {"blanks around", T(u" 12.5 "), VarType::Long, L(12)},
        {"exponent", T(u"1e3"), VarType::Integer, I(1000)},
        {"to Double", T(u"-0.25"), VarType::Double, D(-0.25)},
        {"to Single", T(u"0.1"), VarType::Single, S(0.1f)},
        {"to Currency", T(u"1.23456"), VarType::Currency, C(12346)},
        {"word", T(u"abc"), VarType::Long, fault(13)},
        {"empty text", T(u""), VarType::Double, fault(13)},
        {"number with a word", T(u"12abc"), VarType::Long, fault(13)},
        {"too large", T(u"1e400"), VarType::Double, fault(13)},
        {"True word", T(u"True"), VarType::Boolean, B(true)},
        {"false word, any case", T(u" fALSE "), VarType::Boolean, B(false)},
        {"number text to Boolean", T(u"2"), VarType::Boolean, B(true)},
        {"zero text to Boolean", T(u"0"), VarType::Boolean, B(false)},
        {"other word to Boolean", T(u"yes"), VarType::Boolean, fault(13)},
    });
}

// Held as a double, so the sums in the table below are worked out in double precision and can lie
// just above the largest float.
constexpr double FloatMax = std::numeric_limits<float>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Floats next to the largest lie 2^104 apart, so adding 2^102 is a quarter of a step and rounds
// back to the largest. Such a value is beyond FloatMax as a double and must still pass; 1e39 is
// far beyond it and overflows. An infinite input is passed on as infinity without an error.
TEST(VariantConversion, FloatsAndCurrencyCheckTheirRange) {
    // 16777217 is 2^24 + 1, midway between two floats, and goes to the even 16777216. 0.00005 is
    // half of Currency's last place and goes to 0. Currency ends near 9.2e14, so 1e15 overflows.
    checkAll({
        {"1e39 to Single", D(1e39), VarType::Single, fault(6)},
        {"3e38 to Single", D(3e38), VarType::Single, S(3e38f)},
        {"-1e39 to Single", D(-1e39), VarType::Single, fault(6)},
        {"largest float", D(FloatMax), VarType::Single, S(FloatMax)},
        {"least float", D(-FloatMax), VarType::Single, S(-FloatMax)},
        {"above the largest, rounding down to it", D(FloatMax + std::ldexp(1.0, 102)), VarType::Single, S(FloatMax)},
        {"below the least, rounding up to it", D(-FloatMax - std::ldexp(1.0, 102)), VarType::Single, S(-FloatMax)},
        {"infinity stays", D(Infinity), VarType::Single, S(std::numeric_limits<float>::infinity())},
        {"Long to Single", L(16777217), VarType::Single, S(16777216.0f)},
        {"1e15 to Currency", D(1e15), VarType::Currency, fault(6)},
        {"Long to Currency", L(-7), VarType::Currency, C(-70000)},
        {"half of the last place rounds to even", D(0.00005), VarType::Currency, C(0)},
        {"Currency to Double", C(15000), VarType::Double, D(1.5)},
        {"Long to Boolean", L(5), VarType::Boolean, B(true)},
        {"Double 0 to Boolean", D(0), VarType::Boolean, B(false)},
    });
}

// Null, errors and arrays are refused with 13 whether a number or a text is asked for, unlike
// Empty, which gives 0 or "". Nothing here turns a number into an Error value either.
TEST(VariantConversion, ValuesWithoutANumberMismatch) {
    checkAll({
        {"Null to Long", N(), VarType::Long, fault(13)},
        {"Null to String", N(), VarType::String, fault(13)},
        {"Error to Long", Variant::fromError(5), VarType::Long, fault(13)},
        {"array to Long", Variant::makeArray(VarType::Long, 0), VarType::Long, fault(13)},
        {"array to String", Variant::makeArray(VarType::String, 0), VarType::String, fault(13)},
        {"Long to Error", L(5), VarType::Error, fault(13)},
    });
}

// A Double shows at most 15 significant digits and a Single 7, so 0.1 + 0.2 prints as 0.3. A whole
// number needing more digits than that switches to an exponent: 1e15 has 16 and becomes 1E+15, and
// Single 1e7 has 8 and becomes 1E+07. Small values switch between 0.0001 and 0.00001.
TEST(VariantConversion, NumbersInTheirStandardDecimalForm) {
    // The least Currency has no positive counterpart in 64 bits, so its digits cannot be had by
    // negating it first. Day 0 is 12/30/1899 and is left out of the text, as is a time of
    // midnight, unless both are zero. In -1.25 the day is -1 and the time a quarter of a day
    // counted forward, hence 12/29/1899 6:00:00 AM.
    checkAll({
        {"Empty", E(), VarType::String, T(u"")},
        {"Integer", I(-5), VarType::String, T(u"-5")},
        {"Long", L(2147483647), VarType::String, T(u"2147483647")},
        {"Byte", By(7), VarType::String, T(u"7")},
        {"True", B(true), VarType::String, T(u"True")},
        {"False", B(false), VarType::String, T(u"False")},
        {"0.1", D(0.1), VarType::String, T(u"0.1")},
        {"a third", D(1.0 / 3.0), VarType::String, T(u"0.333333333333333")},
        {"0.1 + 0.2 shows 15 digits", D(0.1 + 0.2), VarType::String, T(u"0.3")},
        {"15 digits", D(123456789012345.0), VarType::String, T(u"123456789012345")},
        {"1e15", D(1e15), VarType::String, T(u"1E+15")},
        {"0.0001", D(0.0001), VarType::String, T(u"0.0001")},
        {"0.00001", D(0.00001), VarType::String, T(u"1E-05")},
        {"-2.5", D(-2.5), VarType::String, T(u"-2.5")},
        {"negative zero", D(-0.0), VarType::String, T(u"0")},
        {"Single pi", S(3.14159265f), VarType::String, T(u"3.141593")},
        {"Single 1e7", S(1e7f), VarType::String, T(u"1E+07")},
        {"Single 0.1", S(0.1f), VarType::String, T(u"0.1")},
        {"Currency 1.5", C(15000), VarType::String, T(u"1.5")},
        {"Currency -0.0001", C(-1), VarType::String, T(u"-0.0001")},
        {"Currency 3", C(30000), VarType::String, T(u"3")},
        {"Currency minimum", C(INT64_MIN), VarType::String, T(u"-922337203685477.5808")},
        {"Date and time", Dt(36526.5), VarType::String, T(u"1/1/2000 12:00:00 PM")},
        {"Date alone", Dt(36526), VarType::String, T(u"1/1/2000")},
        {"time alone", Dt(0.25), VarType::String, T(u"6:00:00 AM")},
        {"day zero", Dt(0), VarType::String, T(u"12:00:00 AM")},
        {"before 1900 the time is the fraction's size", Dt(-1.25), VarType::String, T(u"12/29/1899 6:00:00 AM")},
        {"leap day", Dt(36585.75), VarType::String, T(u"2/29/2000 6:00:00 PM")},
        {"out of the date range", Dt(1e7), VarType::String, fault(6)},
    });
}

TEST(VariantText, ParsesPlainDecimalNumbersOnly) {
    struct Case {
        std::u16string text;
        std::optional<double> expected;
    };
    // Blanks, tabs and line ends are skipped around a number but not inside it, and d works as an
    // exponent letter like e. A value too small for a Double becomes 0, whereas one too large is
    // refused. Words such as inf and nan, which common library parsers accept, have to be turned
    // away.
    const Case cases[] = {
        {u"5", 5.0},
        {u"+5", 5.0},
        {u"-5.", -5.0},
        {u".5", 0.5},
        {u"1E+2", 100.0},
        {u"1d2", 100.0},
        {u"\t7 \r\n", 7.0},
        {u"1e-400", 0.0},
        {u"", std::nullopt},
        {u"  ", std::nullopt},
        {u".", std::nullopt},
        {u"-", std::nullopt},
        {u"1e", std::nullopt},
        {u"1 2", std::nullopt},
        {u"&H10", std::nullopt},
        {u"1,000", std::nullopt},
        {u"$5", std::nullopt},
        {u"0x10", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
    };
    // Compared exactly, which is sound since these expected values have exact binary forms.
    for (const Case& c : cases) EXPECT_EQ(parseNumber(c.text), c.expected) << toUtf8(c.text);
}

TEST(VariantText, NumericTestMatchesWhatConvertsToANumber) {
    EXPECT_TRUE(T(u" 3.5 ").isNumeric());
    EXPECT_FALSE(T(u"abc").isNumeric());
    EXPECT_FALSE(T(u"").isNumeric());
    // Empty counts as numeric because it converts to 0, although the empty text above does not.
    EXPECT_TRUE(E().isNumeric());
    EXPECT_TRUE(B(false).isNumeric());
    EXPECT_TRUE(C(1).isNumeric());
    EXPECT_TRUE(Dt(1).isNumeric());
    // These three kinds are the ones whose conversion to Long is a mismatch, so the test and the
    // conversion agree.
    EXPECT_FALSE(N().isNumeric());
    EXPECT_FALSE(Variant::fromError(1).isNumeric());
    EXPECT_FALSE(Variant::makeArray(VarType::Long, 0).isNumeric());
}

}  // namespace
}  // namespace yeb
