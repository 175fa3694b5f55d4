#pragma once
// One frame of the local player's buttons applied to the focused window: Action pages a text longer than the
// window by a window-full, the direction buttons move a list's selection or step a number field, and the list cursor,
// the list scroll and the text scroll glide toward their targets.
#include <cstdint>

#include "interface/interface_context.h"

namespace yeb {

inline constexpr float TextScrollPerMs = 0.32f;
inline constexpr float CursorCellsPerMs = 0.01f;

// True on the window's first update since its seen flag was cleared, or when a direction press moved its
// selection or stepped its number. A window number outside the table is false.
bool updateInterfaceWindow(const InterfaceContext& context, std::int32_t window);

// Whether the entry is greyed in a menu of words (no icons), where it takes no focus.
bool greyedMenuEntry(const InterfaceWindow& w, std::int32_t entry);
// The first entry from `from` on that may take the focus; `from` itself when none may.
std::int32_t firstFocusableEntry(const InterfaceWindow& w, std::int32_t from);

// The player at this machine; none in a game without players.
Player* localPlayer(GameState& state);

}  // namespace yeb
