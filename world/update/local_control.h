#pragma once
// What every step of the local player's control shares within one frame: the player, the party map and the
// controlled character as the stage found them, and the frame values. Records are fetched afresh by index
// at every use, since an event script raised in between may grow any list.
#include <cstdint>

#include "world/world_context.h"
#include "world/world_numbers.h"

namespace yeb {

struct LocalControl {
    const WorldContext& world;
    std::int32_t player;     // Players
    std::int32_t map;        // the player's map when the stage began
    std::int32_t character;  // the controlled character on that map
    std::int32_t frameElapsedMs;
    std::int32_t frameTicks;

    Player& localPlayer() const { return element(world.state.players, player); }
    Character& controlled() const { return element(world.state.maps[map].characters, character); }
    // False once a script has taken the party to another map: what is left of the frame's control belongs
    // to the map it left.
    bool partyStillHere() const { return localPlayer().mapIndex == map; }
};

// An owner takes part in an event only when its script for it has a compiled line.
inline bool hasEventScript(const Script& script) {
    return !script.lines.empty();
}

// Runs an owner's event script (callers test hasEventScript first) with the controlled character on the
// party map as the related character; the result is not used.
void raiseControlEvent(const LocalControl& control, ScriptOwnerKind ownerKind, std::int32_t owner, std::int32_t event,
                       std::int32_t relateVehicle = -1);

}  // namespace yeb
