#pragma once
// The vehicles and turrets placed on a map, and its weather (clouds and rain), as the demo's map sources write
// them by name.
#include "demo_sources.h"
#include "support/map_writer.h"

namespace yeb::demo {

test::VehicleSpec vehicleSpec(const DemoSources& sources, const Json& record, const std::string& file);
test::TurretSpec turretSpec(const DemoSources& sources, const Json& record, const std::string& file);
// The map's "weather" object into the header's cloud and rain fields; a map without one stays clear.
void packWeather(const DemoSources& sources, const Json& map, test::MapHeaderSpec& header, const std::string& file);

}  // namespace yeb::demo
