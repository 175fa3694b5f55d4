/*
 * Sets up how the vertices of one map reach the screen. An interface map gets identity transforms
 * and the screen vertex format; a world map gets a projection, a tilted view and the world format.
 * The chosen format goes both into the graphics record and to the device, and fog is set last from
 * the map's own values.
 */
#include "render/frame/camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>

#include "base/geometry.h"

namespace yeb {

namespace {

constexpr float NearPlane = 1.0f;
constexpr float FarPlane = 4096.0f;

}  // namespace

Matrix orthographicProjection(const View& view) {
    const float hw = static_cast<float>(view.screenWidth) * 0.5f;
    const float hh = static_cast<float>(view.screenHeight) * 0.5f;
    const float root2 = std::sqrt(2.0f);
    // An odd width puts its spare pixel on the right: 1025 gives -512 to 513. Heights shrink by
    // the square root of 2, as the floor does at the default tilt: 768 gives about -271.5 to
    // 271.5.
    return glm::orthoLH_ZO(-std::floor(hw), 2.0f * hw - std::floor(hw), -std::floor(hh) / root2,
                           (2.0f * hh - std::floor(hh)) / root2, NearPlane, FarPlane);
}

Matrix perspectiveProjection(const View& view) {
    // Width over height, so that the picture keeps the proportions of the map at any screen shape.
    const float aspect = static_cast<float>(view.screenWidth) / static_cast<float>(view.screenHeight);
    return glm::perspectiveLH_ZO(EighthTurn, aspect, NearPlane, FarPlane);
}

void setMapCamera(FrameContext& frame, std::int32_t map) {
    const Map& m = frame.state.maps[map];
    GraphicsDevice& device = frame.device();
    if (m.isInterface != 0) {
        frame.graphics.vertexFormat = ScreenVertexFormat;
        const Matrix identity(1.0f);
        device.setTransform(TransformState::Projection, identity);
        device.setTransform(TransformState::View, identity);
        device.setTransform(TransformState::World, identity);
    } else {
        frame.graphics.vertexFormat = WorldVertexFormat;
        const View& view = frame.view;
        device.setTransform(TransformState::Projection,
                            frame.state.freeCamera != 0 ? perspectiveProjection(view) : orthographicProjection(view));
        const float atX =
            std::floor(static_cast<float>(view.screenWidth) / 2.0f) + static_cast<float>(view.cameraOffsetX) + 0.5f;
        const float atY =
            std::floor(static_cast<float>(view.screenHeight) / 2.0f) + static_cast<float>(view.cameraOffsetY) + 0.5f;
        const float distance = frame.state.cameraDistance, angle = frame.state.cameraAngle;
        // The eye stands south of the target and above it: distance 1000 at a tilt of pi/4 puts it
        // about 707 south and 707 up. Up is north, so an angle of 0 would look along the up vector
        // and leave no valid view.
        setViewLookAt(device, atX, atY + distance * std::cos(angle), distance * std::sin(angle), atX, atY, 0.0f, 0.0f,
                      -1.0f, 0.0f);
        setWorldIdentity(device);
    }
    device.setVertexShader(frame.graphics.vertexFormat);
    if (m.fogOn != 0) {
        device.setRenderState(RenderState::FogEnable, 1);
        device.setRenderState(RenderState::FogColor, static_cast<std::uint32_t>(m.fogColour));
        device.setRenderState(RenderState::FogVertexMode, rs::FogLinear);
        // Render states hold 32-bit integers, so the distances go in as float bit patterns: 1.0 is
        // passed as 0x3F800000.
        device.setRenderState(RenderState::FogStart, floatBits(m.fogStart));
        device.setRenderState(RenderState::FogEnd, floatBits(m.fogEnd));
    }
}

}  // namespace yeb
