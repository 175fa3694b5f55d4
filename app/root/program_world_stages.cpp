/*
 * Ties each stage of a frame to the world update functions that carry it out. Player control and
 * action targets run once for the local player and share playerFrame_, which the first writes and
 * the second reads, so their order matters. The other stages take a map number and update that one
 * map per call. Elapsed time is read from the view at the moment of the call, so it must be set
 * for the frame before any stage runs.
 */
#include "app/root/program_world_stages.h"

#include "world/update/action_targets.h"
#include "world/update/character_stage.h"
#include "world/update/dynamic_objects_and_fields.h"
#include "world/update/lights_and_doors.h"
#include "world/update/projectiles_and_effects.h"
#include "world/update/turret_simulation.h"
#include "world/update/vehicle_simulation.h"
#include "world/update/weather_items_spawns.h"

namespace yeb {

void ProgramWorldStages::playerControl() {
    // The result replaces last frame's as a whole, so nothing from an earlier frame lingers in it.
    playerFrame_ = controlLocalPlayer(world_, view_.frameElapsedMs, world_.state.frameTicks);
}

void ProgramWorldStages::actionTargets() {
    updateActionTargets(world_, playerFrame_);
}

void ProgramWorldStages::lightsAndDoors(std::int32_t map) {
    updateMapLights(world_, map, view_.frameElapsedMs);
    updateMapDoors(world_, map, view_.frameElapsedMs);
}

void ProgramWorldStages::projectiles(std::int32_t map) {
    updateMapProjectiles(world_, map, view_.frameElapsedMs);
}

void ProgramWorldStages::weatherItemsSpawns(std::int32_t map) {
    // The three updates share one world, so items see what the weather step left, and spawns see
    // both.
    updateMapWeather(world_, map, view_.frameElapsedMs);
    updateMapItems(world_, map, view_.frameElapsedMs);
    updateMapSpawns(world_, map, view_.frameElapsedMs);
}

void ProgramWorldStages::vehicles(std::int32_t map) {
    updateMapVehicles(world_, map, view_.frameElapsedMs);
}

void ProgramWorldStages::dynamicObjectsAndFields(std::int32_t map) {
    updateMapDynamicObjects(world_, map, view_.frameElapsedMs);
    // Comes after the objects' update and so works on the map as that left it. Besides the elapsed
    // time it takes the state's cycle40Ms value.
    refreshMapFields(world_, map, view_.frameElapsedMs, world_.state.cycle40Ms);
}

void ProgramWorldStages::characters(std::int32_t map) {
    updateMapCharacters(world_, map, view_.frameElapsedMs, world_.state.frameTicks);
}

void ProgramWorldStages::turrets(std::int32_t map) {
    updateMapTurrets(world_, map, view_.frameElapsedMs);
}

}  // namespace yeb
