#pragma once
// The stages of the world update after its head; the frame head calls them in their fixed order. The program
// runs the world's own updates (app/root/program_world_stages.h); tests record the calls.
#include <cstdint>

namespace yeb {

class WorldStages {
  public:
    virtual void playerControl() = 0;  // the local player's controlled character
    virtual void actionTargets() = 0;  // action targets and zones in front of it, right after player control
    // Per simulated map, in this order.
    virtual void lightsAndDoors(std::int32_t map) = 0;
    virtual void projectiles(std::int32_t map) = 0;
    virtual void weatherItemsSpawns(std::int32_t map) = 0;
    virtual void vehicles(std::int32_t map) = 0;
    virtual void dynamicObjectsAndFields(std::int32_t map) = 0;
    virtual void characters(std::int32_t map) = 0;
    virtual void turrets(std::int32_t map) = 0;

  protected:
    ~WorldStages() = default;
};

}  // namespace yeb
