// Where the menu's buttons and footers go for the captions a game gives.
#include "app/frontend/start_menu_layout.h"

#include <gtest/gtest.h>

namespace yeb {
namespace {

using Captions = std::array<std::u16string, MenuButtonCount>;

// Checks the vertical layout computed for ten menu captions against worked positions. A case
// starts from two named buttons and "#" for the rest, names more by index, and gives the tops it
// expects. Shown buttons are 29 pixels apart, with 4 more before the first option, Website and
// Quit: 33 + 33 = 66, then 66 + 29 = 95. The footer stands 29 below Quit, and the height is the
// footer's top plus 25.
Captions captionsWith(std::initializer_list<int> named) {
    Captions captions{u"Start New Game", u"Load Saved Game", u"#", u"#", u"#", u"#", u"#", u"#", u"#", u"#"};
    for (const int i : named) captions[static_cast<size_t>(i)] = u"Button " + std::u16string(1, u'0' + i);
    return captions;
}

struct LayoutCase {
    const char* name;
    Captions captions;
    std::array<int, MenuButtonCount> tops;  // -1 hidden
    int footerTop, clientHeight;
};

TEST(StartMenuLayoutTest, ButtonsFootersAndHeightFollowTheShownCaptions) {
    const LayoutCase cases[] = {
        {"no caption keys: Quit reads \"#\" and still shows",
         captionsWith({}),
         {4, 33, -1, -1, -1, -1, -1, -1, -1, 66},
         95,
         120},
        {"every key, network play hidden",
         captionsWith({3, 4, 5, 6, 7, 8, 9}),
         {4, 33, -1, 66, 95, 124, 153, 182, 215, 248},
         277,
         302},
        {"only Video Options among the options: it, Website and Quit get gaps",
         captionsWith({3, 8, 9}),
         {4, 33, -1, 66, -1, -1, -1, -1, 99, 132},
         161,
         186},
        {"Load Saved Game hidden, one later option",
         [] {
             // captionsWith names the first two buttons whatever it is given, so hiding Load Saved
             // Game means putting "#" back afterwards.
             Captions c = captionsWith({6});
             c[1] = u"#";
             return c;
         }(),
         {4, -1, -1, -1, -1, -1, 37, -1, -1, 70},
         99,
         124},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StartMenuLayout layout = layoutStartMenu(c.captions);
        for (size_t i = 0; i < MenuButtonCount; ++i) {
            SCOPED_TRACE(i);
            // The -1 in the table doubles as the expected hidden flag; a hidden button's top is
            // left unchecked.
            EXPECT_EQ(layout.shown[i], c.tops[i] >= 0);
            if (c.tops[i] >= 0) {
                EXPECT_EQ(layout.tops[i], c.tops[i]);
            }
        }
        EXPECT_EQ(layout.footerTop, c.footerTop);
        EXPECT_EQ(layout.fixedFooterTop, c.footerTop + 12);
        EXPECT_EQ(layout.clientHeight, c.clientHeight);
    }
}

}  // namespace
}  // namespace yeb
