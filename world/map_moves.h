#pragma once
// Moving characters (with their parties), vehicles (with their drivers) and lights from one loaded map to
// another. Slots are never removed: the object goes to the target map as a whole copy and its old slot stays
// behind retired, holding the map and index of the copy (a character's index in spawnIndex). The copy takes the
// slot the object left on the target map on an earlier move, while that slot stands as the move left it, and
// is appended otherwise: an object going back and forth leaves one slot a map, and an index held of that slot
// names the same object again. Each copy adds ObjectCopyUnits to the game state's workDone, which the script
// run that asked for it is charged.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t ArrivalEvent = 0;

// The character's index on toMap (0 when the maps are the same: only its home cell, its floor and a camera that
// follows it are renewed).
// Unless partyDone, the party that holds it comes along, gathers on its leaders, and for the local player
// the view follows and the target map's arrival event runs. A follower whose followed character stayed
// behind follows nobody.
std::int32_t moveCharacterToMap(const WorldContext& world, std::int32_t character, std::int32_t fromMap,
                                std::int32_t toMap, bool partyDone);

// Moves the vehicle; its driver and the driver's party come along and board the copy again.
void moveVehicleToMap(const WorldContext& world, std::int32_t vehicle, std::int32_t fromMap, std::int32_t toMap);

// Makes the slot c (the character of slot on map, or a copy of it) an object of its own once a script brings it
// back into the world, names it, or a spawn copies it: a slot a move left behind stops naming its copy, which
// takes no slot of it on its way back, is no member of the party its copy may be in, and takes back the spawn
// that copies it, as the map's loading linked it.
void standAlone(const Map& map, std::int32_t slot, Character& c);

// Makes a vehicle's or light's slot that a move left behind an object of its own for good once a script has
// changed it so that it no longer stands as the move left it (named, switched on, shown, given a driver): hidden
// or switched off again later, it is still not taken by the object that left it.
void keepIfChanged(Vehicle& v);
void keepIfChanged(Light& l);

// Places the light at (x, y, z) on toMap, relighting the areas it leaves and reaches while switched on. Its
// index on toMap, 0 when it stays on its map.
std::int32_t moveLight(const WorldContext& world, std::int32_t light, std::int32_t fromMap, std::int32_t toMap, float x,
                       float y, float z);

}  // namespace yeb
