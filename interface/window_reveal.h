#pragma once
// The typewriter of a window's text: how far its clock has come, where the visible lines stop it, and the
// flags the update and the screens read. Frames too short to reach a new glyph keep their time, so a text
// always completes; a glyph time of 0 or less shows the whole text at once.
#include <cstdint>

#include "game/interface_windows.h"

namespace yeb {

struct RevealStep {
    std::int32_t last = -1;   // the last glyph index to draw
    std::int32_t breaks = 0;  // line breaks from the first glyph to last
};

// One frame of the reveal of a window with text: advances and sets back revealClock and sets textComplete
// and waitingForAction.
RevealStep advanceReveal(InterfaceWindow& window, std::int32_t textInterval, std::int32_t frameElapsedMs);

}  // namespace yeb
