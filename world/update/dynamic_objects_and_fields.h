#pragma once
// The stage of a simulated map between vehicles and characters: dynamic objects animate with the frame, and
// on the frames of the 40-ms cycle every visible field asks its two scripts for its value and second value.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t FieldValueEvent = 0;
inline constexpr std::int32_t FieldMaximumEvent = 1;

// Adds the frame's time to the animation time of every dynamic object of map.
void updateMapDynamicObjects(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs);

// Only when cycle40Ms is 0: adds the frame's time to every field's animation time, runs both scripts of each
// visible field and, when what they RETURN differs from what the field holds, takes it and lays the field's
// text out again. A RETURN of nothing leaves its value alone; a failed script empties it.
void refreshMapFields(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs, std::int32_t cycle40Ms);

}  // namespace yeb
