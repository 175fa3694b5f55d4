#pragma once
// Doors: a leaf 32 x 64 standing 64 pixels south of the door's position, opened by its style, drawn as its
// type's body picture tinted by the door's colour and its overlay picture over it, both seen from either side.
// Doors on the cell grid take their light from the grid corner at the leaf's left end.
#include <cstdint>

#include "render/frame/frame_context.h"
#include "render/objects/door_leaf.h"

namespace yeb {

struct DoorLook {
    std::int32_t doorType;
    LeafPicture picture;
    std::uint32_t colour;    // the body (or, in the shadow form, the shadow)
    std::uint32_t colour2;   // the overlay
    std::uint32_t specular;  // every corner of the body and the shadow; the overlay keeps it
    std::int32_t openStyle;
    float opening;
};

// One door at leaf position (x, plane y, bottom z), w x h; in the shadow form its type's shadow picture laid
// flat. A door type outside the table draws nothing.
void drawDoor(FrameContext& frame, const DoorLook& look, float x, float y, float z, bool shadow, float w = 32.0f,
              float h = 64.0f);

// Sets depth bias 1 and no culling, and leaves depth bias 0 and counter-clockwise culling.
void drawDoors(FrameContext& frame, std::int32_t map);

// The look of a placed door: its picture cell and its colours, lit from the map's light grid unless unlit.
DoorLook doorLook(const FrameContext& frame, const Map& map, const Door& door);

}  // namespace yeb
