#pragma once
// Binds the shop, inn and slot screens into the screen dispatch's table of steps.
#include "interface/interface_context.h"
#include "interface/menu_screens/save_load_calls.h"

namespace yeb {

// The context and the calls must outlive the hooks.
void addShopInnSaveScreens(MenuScreenHooks& hooks, const InterfaceContext& context, SaveLoadCalls& calls);

}  // namespace yeb
