#pragma once
// The display switches and the colours of the built-in windows, as the game information sets them.
#include <array>
#include <cstdint>

namespace yeb {

// Indices into interfaceColours. Each text set is a top and a bottom colour and a third: the shadow of plain
// text, the icon tint of each entry set (the plain entry's tint also draws the entry frames, the selected entry's
// the list cursor).
enum InterfaceColour : int {
    WindowFill = 0,
    WindowFrame = 1,
    TextTop = 2,
    TextBottom = 3,
    TextShadow = 4,
    DisabledEntryTop = 5,
    DisabledEntryBottom = 6,
    DisabledEntryTint = 7,
    EntryTop = 8,
    EntryBottom = 9,
    EntryTint = 10,
    SelectedEntryTop = 11,
    SelectedEntryBottom = 12,
    SelectedEntryTint = 13,
};
inline constexpr int InterfaceColourCount = 14;

struct DisplayOptions {
    std::int16_t showMarkers = 0;                                       // markers on what the local player faces
    std::int16_t showDials = 0;                                         // health dials
    std::int16_t showNumbers = 0;                                       // floating damage numbers
    std::int16_t showShadows = 0;                                       // shadows on maps that are not interfaces
    std::array<std::int32_t, InterfaceColourCount> interfaceColours{};  // ARGB

    friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};

}  // namespace yeb
