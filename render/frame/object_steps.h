#pragma once
// The places of the object layers in a map's sequence. Each sets and restores the render states it needs;
// the layers that draw characters, doors, objects, items, shadows, fields, vehicles and overlays fill them.
#include <cstdint>

#include "render/frame/frame_context.h"
#include "render/objects/characters.h"
#include "render/objects/doors.h"
#include "render/objects/map_items.h"
#include "render/objects/projectiles.h"
#include "render/objects/scenery.h"
#include "render/objects/shadows.h"
#include "render/objects/vehicles.h"

namespace yeb {

void drawDynamicObjects(FrameContext& frame, std::int32_t map);
void drawFields(FrameContext& frame, std::int32_t map);
void drawOverlays(FrameContext& frame, std::int32_t map);

}  // namespace yeb
