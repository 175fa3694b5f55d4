#pragma once
// Fills window 0, the message and choice box, from a text, its choices, an input switch and a default input
// text, and shows it. The caller has set the box's colours, placement, preset width, text rows and columns
// and the speaker; the box is revealed, moved through and drawn by the window code and hidden by its script.
#include <string>
#include <vector>

#include "interface/interface_context.h"

namespace yeb {

inline constexpr std::int32_t SpeakAsyncPurge = 3;

// Empty choices are skipped but keep their place in the numbering (each entry's value is its index). A box
// whose answers do not fit the screen is held to its height and pages through them with the selection.
void showMessageBox(const InterfaceContext& context, std::u16string_view text,
                    const std::vector<std::u16string>& choices, bool input, std::u16string_view inputText);

// Whether the box shows the speaker's portrait.
bool speakerShown(const GameState& state);

}  // namespace yeb
