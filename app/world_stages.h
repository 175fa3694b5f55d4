#pragma once
// The stages of the world update after its head, filled by the world update's own code; the frame head calls
// them in their fixed order. A stage left empty is skipped.
#include <cstdint>
#include <functional>

namespace yeb {

struct WorldStages {
    std::function<void()> playerControl;  // the local player's controlled character
    std::function<void()> actionTargets;  // action targets and zones in front of it
    // Per simulated map, in this order.
    std::function<void(std::int32_t map)> lightsAndDoors;
    std::function<void(std::int32_t map)> projectiles;
    std::function<void(std::int32_t map)> weatherItemsSpawns;
    std::function<void(std::int32_t map)> vehicles;
    std::function<void(std::int32_t map)> dynamicObjectsAndFields;
    std::function<void(std::int32_t map)> characters;
    std::function<void(std::int32_t map)> turrets;
};

}  // namespace yeb
