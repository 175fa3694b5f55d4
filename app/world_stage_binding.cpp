#include "app/world_stage_binding.h"

#include <memory>

#include "world/update/action_targets.h"
#include "world/update/character_stage.h"
#include "world/update/dynamic_objects_and_fields.h"
#include "world/update/lights_and_doors.h"
#include "world/update/player_control.h"
#include "world/update/projectiles_and_effects.h"
#include "world/update/turret_simulation.h"
#include "world/update/vehicle_simulation.h"
#include "world/update/weather_items_spawns.h"

namespace yeb {

WorldStages bindWorldStages(const WorldContext& world, const View& view) {
    WorldStages stages;
    // What player control found this frame, for the action targets that follow it in the same frame. The
    // stages are copied about as values, so the frame lives in one shared record that every copy of both
    // lambdas reaches; the frame head skips both stages together, so the targets never read a stale frame.
    auto playerFrame = std::make_shared<PlayerFrame>();
    stages.playerControl = [&world, &view, playerFrame] {
        *playerFrame = controlLocalPlayer(world, view.frameElapsedMs, world.state.frameTicks);
    };
    stages.lightsAndDoors = [&world, &view](std::int32_t map) {
        updateMapLights(world, map, view.frameElapsedMs);
        updateMapDoors(world, map, view.frameElapsedMs);
    };
    stages.projectiles = [&world, &view](std::int32_t map) { updateMapProjectiles(world, map, view.frameElapsedMs); };
    stages.weatherItemsSpawns = [&world, &view](std::int32_t map) {
        updateMapWeather(world, map, view.frameElapsedMs);
        updateMapItems(world, map, view.frameElapsedMs);
        updateMapSpawns(world, map, view.frameElapsedMs);
    };
    stages.actionTargets = [&world, playerFrame] { updateActionTargets(world, *playerFrame); };
    stages.vehicles = [&world, &view](std::int32_t map) { updateMapVehicles(world, map, view.frameElapsedMs); };
    stages.dynamicObjectsAndFields = [&world, &view](std::int32_t map) {
        updateMapDynamicObjects(world, map, view.frameElapsedMs);
        refreshMapFields(world, map, view.frameElapsedMs, world.state.cycle40Ms);
    };
    stages.turrets = [&world, &view](std::int32_t map) { updateMapTurrets(world, map, view.frameElapsedMs); };
    stages.characters = [&world, &view](std::int32_t map) {
        updateMapCharacters(world, map, view.frameElapsedMs, world.state.frameTicks);
    };
    return stages;
}

}  // namespace yeb
