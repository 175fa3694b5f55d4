#pragma once
// Where the start menu's buttons and footer lines go: a column of up to ten buttons with a gap before the first
// option button and before Website and Quit, then two footer lines.
#include <array>
#include <cstdint>
#include <string>

namespace yeb {

inline constexpr int MenuButtonCount = 10;
inline constexpr int MenuWidth = 285;
inline constexpr int MenuButtonLeft = 4, MenuButtonWidth = 277, MenuButtonHeight = 25;
inline constexpr int FooterHeight = 11;

// "#" as a caption means none.
inline bool isNoneCaption(std::u16string_view caption) {
    return caption == u"#";
}

struct StartMenuLayout {
    std::array<bool, MenuButtonCount> shown{};
    std::array<int, MenuButtonCount> tops{};  // of shown buttons
    int footerTop = 0;                        // the game's footer line; the fixed one is 12 pixels lower
    int fixedFooterTop = 0;
    int clientHeight = 0;
};

// Buttons 1 to 8 are hidden when their caption is "#"; 0 and 9 always show.
StartMenuLayout layoutStartMenu(const std::array<std::u16string, MenuButtonCount>& captions);

}  // namespace yeb
