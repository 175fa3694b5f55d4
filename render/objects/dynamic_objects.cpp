/*
 * Draws animated figures assembled from sprite parts, and walks a map's dynamic objects to draw
 * the visible ones that way. drawDynamicObjects fills a LookPose from an object's placement,
 * anchor shift and light; drawDynamicObject then picks two key frames by time, blends their parts
 * pairwise and sends one oriented sprite per part, in list order. Time drives two separate clocks:
 * key frames move the parts, while a part's sprite sheet cell advances at its sprite frame's own
 * pace. Culling and depth bias are set around the whole loop, since drawDynamicObject works with
 * the states it finds.
 */
#include "render/objects/dynamic_objects.h"

#include <cmath>
#include <span>

#include "render/frame/object_steps.h"
#include "render/objects/nearest.h"
#include "render/primitives/quads.h"
#include "world/lighting.h"

namespace yeb {

namespace {

// Which key frames a time falls between, and how far it is from the first to the second.
struct KeyBlend {
    // The defaults mean the first key frame alone, which keyBlend returns when time cannot
    // advance.
    std::size_t current = 0;
    std::size_t next = 0;
    float t = 0.0f;
};

// The animation loops, so the last key frame blends back into the first: with 4 key frames of 100
// ms, time 350 gives current 3, next 0 and t 0.5. The type must have at least one key frame, or
// the remainder by count divides by zero; drawDynamicObject checks that first.
KeyBlend keyBlend(const DynamicObjectType& type, std::int32_t timeMs) {
    const std::int64_t count = static_cast<std::int64_t>(type.expandedFrames.size());
    if (type.frameMs < 1 || timeMs < 0) return {};
    const std::int64_t tick = timeMs / type.frameMs;
    return {static_cast<std::size_t>(tick % count), static_cast<std::size_t>((tick + 1) % count),
            static_cast<float>(timeMs % type.frameMs) / static_cast<float>(type.frameMs)};
}

float blend(float a, float b, float t) {
    return (1.0f - t) * a + t * b;
}

// The orientation applied first, then the turn about the vertical axis (sz, cz: the turn's z and w).
Quaternion turnedBy(const Quaternion& o, float sz, float cz) {
    // This is the quaternion product turn * o with the turn's zero x and y terms left out. sz and
    // cz are the sine and cosine of half the angle, about 0.707 each for a quarter turn.
    return {cz * o.x - sz * o.y, cz * o.y + sz * o.x, cz * o.z + sz * o.w, cz * o.w - sz * o.z};
}

// The sprite-sheet cell a frame shows at a time; a sheet without columns or rows counts as one cell.
struct SheetCell {
    float u1, v1, u2, v2;
};

// Cells are counted along a row, then down. With 4 columns, 2 rows, 8 cells of 50 ms and time 270,
// the cell is 5, so column 1 and row 1: u 0.25 to 0.5, v 0.5 to 1.
SheetCell sheetCell(const DynamicObjectFrame& fr, std::int32_t timeMs, bool flipX, bool flipY) {
    std::int64_t cell = 0;
    if (fr.cellMs > 0 && fr.cells > 0 && timeMs > 0) cell = (timeMs / fr.cellMs) % fr.cells;
    const std::int64_t columns = fr.columns > 0 ? fr.columns : 1;
    const std::int64_t rows = fr.rows > 0 ? fr.rows : 1;
    // The row wraps, so a cell count larger than the sheet starts again at the top instead of
    // leaving the picture.
    const std::int64_t column = cell % columns, row = (cell / columns) % rows;
    SheetCell c{static_cast<float>(column) / static_cast<float>(columns),
                static_cast<float>(row) / static_cast<float>(rows),
                static_cast<float>(column + 1) / static_cast<float>(columns),
                static_cast<float>(row + 1) / static_cast<float>(rows)};
    if (flipX) std::swap(c.u1, c.u2);
    if (flipY) std::swap(c.v1, c.v2);
    return c;
}

}  // namespace

void drawDynamicObject(FrameContext& frame, std::int32_t typeIndex, const LookPose& pose) {
    const auto& types = frame.data.dynamicObjectTypes;
    if (typeIndex < 0 || static_cast<std::size_t>(typeIndex) >= types.size()) return;
    const DynamicObjectType& type = types[static_cast<std::size_t>(typeIndex)];
    if (type.expandedFrames.empty()) return;
    const KeyBlend key = keyBlend(type, pose.timeMs);
    const float t = key.t;
    // The half angle feeds the quaternion that turns each sprite; the full angle below turns the
    // part offsets around the look's origin.
    const float sz = std::sin(pose.angle / 2.0f), cz = std::cos(pose.angle / 2.0f);
    const float cosA = std::cos(pose.angle), sinA = std::sin(pose.angle);
    const std::span<const AnimationStep> currentParts = type.expandedFrames[key.current];
    const std::span<const AnimationStep> nextParts = type.expandedFrames[key.next];
    for (std::size_t j = 0; j < currentParts.size(); ++j) {
        const AnimationStep& a = currentParts[j];
        const AnimationStep& b = j < nextParts.size() ? nextParts[j] : a;
        // Only the current key frame names the picture. It changes when the key frame does, while
        // position, colour, scale and orientation glide.
        if (a.frameIndex < 0 || static_cast<std::size_t>(a.frameIndex) >= type.frames.size()) continue;
        const DynamicObjectFrame& fr = type.frames[static_cast<std::size_t>(a.frameIndex)];

        const float ix = std::nearbyint(blend(static_cast<float>(a.x), static_cast<float>(b.x), t));
        const float iy = std::nearbyint(blend(static_cast<float>(a.y), static_cast<float>(b.y), t));
        // With y growing south, a quarter turn takes the offset (10, 0) to (0, 10). Rounding
        // before and after the turn keeps offsets on whole pixels before the pose's scale.
        float ox = std::nearbyint(ix * cosA - iy * sinA);
        float oy = std::nearbyint(ix * sinA + iy * cosA);
        const float depth = pose.mode == LookMode::World
                                ? std::nearbyint(blend(static_cast<float>(a.z), static_cast<float>(b.z), t))
                                : 0.0f;
        // Mirroring comes after the turn, so it acts along the map or screen axes, not the
        // figure's own.
        if (pose.flipX) ox = -ox;
        if (pose.flipY) oy = -oy;
        const std::int32_t partColour = frame.math.colorLerp(a.colour, b.colour, t);
        const float scale = blend(a.scale, b.scale, t);
        const Quaternion orientation = turnedBy(slerp(a.orientation, b.orientation, t), sz, cz);
        const SheetCell cell = sheetCell(fr, pose.timeMs, pose.flipX, pose.flipY);
        const auto diffuse = static_cast<std::uint32_t>(frame.math.colorModulate(pose.colour, partColour));

        const float frameW = static_cast<float>(fr.width), frameH = static_cast<float>(fr.height);
        const float width = frameW * scale * pose.scaleX, height = frameH * scale * pose.scaleY;
        // The part's own scale changes its size but not its offset; the pose's scale changes both.
        // With x 100, ox 10, frameW 32, scale 2 and scaleX 0.5, the width is 32 and left is 100 +
        // 5 - 16 = 89, centred on 105.
        const float left = pose.x + ox * pose.scaleX - (frameW / 2.0f) * pose.scaleX * scale;
        const float top = pose.y + oy * pose.scaleY - (frameH / 2.0f) * pose.scaleY * scale;
        const auto specular = static_cast<std::uint32_t>(pose.specular);
        if (pose.mode == LookMode::Screen) {
            drawSpriteOriented(frame.graphics, fr.texture, left, top, width, height, cell.u1, cell.v1, cell.u2, cell.v2,
                               diffuse, specular, orientation);
        } else {
            drawSprite3DOriented(frame.graphics, fr.texture, left, top, pose.z + depth * pose.scaleZ, width, height,
                                 cell.u1, cell.v1, cell.u2, cell.v2, diffuse, specular, orientation);
        }
    }
}

AnchorShift anchorShift(const View& view, std::int32_t anchor) {
    const std::int32_t spareX = view.gameVideoWidth - view.screenWidth;
    const std::int32_t spareY = view.gameVideoHeight - view.screenHeight;
    const auto centred = [](std::int32_t spare) {
        // Flooring rounds negative spares away from zero, where integer division would not: -5
        // gives -3, not -2.
        return static_cast<std::int32_t>(std::floor(static_cast<double>(spare) / 2.0));
    };
    AnchorShift shift;
    switch (anchor & 5) {
        case 1:
            shift.x = 0;
            break;
        case 4:
            // The caller subtracts the shift. A game width of 800 on a screen of 1024 gives -224,
            // which moves a right-anchored element 224 pixels right.
            shift.x = spareX;
            break;
        default:
            shift.x = centred(spareX);
    }
    switch (anchor & 10) {
        case 2:
            shift.y = 0;
            break;
        case 8:
            shift.y = spareY;
            break;
        default:
            shift.y = centred(spareY);
    }
    return shift;
}

void drawDynamicObjects(FrameContext& frame, std::int32_t mapIndex) {
    GraphicsDevice& device = frame.device();
    const Map& map = frame.state.maps[mapIndex];
    const bool interfaceMap = map.isInterface != 0;
    if (!interfaceMap) device.setRenderState(RenderState::ZBias, 16);
    device.setRenderState(RenderState::CullMode, rs::CullNone);
    const WorldContext world{frame.data, frame.state, frame.math, readOnlyWorld(), frame.view, noWindows()};
    const auto& types = frame.data.dynamicObjectTypes;
    for (const DynamicObject& object : map.dynamicObjects) {
        if (object.noDraw != 0 || object.look < 0 || static_cast<std::size_t>(object.look) >= types.size()) continue;
        const DynamicObjectType& type = types[static_cast<std::size_t>(object.look)];
        const AnchorShift shift = interfaceMap ? anchorShift(frame.view, object.anchor) : AnchorShift{};
        const bool fromCorner = (object.placement & 1) != 0;
        // Placement bit 1 puts the look's top-left bound, rather than its origin, at the object's
        // position: boundsLeft -16 moves an unscaled look 16 pixels right.
        const float px = fromCorner ? std::nearbyint(-type.boundsLeft) : 0.0f;
        const float py = fromCorner ? std::nearbyint(-type.boundsTop) : 0.0f;
        // Placement bit 2 cancels the object's height down to the rounding remainder, so z 40.25
        // becomes 0.25.
        const float pz = (object.placement & 2) != 0 ? std::nearbyint(-object.z) : 0.0f;
        // A nonzero face keeps the object's own colour; otherwise the light is taken at the
        // corner-adjusted position, before any anchor shift.
        const std::int32_t colour = object.face != 0 ? object.color
                                                     : computeLightColor(world, mapIndex, nearestInt(object.x + px),
                                                                         nearestInt(object.y + py), object.color, 255);
        LookPose pose;
        pose.timeMs = object.animationTime;
        pose.x = object.x + px - static_cast<float>(shift.x);
        pose.y = object.y + py - static_cast<float>(shift.y);
        pose.z = object.z + pz;
        pose.scaleX = object.scaleX;
        pose.scaleY = object.scaleY;
        pose.scaleZ = object.scaleZ;
        pose.flipX = object.flipX != 0;
        pose.flipY = object.flipY != 0;
        pose.colour = colour;
        pose.specular = object.specular;
        pose.angle = object.rotation;
        pose.mode = interfaceMap ? LookMode::Screen : LookMode::World;
        drawDynamicObject(frame, object.look, pose);
    }
    device.setRenderState(RenderState::CullMode, rs::CullCcw);
    if (!interfaceMap) device.setRenderState(RenderState::ZBias, 0);
}

}  // namespace yeb
