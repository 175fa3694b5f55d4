#pragma once
// Strips, fans and lists from user memory, gathered as one triangle list so that consecutive draws with equal
// states become one draw call. Each triangle keeps its winding and starts with the vertex whose colour flat
// shading takes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics_types.h"

namespace yeb {

// Appends the primitiveCount triangles of type at vertices (each stride bytes) to out as a triangle list.
void appendTriangles(std::vector<std::byte>& out, PrimitiveType type, int primitiveCount, const void* vertices,
                     size_t stride);

}  // namespace yeb
