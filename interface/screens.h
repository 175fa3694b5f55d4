#pragma once
// The screen dispatch, once per frame right after the input is read: with no screen open the topmost shown
// window gets the buttons (the popups close on Action, the code keypad takes its keys, Menu opens the main
// menu when nothing is shown); screen 7 is the stat-change message, screen 8 the main menu; the screens behind
// the menu run through the menu screens' hooks.
#include "interface/interface_context.h"

namespace yeb {

void updateInterfaceScreens(const InterfaceContext& context);

// Error -1 naming the first member of the program's menu screens left empty: the item list's filling, the party
// panel, or the step of a screen the main menu, the shop, the inn or the slots lead to. The program checks its
// hooks once when it binds them, so that no screen of the game is silently passed over.
void checkBound(const MenuScreenHooks& hooks);

// Shows a window with its reveal started again.
void showWindow(InterfaceWindow& window);

}  // namespace yeb
