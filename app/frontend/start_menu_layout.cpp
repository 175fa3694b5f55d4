/*
 * Stacks the shown buttons 29 pixels apart and places the footer lines and the window's height
 * below the last one.
 */
#include "app/frontend/start_menu_layout.h"

namespace yeb {

StartMenuLayout layoutStartMenu(const std::array<std::u16string, MenuButtonCount>& captions) {
    StartMenuLayout layout;
    int top = 4;
    int lastShown = -1;
    for (int i = 0; i < MenuButtonCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (isNoneCaption(captions[at]) && i >= 1 && i <= 8) continue;
        const bool firstOption = i >= 3 && i <= 7 && lastShown < 3;
        // The option gap is added once, before whichever option shows first. With only buttons 0,
        // 1 and 9 shown, the tops are 4, 33 and 66, and the footer starts at 95.
        if (firstOption || i >= 8) top += 4;
        layout.shown[at] = true;
        layout.tops[at] = top;
        top += 29;
        lastShown = i;
    }
    layout.footerTop = top;
    layout.fixedFooterTop = top + 12;
    layout.clientHeight = top + 25;
    return layout;
}

}  // namespace yeb
