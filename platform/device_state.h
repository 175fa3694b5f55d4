#pragma once
// Everything a draw depends on besides its vertices: render states, the texture stage, transforms, the vertex
// format, the viewport and the clip rectangle. Two draws with equal states may share one call to OpenGL.
#include <array>
#include <cstdint>

#include "platform/graphics_types.h"
#include "platform/texture.h"

namespace yeb {

// A rectangle of the back buffer in pixels, rows from the top, outside which nothing is drawn while on.
struct ClipRect {
    bool on = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ClipRect&) const = default;
};

struct DeviceState {
    std::array<std::uint32_t, static_cast<size_t>(RenderState::Count)> render{};
    std::array<std::uint32_t, static_cast<size_t>(TextureStageState::Count)> stage{};
    Matrix world{1.0f}, view{1.0f}, projection{1.0f};
    TextureRef texture;
    std::int32_t vertexFormat = 0;
    int viewportWidth = 0, viewportHeight = 0;
    ClipRect clip;
    int depthBits = 0, stencilBits = 0;  // of the device's depth-stencil buffer

    // The states a fresh or reset device starts with.
    DeviceState();

    std::uint32_t get(RenderState s) const { return render[static_cast<size_t>(s)]; }
    std::uint32_t& get(RenderState s) { return render[static_cast<size_t>(s)]; }
    std::uint32_t get(TextureStageState s) const { return stage[static_cast<size_t>(s)]; }
    std::uint32_t& get(TextureStageState s) { return stage[static_cast<size_t>(s)]; }
};

}  // namespace yeb
