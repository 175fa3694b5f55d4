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
    frame.device().setTextureStageState(0, TextureStageState::MinFilter, tss::FilterLinear);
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

// What an item shown as a picture draws depends on, and nothing else: two items alike in it draw the very same
// quads.
struct PictureDraw {
    std::int32_t x = 0, y = 0, itemType = 0;
    bool orb = false, coin = false;
    std::uint8_t face = 0, flipX = 0, flipY = 0;
    std::int32_t colour = 0, specular = 0;
    bool operator==(const PictureDraw&) const = default;
};

PictureDraw pictureDraw(const MapItem& item) {
    return {.x = item.x,
            .y = item.y,
            .itemType = item.items[0].itemType,
            .orb = item.experience >= 1,
            .coin = item.money.scaled > 0,
            .face = item.face,
            .flipX = item.flipX,
            .flipY = item.flipY,
            .colour = item.color,
            .specular = item.specular};
}

// A run of items that draw the same quads one after another (the loot of a character killed again and again)
// settles its pixels within this many: the alpha test lets through only alpha 32 and above, so each draw moves
// a pixel at least an eighth of the way to the picture's colour, within a unit of rounding, which takes it from
// the farthest to within 8 of it in 41 draws and through those last 16 values in as many more; and a blend is
// monotone, so a pixel that one draw leaves as it was stays so under every further one. The draws after these
// would change nothing on the screen.
constexpr std::int32_t SettlingRepeats = 64;

}  // namespace

// The pictures shrink smoothly and the looks with the point filter that the rest of the frame keeps. The filter
// is set only where it changes, not around each picture: a state change ends the device's gathered run of draws,
// and a pile of loot then costs a draw call a record.
void drawMapItems(FrameContext& frame, std::int32_t map) {
    GraphicsDevice& device = frame.device();
    PictureDraw last{};
    std::int32_t run = 0;  // the items in a row, this one included, that draw what last names; 0 after a look
    for (const MapItem& item : frame.state.maps[map].mapItems) {
        if (item.noDraw != 0) continue;
        if (item.look >= 0) {
            device.setTextureStageState(0, TextureStageState::MinFilter, tss::FilterPoint);
            drawLookedItem(frame, map, item);
            run = 0;
        } else if (item.respawnCounter <= 0) {
            // A picked-up item shown as a picture is gone until it comes back; a container stays.
            const PictureDraw draw = pictureDraw(item);
            run = run > 0 && draw == last ? run + 1 : 1;
            last = draw;
            if (run <= SettlingRepeats) drawPictureItem(frame, map, item);
        }
    }
    device.setTextureStageState(0, TextureStageState::MinFilter, tss::FilterPoint);
    device.setRenderState(RenderState::ZBias, 0);
}

}  // namespace yeb
