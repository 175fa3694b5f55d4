#pragma once
// Looks: animated figures of sprite parts. A look is drawn at an animation time, blending each part between
// the current key frame and the next, turned, mirrored, scaled and tinted, on the screen or in the world.
// The map layer draws every dynamic object of a map through it; items, shots, shadows, fields and weather
// draw theirs the same way.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

// How a look's parts take their height: World at their own depth, Floor all at the object's height (the
// shadow pass), Screen in screen pixels with no height.
enum class LookMode : std::int32_t { World = 0, Floor = 1, Screen = 2 };

struct LookPose {
    std::int32_t timeMs = 0;
    float x = 0.0f;  // the look's origin: screen pixels in Screen mode, map pixels otherwise
    float y = 0.0f;
    float z = 0.0f;
    float scaleX = 1.0f;  // of part offsets and sizes
    float scaleY = 1.0f;
    float scaleZ = 1.0f;  // of part depths
    bool flipX = false;
    bool flipY = false;
    std::int32_t colour = -1;  // ARGB, modulates every part's own colour
    std::int32_t specular = 0;
    float angle = 0.0f;  // turn in radians, 0 east, pi/2 south
    LookMode mode = LookMode::World;
};

// Draws with the render states it finds, setting only each quad's texture. A look index outside the table
// draws nothing; so does any part whose sprite frame does not exist. A look whose frame time is below 1 ms
// stays on its first key frame, and a part the next key frame lacks keeps its own values.
void drawDynamicObject(FrameContext& frame, std::int32_t typeIndex, const LookPose& pose);

// The anchor shift of an interface map's element laid out for the game's video size: how far the element
// moves left and up so that it keeps its distance to the edges its anchor bits name (1 left, 4 right, 2 top,
// 8 bottom; none or both of a pair keep it centred).
struct AnchorShift {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
AnchorShift anchorShift(const View& view, std::int32_t anchor);

}  // namespace yeb
