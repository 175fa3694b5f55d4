#pragma once
// The numbers of a loaded saved game, checked before it replaces the running one: every position, heading,
// speed, size and amount the world moves or works with must be one a script could have stored (see
// world/quantities.h). A damaged or hostile save that holds NaN, an infinity or a number beyond its kind's
// range is refused here instead of ending play on a later frame.
#include "game/game_state.h"

namespace yeb {

// Error 6 naming the map, the list, the entry and the field of the first number out of its kind's range. A
// heading beyond the angle's range, but a number, is reduced to one turn instead: it points the same way.
void checkSavedQuantities(GameState& state);

}  // namespace yeb
