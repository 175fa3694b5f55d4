#pragma once
// The built-in windows' layout, colours, fixed texts and fixed lists, from the screen size and the game's
// interface colours. A fill call (each game start) also builds every list and text the screens later refill;
// a layout call (resize, camera moves, party map changes, a load) keeps what the screens put there. Either call
// lays the screens' shown lines out again when the screen's size has changed since they were laid out.
#include <string_view>

#include "interface/interface_context.h"

namespace yeb {

// The quit question's text: it asks about a restart while restartAsked is set.
std::u16string_view leavingQuestion(const InterfaceWindows& windows);

void initBuiltinWindows(const InterfaceContext& context, bool fillContents);

}  // namespace yeb
