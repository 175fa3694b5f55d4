#pragma once
// Strips, fans and lists from user memory, gathered as one triangle list so that consecutive draws with equal
// states become one draw call. Each triangle keeps its winding and starts with the vertex whose colour flat
// shading takes. A gathered vertex is the caller's vertex followed by its tag, which tells the shader what the
// draw chose that may differ within one call.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics_types.h"

namespace yeb {

struct VertexTag {
    // The texture unit the draw's texture is bound to, or NoTextureUnit for an untextured draw.
    std::uint32_t textureUnit = 0;
    static constexpr std::uint32_t NoTextureUnit = 0xFFFFFFFFu;
};

// The size of a gathered vertex of a layout whose vertices are stride bytes.
constexpr size_t taggedStride(size_t stride) {
    return stride + sizeof(VertexTag);
}

// Appends the primitiveCount triangles of type at vertices (each stride bytes) to out as a triangle list.
void appendTriangles(std::vector<std::byte>& out, PrimitiveType type, int primitiveCount, const void* vertices,
                     size_t stride);
// Triangles first to first + primitiveCount - 1 of the same, each vertex followed by tag: a part of a strip or
// fan keeps the winding and the shared vertex it has in the whole.
void appendTaggedTriangles(std::vector<std::byte>& out, PrimitiveType type, int first, int primitiveCount,
                           const void* vertices, size_t stride, const VertexTag& tag);

}  // namespace yeb
