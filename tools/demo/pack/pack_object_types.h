#pragma once
// The looks (projectiles and weather), vehicle types and turret types of the demo, from data/looks.json,
// data/vehicles.json and data/turrets.json. Looks come before the items that fire them.
#include "demo_sources.h"
#include "packed_entries.h"

namespace yeb::demo {

void packLooks(DemoSources& sources, PackedEntries& out, const std::string& file);
void packVehicleTypes(DemoSources& sources, PackedEntries& out, const std::string& file);
void packTurretTypes(DemoSources& sources, PackedEntries& out, const std::string& file);

}  // namespace yeb::demo
