/*
 * The map item step ends the depth bias the tile layers leave set, so that later steps do not
 * inherit it; the other steps here change no state.
 */
#include "render/frame/object_steps.h"

namespace yeb {

void drawDeadCharacters(FrameContext&, std::int32_t) {}
void drawShadows(FrameContext&, std::int32_t) {}
void drawProjectiles(FrameContext&, std::int32_t) {}
void drawMapItems(FrameContext& frame, std::int32_t) {
    frame.device().setRenderState(RenderState::ZBias, 0);
}
void drawCharacters(FrameContext&, std::int32_t) {}
void drawDoors(FrameContext&, std::int32_t) {}
void drawSceneryAndWallBlocks(FrameContext&, std::int32_t) {}
void drawVehicles(FrameContext&, std::int32_t) {}
void drawTurrets(FrameContext&, std::int32_t) {}

}  // namespace yeb
