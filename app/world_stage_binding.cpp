#include "app/world_stage_binding.h"

#include "world/update/character_stage.h"
#include "world/update/dynamic_objects_and_fields.h"
#include "world/update/lights_and_doors.h"
#include "world/update/weather_items_spawns.h"

namespace yeb {

WorldStages bindWorldStages(const WorldContext& world, const View& view) {
    WorldStages stages;
    stages.lightsAndDoors = [&world, &view](std::int32_t map) {
        updateMapLights(world, map, view.frameElapsedMs);
        updateMapDoors(world, map, view.frameElapsedMs);
    };
    stages.weatherItemsSpawns = [&world, &view](std::int32_t map) {
        updateMapWeather(world, map, view.frameElapsedMs);
        updateMapItems(world, map, view.frameElapsedMs);
        updateMapSpawns(world, map, view.frameElapsedMs);
    };
    stages.dynamicObjectsAndFields = [&world, &view](std::int32_t map) {
        updateMapDynamicObjects(world, map, view.frameElapsedMs);
        refreshMapFields(world, map, view.frameElapsedMs, world.state.cycle40Ms);
    };
    stages.characters = [&world, &view](std::int32_t map) {
        updateMapCharacters(world, map, view.frameElapsedMs, world.state.frameTicks);
    };
    return stages;
}

}  // namespace yeb
