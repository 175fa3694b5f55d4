/*
 * Checks the text conversions and comparisons, the errors that carry a number with a text, and the
 * check on file names. Most tests put literal inputs beside literal results, so a changed rule
 * shows up as one failing pair. The UTF-8 tests pin how malformed input is replaced, while the
 * ANSI test runs through all 256 byte values.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "base/paths.h"

namespace yeb {
namespace {

TEST(Utf8, RoundTripsEveryPlane) {
    const std::u16string text = u"Gr\u00fc\u00dfe \u20ac \u4e16\U0001F600 \u00b6";
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
    EXPECT_EQ(toUtf8(u"\u00e9"), "\xc3\xa9");
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {"a\xff"
         "b",
         u"a\ufffdb"},                // a byte that never starts a sequence
        {"\xc3", u"\ufffd"},          // truncated sequence at the end
        {"\xc0\xaf", u"\ufffd"},      // overlong encoding of '/'
        {"\xed\xa0\x80", u"\ufffd"},  // an encoded surrogate
        {"\xe2\x82"
         "x",
         u"\ufffdx"},  // interrupted sequence keeps the next character
    };
    // A broken sequence yields one U+FFFD as a whole, not one per byte: the three bytes of the
    // encoded surrogate give a single mark.
    for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.bytes), c.expected) << c.bytes;
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");  // unpaired surrogate
}

TEST(Ansi, MapsWindows1252BothWays) {
    EXPECT_EQ(fromAnsi("\x80\x9f\xe9\xb6"), u"\u20ac\u0178\u00e9\u00b6");
    EXPECT_EQ(toAnsi(u"\u20ac\u0178\u00e9\u00b6"), "\x80\x9f\xe9\xb6");
    // A character outside the code page becomes "?" and the rest of the text is kept.
    EXPECT_EQ(toAnsi(u"\u4e16x"), "?x");
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(toAnsi(fromAnsi(one)), one) << b;
    }
}

TEST(Text, CaseInsensitiveCompareUsesFixedLowerCasing) {
    EXPECT_TRUE(equalsNoCase(u"INTRO.yst", u"intro.YST"));
    EXPECT_TRUE(equalsNoCase(u"\u00c9T\u00c9", u"\u00e9t\u00e9"));
    EXPECT_TRUE(equalsNoCase(u"\u0416\u0100", u"\u0436\u0101"));
    EXPECT_FALSE(equalsNoCase(u"a", u"ab"));
    // The two signs lie 0x20 apart, like the upper and lower case letters around them, so a plain
    // offset would wrongly make them equal.
    EXPECT_FALSE(equalsNoCase(u"\u00d7", u"\u00f7"));  // multiplication and division signs are not letters
    // U+0178 is the reverse case: its lower case U+00FF lies outside that offset and needs a
    // mapping of its own.
    EXPECT_EQ(toLower(u"ABC\u0178"), u"abc\u00ff");
}

TEST(Text, TrimsSpacesOnly) {
    EXPECT_EQ(trimSpaces(u"  a b  "), u"a b");
    EXPECT_EQ(trimSpaces(u"\ta\t"), u"\ta\t");
    EXPECT_EQ(trimSpaces(u"   "), u"");
    EXPECT_EQ(trimRight(u"  x  "), u"  x");
}

TEST(Text, DecimalText) {
    EXPECT_EQ(toText(0), u"0");
    EXPECT_EQ(toText(-2147483648LL), u"-2147483648");
    EXPECT_EQ(toText(9223372036854775807LL), u"9223372036854775807");
}

TEST(Error, CarriesNumberAndDescription) {
    try {
        raise(err::Overflow);
        // Reached only if raise() returned.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.description(), u"Overflow");
    }
    try {
        raise(err::Custom, u"Currupt/empty map.");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -1);
        EXPECT_STREQ(e.what(), "Currupt/empty map.");
    }
}

TEST(Paths, ChildPathRefusesNamesThatLeaveTheFolder) {
    const std::filesystem::path folder = "/games/demo";
    EXPECT_EQ(childPath(folder, u"~music.mid"), folder / "~music.mid");
    // The last name is built with its length, because a plain literal would end at the NUL and
    // leave the valid name "a".
    const std::u16string bad_names[] = {u"", u".", u"..", u"../x", u"a/b", u"a\\b", u"C:x", std::u16string(u"a\0b", 3)};
    for (const auto& bad : bad_names) {
        EXPECT_FALSE(childPath(folder, bad).has_value()) << toUtf8(bad);
    }
}

}  // namespace
}  // namespace yeb
