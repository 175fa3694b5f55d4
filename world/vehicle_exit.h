#pragma once
// Getting the driver of a vehicle, and every member of its party riding in it, out on foot at one exit point.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// character 0 or more: its vehicle, with it as the driver; else vehicle and its driver. Nothing without both.
// The Action latch of every player controlling the driver is set first. atVehicle: out at the vehicle's own
// position, untested; otherwise at the first free side the type allows (left, right, back, front), or, when
// none is free, the refusal is spoken and nothing else changes. Occupants face south on their floor, at the
// vehicle's height; a wreck's occupants fall slowly, and a type that drops from height leaves them above
// it.
void exitVehicle(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t vehicle,
                 bool atVehicle);

}  // namespace yeb
