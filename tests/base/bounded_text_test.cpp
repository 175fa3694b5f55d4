// The bound of a text that reaches a person: what passes as it is, what is cut and how, and that a text cut is
// within the bound.
#include "base/bounded_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace yeb {
namespace {

// Puts the break between lines and not after the last: three lines of "a" hold two breaks. A count
// of 0 gives an empty text.
std::u16string lines(std::size_t count, std::u16string_view each, std::u16string_view lineBreak) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text += std::u16string(i == 0 ? u"" : lineBreak) + std::u16string(each);
    return text;
}

TEST(BoundedText, KeepsTheStartOfEachLongLineAndTheFirstLinesWithHowLongTheyWere) {
    const std::u16string longest(MaxShownLineLength, u'x');
    const std::u16string huge(100000, u'x');
    const std::u16string report =
        u"Script Error in System Script\r\nEvent: 2 Compiled Line: 3\r\nSet hit to 1\r\nError: Overflow";
    // The note counts toward the bound: the result is exactly MaxShownLineLength long, and a
    // longer number leaves room for fewer x.
    const auto cut = [](std::size_t length) {
        const std::u16string note = u"... (" + toText(static_cast<long long>(length)) + u" characters)";
        return std::u16string(MaxShownLineLength - note.size(), u'x') + note;
    };
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string shown;
    };
    // "Script Error in Item: " has 22 characters, so that line counts 100022, and substr(22) drops
    // as many x as the prefix takes up. A CR without an LF is no break and is counted, giving
    // 100001. When lines are dropped, the note takes the last allowed line, so one line fewer than
    // the bound survives.
    const Case cases[] = {
        {"nothing", u"", u""},
        {"a report", report, report},
        {"a line as long as the bound", longest, longest},
        {"as many lines as the bound", lines(MaxShownLines, u"a", u"\r\n"), lines(MaxShownLines, u"a", u"\r\n")},
        {"a line one longer", longest + u"x", cut(MaxShownLineLength + 1)},
        // The other lines and the breaks as they stand, a "\r" with its "\n".
        {"a long line among others", u"Script Error in Item: " + huge + u"\r\nEvent: 0\nnext\u00B6last",
         u"Script Error in Item: " + cut(100022).substr(22) + u"\r\nEvent: 0\nnext\u00B6last"},
        {"a long line ending in a CR", huge + u"\r", cut(100001)},
        {"one line more than the bound, broken by CR LF", lines(MaxShownLines + 1, u"a", u"\r\n"),
         lines(MaxShownLines - 1, u"a", u"\r\n") + u"\r\n... (51 lines)"},
        {"many breaks of the message log", lines(1000, u"", u"\u00B6"),
         lines(MaxShownLines - 1, u"", u"\u00B6") + u"\u00B6... (1000 lines)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string shown = boundedText(c.text);
        EXPECT_EQ(toUtf8(shown), toUtf8(c.shown));
        // Text may pass the bound more than once on its way, so a second pass must neither cut
        // again nor add another note.
        EXPECT_EQ(boundedText(shown), shown) << "bounded again";
    }
}

TEST(BoundedText, NeverCutsACharacterOfTwoUnitsInHalf) {
    std::u16string pairs;
    while (pairs.size() < 2 * MaxShownLineLength) pairs += u"\U0001F600";
    const std::u16string shown = boundedText(pairs);
    // At most, not equal: when the cut falls inside a pair, the whole pair goes and the line ends
    // one unit short.
    EXPECT_LE(shown.size(), MaxShownLineLength);
    // These bytes are U+FFFD, which toUtf8 writes for an unpaired surrogate, so finding them would
    // betray a split pair.
    EXPECT_EQ(toUtf8(shown).find("\xEF\xBF\xBD"), std::string::npos) << "no half character";
    EXPECT_TRUE(shown.ends_with(u"... (2000 characters)"));
}

}  // namespace
}  // namespace yeb
