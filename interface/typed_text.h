#pragma once
// Characters typed into the game window edit the text line of the window of the open screen (currentScreen),
// or of window 0, the message box, when no screen is open. A window shown over it never takes the keys.
#include <cstdint>

#include "interface/interface_context.h"

namespace yeb {

inline constexpr std::int32_t BackspaceKey = 8;

// keyAscii: an 8-bit code; Backspace removes the last character, codes from 32 are appended up to the
// window's maxValue characters; an offered text (inputOffered) is replaced whole by the first of them.
// Windows without a text line ignore it.
void typeIntoWindow(const InterfaceContext& context, std::int32_t keyAscii);

// A typed character (8-bit code) into the text of a text-input window: printable codes appended while
// below maximum, 8 removes the last character, other control codes do nothing. True when the text is to be
// laid out again (also when a full text dropped the character).
bool applyKeyPress(std::u16string& text, std::int32_t maximum, std::int32_t keyAscii);

}  // namespace yeb
