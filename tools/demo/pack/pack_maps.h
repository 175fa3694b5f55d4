#pragma once
// The demo's maps (maps/*.json, packed as "<name>.ymp") and interface maps (interfaces/*.json, packed as
// "<name>.yui"): tile layers drawn as rows of characters with a legend, and the objects placed on them by name.
// Packed last: they name tile sets, types, items, teams and sounds.
#include "demo_sources.h"
#include "packed_entries.h"

namespace yeb::demo {

void packMaps(DemoSources& sources, PackedEntries& out);

}  // namespace yeb::demo
