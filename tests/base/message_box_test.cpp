#include "base/message_box.h"

#include <gtest/gtest.h>

#include "base/bounded_text.h"

namespace yeb {
namespace {

// A box sized to its longest line is kept within the screen: lines break at blanks, a word longer than a line
// breaks where the line ends, and the text's own breaks stay as they were.
TEST(WrapBoxText, NoLineIsLongerThanTheColumns) {
    struct Case {
        const char16_t* text;
        std::size_t columns;
        const char16_t* wrapped;
    };
    const Case cases[] = {
        {u"short", 10, u"short"},
        {u"one two three", 7, u"one two\nthree"},
        {u"Cannot load\r\nthe saved game from here", 10, u"Cannot\r\nload\r\nthe saved\ngame from\nhere"},
        {u"/home/player/games/brass-key/DATA.YRC", 12, u"/home/player\n/games/brass\n-key/DATA.YR\nC"},
        {u"a /long/path/without/blanks b", 8, u"a\n/long/pa\nth/witho\nut/blank\ns b"},
        {u"line\n\nafter", 3, u"lin\ne\n\naft\ner"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapBoxText(c.text, c.columns), c.wrapped) << c.columns;
    }
}

// A box's text that names a script's text of any length (a critical error's description) reaches the window, the
// terminal and a run's digest cut to its start with its length, as every shown text is.
TEST(MessageBoxRequest, ItsTextKeepsTheBoundOfAShownText) {
    const std::u16string description = u"An internal error occured.\r\n\r\nName: " + std::u16string(100000, u'x');
    const MessageBoxRequest request{description, u"Critical Error #5", MessageIcon::Error};
    EXPECT_EQ(request.text, boundedText(description));
    EXPECT_TRUE(request.text.ends_with(u"x... (100006 characters)"));
    EXPECT_EQ(request.caption, u"Critical Error #5");
}

}  // namespace
}  // namespace yeb
