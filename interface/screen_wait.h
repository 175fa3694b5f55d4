#pragma once
// How a script command opens an interface screen (the shop, the inn, the save and load screens). The screen opens
// by the rule of every opener (game/screen_opening.h) and the script waits, on every condition, until no screen is
// open, then goes on at the next line. While another screen is open the script waits for that one to close and
// then runs its line again: its screen comes after the open one, never over it.
#include "game/screen_opening.h"
#include "interface/interface_context.h"
#include "members/namespaces/namespaces.h"

namespace yeb {

// Gives screen the focus and runs fill, which shows and fills its windows, when no screen is open; either way the
// call ends in the script's wait. Every argument is read before: a bad call leaves no half-open screen.
template <typename Fill>
void openScriptScreen(const InterfaceContext& context, MemberCall& call, InterfaceWindowId screen, const Fill& fill) {
    const bool opened = openScreen(context.state(), windowNumber(screen));
    if (opened) fill();
    call.finish(waitResult({.conditionBits = Variant::fromLong(WaitNoScreenOpen), .lineAgain = !opened}));
}

}  // namespace yeb
