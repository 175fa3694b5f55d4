#pragma once
// The one place where the frame head's stages meet the world's per-frame updates: each stage gets the game's
// world and the frame values the head computed, and no stage reads a clock.
#include "app/shell/world_stages.h"
#include "game/view.h"
#include "world/update/player_control.h"
#include "world/world_context.h"

namespace yeb {

// The stages over world, reading this frame's elapsed time from view when they run.
class ProgramWorldStages final : public WorldStages {
  public:
    ProgramWorldStages(const WorldContext& world, const View& view) : world_(world), view_(view) {}

    void playerControl() override;
    void actionTargets() override;
    void lightsAndDoors(std::int32_t map) override;
    void projectiles(std::int32_t map) override;
    void weatherItemsSpawns(std::int32_t map) override;
    void vehicles(std::int32_t map) override;
    void dynamicObjectsAndFields(std::int32_t map) override;
    void characters(std::int32_t map) override;
    void turrets(std::int32_t map) override;

  private:
    const WorldContext& world_;
    const View& view_;
    // What player control found this frame, for the action targets that follow it in the same frame; the frame
    // head runs or skips both together, so the targets never read a stale frame.
    PlayerFrame playerFrame_{};
};

}  // namespace yeb
