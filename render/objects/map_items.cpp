#include "render/objects/map_items.h"

#include <algorithm>

#include "render/objects/dynamic_objects.h"
#include "render/objects/object_view.h"
#include "render/primitives/quads.h"

namespace yeb {

namespace {

constexpr float PictureSize = 48.0f, PictureLift = 4.0f;
constexpr std::int32_t ItemsPerTexture = 4;
constexpr float LookBox = 256.0f;

// A square of the texture from (a, b) with side s, mirrored by the item's flips.
struct Cell {
    float a, b, s;
};

void drawPicture(FrameContext& frame, std::int32_t map, const MapItem& item, const TextureRef& texture,
                 const Cell& cell) {
    if (!texture) return;
    auto colour = static_cast<std::uint32_t>(item.color);
    if (item.face == 0) colour = litColour(frame, map, static_cast<float>(item.x), static_cast<float>(item.y), colour);
    const float far = cell.a + cell.s, low = cell.b + cell.s;
    const auto x = static_cast<float>(item.x), y = static_cast<float>(item.y);
    drawSprite3D(frame.graphics, texture, x - PictureSize / 2.0f, y - PictureSize / 2.0f, PictureLift, PictureSize,
                 PictureSize, 0.0f, item.flipX == 1 ? far : cell.a, item.flipY == 1 ? low : cell.b,
                 item.flipX == 0 ? far : cell.a, item.flipY == 0 ? low : cell.b, colour,
                 static_cast<std::uint32_t>(item.specular));
}

void drawPictureItem(FrameContext& frame, std::int32_t map, const MapItem& item) {
    const auto x = static_cast<float>(item.x), y = static_cast<float>(item.y);
    const float half = PictureSize / 2.0f;
    if (!boxOnScreen(frame.view, x - half, y - half, x + half, y + half)) return;
    GraphicsDevice& device = frame.device();
    device.setTextureStageState(0, TextureStageState::MinFilter, tss::FilterLinear);
    const std::int32_t type = item.items[0].itemType;
    const auto& large = frame.data.textures.largeItemTextures;
    if (type >= 0 && static_cast<std::size_t>(type / ItemsPerTexture) < large.size()) {
        const std::int32_t c = type % ItemsPerTexture;
        drawPicture(frame, map, item, large[static_cast<std::size_t>(type / ItemsPerTexture)],
                    {static_cast<float>(c % 2) * 0.5f, static_cast<float>(c / 2) * 0.5f, 0.5f});
    }
    const TextureRef& system = frame.data.textures.systemTextures[1];
    if (item.experience >= 1) drawPicture(frame, map, item, system, {0.75f, 0.0f, 0.25f});
    if (item.money.scaled > 0) drawPicture(frame, map, item, system, {0.5f, 0.0f, 0.25f});
    device.setTextureStageState(0, TextureStageState::MinFilter, tss::FilterPoint);
}

// A container: its look at the time its opening started, seen from both sides. The fixed square around it
// is widened to the look's own bounds, so that a large look stays while any of it is on screen.
void drawLookedItem(FrameContext& frame, std::int32_t map, const MapItem& item) {
    const auto& looks = frame.data.dynamicObjectTypes;
    if (static_cast<std::size_t>(item.look) >= looks.size()) return;
    const DynamicObjectType& look = looks[static_cast<std::size_t>(item.look)];
    const auto x = static_cast<float>(item.x), y = static_cast<float>(item.y);
    if (!boxOnScreen(frame.view, x + std::min(-LookBox, look.boundsLeft), y + std::min(-LookBox, look.boundsTop),
                     x + std::max(LookBox, look.boundsRight), y + std::max(LookBox, look.boundsBottom)))
        return;
    auto colour = static_cast<std::uint32_t>(item.color);
    if (item.face == 0) colour = litColour(frame, map, x, y, colour);
    GraphicsDevice& device = frame.device();
    device.setRenderState(RenderState::CullMode, rs::CullNone);
    LookPose pose;
    pose.timeMs = item.lookClock;
    pose.x = x;
    pose.y = y;
    pose.flipX = item.flipX != 0;
    pose.flipY = item.flipY != 0;
    pose.colour = static_cast<std::int32_t>(colour);
    pose.specular = item.specular;
    drawDynamicObject(frame, item.look, pose);
    device.setRenderState(RenderState::CullMode, rs::CullCcw);
}

}  // namespace

void drawMapItems(FrameContext& frame, std::int32_t map) {
    for (const MapItem& item : frame.state.maps[map].mapItems) {
        if (item.noDraw != 0) continue;
        if (item.look >= 0) {
            drawLookedItem(frame, map, item);
        } else if (item.respawnCounter <= 0) {
            // A picked-up item shown as a picture is gone until it comes back; a container stays.
            drawPictureItem(frame, map, item);
        }
    }
    frame.device().setRenderState(RenderState::ZBias, 0);
}

}  // namespace yeb
