#pragma once
// The two shared vertex arrays every quad is built in: entries 0..3 are bottom-left, top-left, bottom-right,
// top-right, drawn as a strip of two triangles. Entry 4 of the screen array is never drawn.
#include <array>

#include "platform/graphics_types.h"

namespace yeb {

using ScreenVertices = std::array<ScreenVertex, 5>;
using WorldVertices = std::array<WorldVertex, 4>;

}  // namespace yeb
