#pragma once
// One complete frame: the active map and every shown interface map, each through the fixed sequence of its
// layers under its own camera, then the hud switch for the next frame, the message log and the interface
// windows, presented at the end.
#include <cstdint>
#include <vector>

#include "render/frame/frame_context.h"

namespace yeb {

// The layers of every drawn map, in order: camera and fog, ground, ground edges, dead characters, shadows,
// dynamic objects, fields, projectiles, tile layers, map items, characters, doors, scenery and wall blocks,
// vehicles, turrets, weather, overlays, fade.
const MapSteps& standardMapSteps();

// Target and depth buffer, and the stencil too when the depth format has stencil bits.
std::uint32_t frameClearFlags(std::uint32_t depthFormat);

// The map the camera shows: cameraFollowMap, or the local player's map when that is below 0.
std::int32_t activeMap(const GameState& state);
// The active map when it is one, then every shown interface map in ascending order, each once.
std::vector<std::int32_t> mapsToDraw(const GameState& state);
// One map's layers as a frame runs them: shadows only on world maps with shadows shown, fields only on
// interface maps, overlays only on the local player's map.
void drawMap(FrameContext& frame, const MapSteps& steps, std::int32_t map);

void renderFrame(FrameContext& frame);
// With the given layers in place of the standard ones.
void renderFrame(FrameContext& frame, const MapSteps& steps);

}  // namespace yeb
