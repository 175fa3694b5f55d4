#pragma once
// Writes whole map and interface files from their layout: the version, the header and the thirteen list
// sections as the version stores them.
#include <array>
#include <cstdint>
#include <vector>

#include "support/map_writer.h"

namespace yeb::test {

struct MapFileSpec {
    std::int32_t version = 100445;
    MapHeaderSpec header;
    std::vector<DynamicObjectSpec> dynamicObjects;
    std::vector<DoorSpec> doors;
    std::vector<ZoneSpec> zones;
    std::vector<std::array<std::int32_t, 4>> blockingRects;
    std::vector<CharacterSpec> characters;
    std::vector<VehicleSpec> vehicles;
    std::vector<ScenerySpec> sceneries;
    std::vector<MapItemSpec> mapItems;
    std::vector<LightSpec> lights;
    std::vector<WallBlockSpec> wallBlocks;
    std::vector<TurretSpec> turrets;
    std::vector<SpawnSpec> spawns;
    std::vector<FieldSpec> fields;
};
Bytes writeMapFile(const MapFileSpec& plan);

}  // namespace yeb::test
