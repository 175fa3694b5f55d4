#pragma once
// The dynamic objects, vehicles, turrets and spawns placed on a map, and its weather (clouds and rain), as the
// demo's map sources write them by name.
#include "demo_sources.h"
#include "support/map_writer.h"

namespace yeb::demo {

test::DynamicObjectSpec dynamicObjectSpec(const DemoSources& sources, const Json& record, const std::string& file);
test::VehicleSpec vehicleSpec(const DemoSources& sources, const Json& record, const std::string& file);
test::TurretSpec turretSpec(const DemoSources& sources, const Json& record, const std::string& file);
test::SpawnSpec spawnSpec(const DemoSources& sources, const Json& record, const std::string& file);
// What a spawn makes copies of: its "character", standing on the spawn, where the runtime looks for it.
test::CharacterSpec spawnTemplate(const DemoSources& sources, const Json& record, const std::string& file);
// The map's "weather" object into the header's cloud and rain fields; a map without one stays clear.
void packWeather(const DemoSources& sources, const Json& map, test::MapHeaderSpec& header, const std::string& file);

}  // namespace yeb::demo
