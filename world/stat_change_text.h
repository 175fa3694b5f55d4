#pragma once
// The stat-change window's text: each level step's lines, written only as far as a bound of characters, then laid
// out once for the window and kept to StatChangePages window-fulls. So a gain of any number of levels, or a member
// or statistic named by a text of any length, costs the making and the layout of no more than that bound, and the
// window is got past in as many presses as it has window-fulls. A text cut, in the making or in the layout, ends
// with a line that tells how many levels changed in all; an ordinary gain of a few levels is never cut.
#include <cstdint>
#include <string>
#include <vector>

#include "game/interface_windows.h"
#include "game/players.h"
#include "game/stats_file.h"
#include "world/world_services.h"

namespace yeb {

// Characters of the written lines, well beyond what the window-fulls show of lines of the usual length.
inline constexpr std::size_t StatChangeTextBound = 4096;
// Window-fulls of the laid-out text, the last line (empty after the final break, never paged into view) aside.
inline constexpr std::int32_t StatChangePages = 6;

// Counts one level step and writes its lines, "Congratulations!" first in a new message: the member's new level,
// then each statistic whose maximum changed, by how much. changes holds a change for each statistic definition.
void writeLevelLines(StatChangeText& text, const std::vector<StatDefinition>& statistics, const PartyMember& member,
                     const std::vector<std::int32_t>& changes);

// The text laid out in font 0 at wrapWidth, once, and cut to StatChangePages pages of textRows lines (at least
// one) and the line that tells the levels in all, laid out after it.
LaidOutText layOutStatChange(WorldServices& services, const StatChangeText& text, std::int32_t wrapWidth,
                             std::int32_t textRows);

}  // namespace yeb
