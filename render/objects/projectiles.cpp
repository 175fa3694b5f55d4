/*
 * Draws the projectiles of a map as animated looks, each posed from its own position, height,
 * scale, angle and age. A look that cannot reach the screen is left out before any pose is built.
 * The depth bias and culling are set once around the whole loop and put back after it, so the loop
 * must not be left early.
 */
#include "render/objects/projectiles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/objects/dynamic_objects.h"
#include "render/objects/object_view.h"

namespace yeb {

namespace {

// The look's scaled bounds, and the same bounds turned with the shot and raised by its height, together: a
// long look turned across the view stays drawn while its tip is on screen.
bool projectileOnScreen(const View& view, const Projectile& p, const DynamicObjectType& look) {
    const float left = look.boundsLeft * p.scaleX, right = look.boundsRight * p.scaleX;
    const float top = look.boundsTop * p.scaleY, bottom = look.boundsBottom * p.scaleY;
    const float c = std::cos(p.angle), s = std::sin(p.angle);
    // Starts from the unturned bounds and only ever grows. Height lifts the top but not the
    // bottom, so the box spans from the ground to the raised look.
    float minX = left, maxX = right, minY = top - std::max(p.z, 0.0f), maxY = bottom;
    for (const auto& [cx, cy] :
         std::array<std::array<float, 2>, 4>{{{left, top}, {right, top}, {left, bottom}, {right, bottom}}}) {
        // Turns a corner about the shot's origin: at a quarter turn, (200, 0) becomes (0, 200), so
        // a look reaching right now reaches down.
        const float tx = cx * c - cy * s, ty = cx * s + cy * c;
        minX = std::min(minX, tx);
        maxX = std::max(maxX, tx);
        minY = std::min(minY, ty - std::max(p.z, 0.0f));
        maxY = std::max(maxY, ty);
    }
    return boxOnScreen(view, p.x + minX, p.y + minY, p.x + maxX, p.y + maxY);
}

}  // namespace

void drawProjectiles(FrameContext& frame, std::int32_t map) {
    GraphicsDevice& device = frame.device();
    device.setRenderState(RenderState::ZBias, 16);
    device.setRenderState(RenderState::CullMode, rs::CullNone);
    const auto& looks = frame.data.dynamicObjectTypes;
    for (const Projectile& p : frame.state.maps[map].projectiles) {
        // Has to come before the bounds test, which indexes the looks unchecked.
        if (p.look < 0 || static_cast<std::size_t>(p.look) >= looks.size()) continue;
        if (!projectileOnScreen(frame.view, p, looks[static_cast<std::size_t>(p.look)])) continue;
        LookPose pose;
        pose.timeMs = p.ageMs;
        pose.x = p.x;
        pose.y = p.y;
        pose.z = p.z;
        pose.scaleX = p.scaleX;
        pose.scaleY = p.scaleY;
        pose.scaleZ = p.scaleZ;
        pose.angle = p.angle;
        drawDynamicObject(frame, p.look, pose);
    }
    device.setRenderState(RenderState::CullMode, rs::CullCcw);
    device.setRenderState(RenderState::ZBias, 0);
}

}  // namespace yeb
