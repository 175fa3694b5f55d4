#include "platform/vertex_batch.h"

#include <cstring>

namespace yeb {

namespace {

// Puts the vertices of triangles first to first + primitiveCount - 1 in list order, each stride bytes, followed by
// suffixSize bytes of suffix.
void gather(std::vector<std::byte>& out, PrimitiveType type, int first, int primitiveCount, const void* vertices,
            size_t stride, const void* suffix, size_t suffixSize) {
    const auto* base = static_cast<const std::byte*>(vertices);
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(primitiveCount) * 3 * (stride + suffixSize));
    auto put = [&](int index) {
        std::memcpy(out.data() + at, base + static_cast<size_t>(index) * stride, stride);
        at += stride;
        if (suffixSize != 0) std::memcpy(out.data() + at, suffix, suffixSize);
        at += suffixSize;
    };
    for (int i = first; i < first + primitiveCount; ++i) {
        switch (type) {
            case PrimitiveType::TriangleList:
                put(3 * i), put(3 * i + 1), put(3 * i + 2);
                break;
            case PrimitiveType::TriangleStrip:
                // Odd triangles of a strip run backwards to keep the winding; flat shading takes vertex i.
                if (i % 2 == 0)
                    put(i), put(i + 1), put(i + 2);
                else
                    put(i), put(i + 2), put(i + 1);
                break;
            case PrimitiveType::TriangleFan:
                // Flat shading of a fan takes the first rim vertex of each triangle.
                put(i + 1), put(i + 2), put(0);
                break;
        }
    }
}

}  // namespace

void appendTriangles(std::vector<std::byte>& out, PrimitiveType type, int primitiveCount, const void* vertices,
                     size_t stride) {
    gather(out, type, 0, primitiveCount, vertices, stride, nullptr, 0);
}

void appendTaggedTriangles(std::vector<std::byte>& out, PrimitiveType type, int first, int primitiveCount,
                           const void* vertices, size_t stride, const VertexTag& tag) {
    gather(out, type, first, primitiveCount, vertices, stride, &tag, sizeof tag);
}

}  // namespace yeb
