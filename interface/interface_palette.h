#pragma once
// The built-in windows' colours, read by role from the game information's fourteen.
#include <cstdint>

#include "game/display_options.h"
#include "render/text/text_drawing.h"

namespace yeb {

// Tints nothing: a picture drawn in it keeps its own colours.
inline constexpr std::uint32_t OpaqueWhite = 0xFFFFFFFFu;

// How a list entry draws: its text, and the tint of its icon or portrait.
struct EntryColours {
    TextColours text;
    std::uint32_t tint = 0;
};

// The sets a list entry can draw in.
enum class EntryLook { Disabled, Plain, Selected };

class InterfacePalette {
  public:
    explicit InterfacePalette(const DisplayOptions& display) : colours_(display.interfaceColours) {}

    std::uint32_t operator[](InterfaceColour role) const {
        return static_cast<std::uint32_t>(colours_[static_cast<std::size_t>(role)]);
    }
    // Every interface text shares the one shadow colour.
    TextColours text(InterfaceColour top, InterfaceColour bottom) const {
        return {(*this)[top], (*this)[bottom], (*this)[TextShadow]};
    }
    EntryColours entry(EntryLook look) const {
        switch (look) {
            case EntryLook::Disabled:
                return {text(DisabledEntryTop, DisabledEntryBottom), (*this)[DisabledEntryTint]};
            case EntryLook::Selected:
                return {text(SelectedEntryTop, SelectedEntryBottom), (*this)[SelectedEntryTint]};
            case EntryLook::Plain:
                break;
        }
        return {text(EntryTop, EntryBottom), (*this)[EntryTint]};
    }

  private:
    const std::array<std::int32_t, InterfaceColourCount>& colours_;
};

}  // namespace yeb
