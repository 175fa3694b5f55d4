#pragma once
// The screens behind the main menu's Items, Equipment and Status entries: the party list (screen 9), the
// items (10), a member's status (12), its equipment slots (14) and the choice for a slot (15), and the party
// status panel drawn over the party list.
#include "interface/interface_context.h"

namespace yeb {

// Fills their screen steps, the item list's filling and the party panel; the hooks keep the context.
void addPartyScreens(MenuScreenHooks& hooks, const InterfaceContext& context);

}  // namespace yeb
