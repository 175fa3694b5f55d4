#include "app/world_stage_binding.h"

#include "world/update/action_targets.h"
#include "world/update/dynamic_objects_and_fields.h"
#include "world/update/lights_and_doors.h"
#include "world/update/vehicle_simulation.h"
#include "world/update/weather_items_spawns.h"

namespace yeb {
namespace {

// The party map and the controlled character as the control stage's gate finds them, without the walk's step
// flags; the frame head calls the stage only when the local player controls a character on a map.
PlayerFrame gatedPlayerFrame(const GameState& state) {
    PlayerFrame frame;
    const auto p = static_cast<std::size_t>(state.localPlayer);
    if (p >= state.players.size()) return frame;
    const Player& player = state.players[p];
    const auto member = static_cast<std::size_t>(player.controlledMember);
    if (player.controlledMember < 0 || member >= player.party.size()) return frame;
    frame.map = player.mapIndex;
    frame.character = player.party[member].character;
    return frame;
}

}  // namespace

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
    stages.actionTargets = [&world] { updateActionTargets(world, gatedPlayerFrame(world.state)); };
    stages.vehicles = [&world, &view](std::int32_t map) { updateMapVehicles(world, map, view.frameElapsedMs); };
    stages.dynamicObjectsAndFields = [&world, &view](std::int32_t map) {
        updateMapDynamicObjects(world, map, view.frameElapsedMs);
        refreshMapFields(world, map, view.frameElapsedMs, world.state.cycle40Ms);
    };
    return stages;
}

}  // namespace yeb
