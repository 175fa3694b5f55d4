#pragma once
// Characters typed into the game window edit the text line of the focused window: the window of the open
// screen, or the topmost shown window when none is open.
#include <cstdint>

#include "interface/interface_context.h"

namespace yeb {

inline constexpr std::int32_t BackspaceKey = 8;

// keyAscii: an 8-bit code; Backspace removes the last character, codes from 32 are appended up to the
// window's maxValue characters. Windows without a text line ignore it.
void typeIntoWindow(const InterfaceContext& context, std::int32_t keyAscii);

}  // namespace yeb
