#pragma once
// The view of a running game: the size of the drawing area and the numbers derived from it and from the
// camera. The shell fills it (recalcView, the frame head); the world, the drawing and the interface read it.
#include <cstdint>

#include "base/geometry.h"

namespace yeb {

struct View {
    std::int32_t screenWidth = 800;  // pixels of the drawing area (the client size after a resize)
    std::int32_t screenHeight = 600;
    std::int32_t gameVideoWidth = 800;  // the screen size interface maps are laid out for
    std::int32_t gameVideoHeight = 600;

    float viewTilesX = 0.0f;  // screenWidth / 32, screenHeight / 32
    float viewTilesY = 0.0f;
    std::int32_t viewCellsX = 0;  // the view tiles rounded up
    std::int32_t viewCellsY = 0;
    std::int32_t viewLastCellX = 0;  // whole view tiles across minus 1
    std::int32_t cameraLimitX = 0;   // largest camera offsets
    std::int32_t cameraLimitY = 0;
    Rect cameraClampRect;
    Rect screenRect;                 // the visible screen, widened by 256 px with the free camera
    std::int32_t cameraOffsetX = 0;  // map pixel at the top-left corner of the view
    std::int32_t cameraOffsetY = 0;

    std::int32_t frameElapsedMs = 0;  // milliseconds of this frame, 0 to 250
};

}  // namespace yeb
