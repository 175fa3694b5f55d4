#pragma once
// The game information ("INTRO.yst") of the demo from game.json: display switches, interface colours,
// equipment areas, system scripts, the one player with money, inventory and party, variables, switches and
// teams. The data files must be packed first: the party names pieces, items and statistics.
#include "demo_sources.h"
#include "packed_entries.h"

namespace yeb::demo {

// Declares the equipment areas and teams for the maps packed after it.
void packGameInformation(DemoSources& sources, PackedEntries& out);

}  // namespace yeb::demo
