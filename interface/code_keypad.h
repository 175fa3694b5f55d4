#pragma once
// The code keypad of a locked door: its digit keys build the code, OK compares it exactly with the door's
// access code and opens the door or refuses, Exit closes the keypad.
#include "interface/interface_context.h"

namespace yeb {

// Acts on the key under the keypad's cursor (Action pressed while the keypad is shown).
void pressKeypadKey(const InterfaceContext& context, Player& player);

}  // namespace yeb
