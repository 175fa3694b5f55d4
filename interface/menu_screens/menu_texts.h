#pragma once
// The texts the menu screens lay out: a member's status, a statistic's line, an equipment slot's line, the
// comparison of a statistic before and after a change of equipment, and an item's entry in a list (its
// name, its count and its picture from the large item textures).
#include <cstdint>
#include <string>

#include "interface/interface_context.h"

namespace yeb {

// "Name: ... Level: ... Experience: ... Next Level: ..." (the last in wrapping 32-bit arithmetic).
std::u16string statusText(const PartyMember& member);
// The statistic's name, ": ", for statistics 0 and 1 the current value and " / ", then the maximum.
std::u16string writtenStatLine(const GameData& data, const Character& character, std::int32_t statistic);
// As written, or " " when the maximum is 0.
std::u16string statLine(const GameData& data, const Character& character, std::int32_t statistic);
// The area's name and ": ", then the worn item's name and a line break when the area holds one.
std::u16string slotLine(const GameData& data, const Character& character, std::int32_t area);
// The written line followed by "  >>  new    +diff" or "  <<  new    -diff" when the maximum would change by
// the two modifiers (wrapping 32-bit arithmetic).
std::u16string comparisonLine(const GameData& data, const Character& character, std::int32_t statistic,
                              std::int32_t bonus, std::int32_t wornBonus);
// An item's description, " " when it has none.
std::u16string descriptionOf(const ItemType& item);

// The statistics' lines with their icons (none on a blank line) into the first entries of a window.
void fillStatLines(const InterfaceContext& context, InterfaceWindow& window, const Character& character);
// The equipment slots' lines with the areas' icons.
void fillSlotLines(const InterfaceContext& context, InterfaceWindow& window, const Character& character);

// Name, count and picture of item type n: texture n \ 4 of the large item textures, cell (n mod 2,
// (n mod 4) \ 2) of its 2 x 2 grid; no picture when the texture is missing.
void fillItemEntry(const InterfaceContext& context, ListItem& entry, std::int32_t itemType, std::int32_t count);

}  // namespace yeb
