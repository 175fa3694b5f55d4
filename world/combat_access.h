#pragma once
// What the combat and item operations share. Objects are fetched afresh by index at every use: an event
// script may grow any list (maps included), so no reference is held across a call that can run one. Sums
// of hit points, counts, experience and money are held at their kind's bound (data/held_sums.h).
#include <cstdint>
#include <string_view>

#include "base/variant.h"
#include "world/world_context.h"
#include "world/world_numbers.h"

namespace yeb {

inline Character& characterOf(const WorldContext& world, std::int32_t map, std::int32_t character) {
    return element(world.state.maps[map].characters, character);
}
inline Vehicle& vehicleOf(const WorldContext& world, std::int32_t map, std::int32_t vehicle) {
    return element(world.state.maps[map].vehicles, vehicle);
}
inline Player& playerOf(const WorldContext& world, std::int32_t player) {
    return element(world.state.players, player);
}
inline const ItemType& itemTypeOf(const WorldContext& world, std::int32_t itemType) {
    return element(world.data.itemTypes, itemType);
}
inline std::int32_t statCount(const WorldContext& world) {
    return static_cast<std::int32_t>(world.data.statDefinitions.size());
}

// The character of a party member in the map given, or nullptr when that map has no such character (the
// member counts as out of play).
const Character* memberCharacter(const WorldContext& world, std::int32_t map, std::int32_t character);

// Runs an event script when the services have a runner; its RETURN value, empty without one.
Variant raiseEvent(const WorldContext& world, const ScriptRun& run);
// The next draw of the program's one random source, [0, 1).
float drawRandom(const WorldContext& world);
void logWorldError(const WorldContext& world, std::u16string_view text);

}  // namespace yeb
