#pragma once
// The screen dispatch, once per frame right after the input is read: with no screen open a level-up's message
// that waited for the screens before it opens, or else the topmost shown window gets the buttons (the popups close
// on Action, the code keypad takes its keys, Menu opens the main menu when nothing is shown); screen 7 is the
// stat-change message, screen 8 the main menu; the screens behind every other screen is the context's menu
// screens' step.
#include "interface/interface_context.h"

namespace yeb {

void updateInterfaceScreens(const InterfaceContext& context);

// Shows a window with its reveal started again.
void showWindow(InterfaceWindow& window);

}  // namespace yeb
