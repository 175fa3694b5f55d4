#pragma once
// The sky of the demo: the looks weather is drawn with (data/looks.json) and a map's clouds. A look is one
// still picture; a map's "clouds" names up to three looks, how many clouds stand on a cell, the wind's
// direction, their speeds and how opaque they are.
#include "demo_sources.h"
#include "packed_entries.h"
#include "support/map_writer.h"

namespace yeb::demo {

void packLooks(DemoSources& sources, PackedEntries& out, const std::string& file);

// The map header's cloud fields from the map's "clouds" record; a map without one has no clouds.
void packClouds(const DemoSources& sources, const Json& map, test::MapHeaderSpec& header, const std::string& file);

}  // namespace yeb::demo
