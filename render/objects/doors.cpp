/*
 * Draws a map's doors, and single leaves in upright or shadow form through drawDoor. For a door
 * that passes its checks, drawDoors has doorLook work out the picture cell and the colours, then
 * drawDoor turns that look into quads and sends them out once per picture layer. The pictures come
 * from the door type table, so a type without one of them just loses that layer. drawDoor sets
 * only textures; culling and depth bias belong to its caller.
 */
#include "render/objects/doors.h"

#include <cmath>

#include "render/objects/nearest.h"
#include "render/objects/object_view.h"

namespace yeb {

namespace {

constexpr std::uint32_t AlphaBits = 0xFF000000u, ColourBits = 0x00FFFFFFu;

// A leaf quad's corner order is already strip order, so four corners give two triangles. The
// colours sit between position and picture coordinates in the vertex, hence the field-by-field
// copy.
void drawQuads(FrameContext& frame, const std::vector<LeafQuad>& quads, std::uint32_t diffuse, std::uint32_t specular) {
    for (const LeafQuad& q : quads) {
        std::array<WorldVertex, 4> corners{};
        for (std::size_t i = 0; i < 4; ++i) corners[i] = {q[i].x, q[i].y, q[i].z, diffuse, specular, q[i].u, q[i].v};
        frame.device().drawPrimitiveUP(PrimitiveType::TriangleStrip, 2, corners.data());
    }
}

}  // namespace

void drawDoor(FrameContext& frame, const DoorLook& look, float x, float y, float z, bool shadow, float w, float h) {
    if (look.doorType < 0 || static_cast<std::size_t>(look.doorType) >= frame.data.doorTypes.size()) return;
    const DoorType& type = frame.data.doorTypes[static_cast<std::size_t>(look.doorType)];
    const std::vector<LeafQuad> quads =
        doorLeafQuads(look.openStyle, look.opening, x, y, z, w, h, look.picture, shadow);
    if (quads.empty()) return;
    if (shadow) {
        if (!type.shadowTexture) return;
        frame.device().setTexture(0, type.shadowTexture);
        drawQuads(frame, quads, look.colour, look.specular);
        return;
    }
    // The overlay keeps the specular the body set: none when there is no body.
    std::uint32_t specular = 0;
    if (type.bodyTexture) {
        specular = look.specular;
        frame.device().setTexture(0, type.bodyTexture);
        drawQuads(frame, quads, look.colour, specular);
    }
    if (type.overlayTexture) {
        frame.device().setTexture(0, type.overlayTexture);
        drawQuads(frame, quads, look.colour2, specular);
    }
}

DoorLook doorLook(const FrameContext& frame, const Map& map, const Door& door) {
    const auto colour = static_cast<std::uint32_t>(door.color);
    // The sheet has 8 columns and 4 rows: tileX 3, tileY 1 give u 0.375 to 0.5 and v 0.25 to 0.5.
    // Without grid light the overlay stays white at the door's alpha.
    DoorLook look{door.doorType,
                  {static_cast<float>(door.tileX) / 8.0f, static_cast<float>(door.tileY) / 4.0f,
                   static_cast<float>(door.tileX + 1) / 8.0f, static_cast<float>(door.tileY + 1) / 4.0f,
                   door.flipX != 0, door.flipY != 0},
                  colour,
                  (colour & AlphaBits) | ColourBits,
                  static_cast<std::uint32_t>(door.specular),
                  door.openStyle,
                  door.openAmount};
    std::uint32_t light = 0;
    // The corner at the leaf's left end; a map without a grid leaves the door unlit.
    const std::int64_t column = nearestInt(door.x) / CellSize;
    const std::int64_t row = static_cast<std::int64_t>(nearestInt(door.y)) / CellSize + 2;
    if (door.face == 0 && gridCorner(map, column, row, light)) {
        look.colour = static_cast<std::uint32_t>(
            frame.math.colorModulate(static_cast<std::int32_t>(colour), static_cast<std::int32_t>(light)));
        // The overlay takes the light and the door's alpha but not its tint: colour 0x80FF0000
        // under light 0xFF404040 gives 0x80404040.
        look.colour2 = (colour & AlphaBits) | (light & ColourBits);
    }
    return look;
}

void drawDoors(FrameContext& frame, std::int32_t map) {
    GraphicsDevice& device = frame.device();
    device.setRenderState(RenderState::ZBias, 0);
    device.setRenderState(RenderState::ZBias, 1);
    device.setRenderState(RenderState::CullMode, rs::CullNone);
    const Map& m = frame.state.maps[map];
    for (const Door& door : m.doors) {
        if (door.noDraw == 1) continue;
        // A closed leaf spans x to x + 32 on the plane y + 64, so the box leaves 32 pixels on
        // either side. Height plays no part in the test.
        if (!boxOnScreen(frame.view, door.x - 32.0f, door.y - 64.0f, door.x + 64.0f, door.y + 128.0f)) continue;
        if (door.doorType < 0) continue;
        drawDoor(frame, doorLook(frame, m, door), door.x, door.y + 64.0f, door.z, false);
    }
    device.setRenderState(RenderState::ZBias, 0);
    device.setRenderState(RenderState::CullMode, rs::CullCcw);
}

}  // namespace yeb
