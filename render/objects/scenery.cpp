/*
 * Draws a map's sceneries first and its wall blocks second, from one entry point that walks both
 * lists. Each item is tested against the screen before its light is looked up, so what lies
 * outside costs little. A scenery takes one light for its whole picture, while a wall block looks
 * up four corner lights and shares them among its faces.
 */
#include "render/objects/scenery.h"

#include <algorithm>

#include "render/objects/object_view.h"
#include "render/primitives/quads.h"

namespace yeb {

namespace {

// Least side of the square tested against the screen: a 64 pixel wide picture is tested as 128, a
// 300 pixel wide one as 300.
constexpr std::int32_t SceneryBox = 128;
constexpr float Storey = 32.0f;

void drawScenery(FrameContext& frame, std::int32_t map, const Scenery& s) {
    const auto& types = frame.data.sceneryTypes;
    if (s.sceneryType < 0 || static_cast<std::size_t>(s.sceneryType) >= types.size()) return;
    const SceneryType& type = types[static_cast<std::size_t>(s.sceneryType)];
    if (!type.texture) return;
    // The fixed square, widened to the picture so that a large one stays while any of it is on screen.
    const auto x = static_cast<float>(s.x), y = static_cast<float>(s.y);
    const auto w = static_cast<float>(type.width), h = static_cast<float>(type.height);
    if (!boxOnScreen(frame.view, x, y, x + static_cast<float>(std::max(SceneryBox, type.width)),
                     y + static_cast<float>(std::max(SceneryBox, type.height))))
        return;
    const std::uint32_t light = litColour(frame, map, x + w / 2.0f, y + h / 2.0f, 0xFFFFFFFFu);
    drawSprite3D(frame.graphics, type.texture, x, y + h, 0.0f, w, 0.0f, h, 0.0f, 0.0f, type.textureU, type.textureV,
                 light, 0);
}

struct WallCell {
    float u1, v1, u2, v2;
};

// The wall texture is a grid of 8 by 8 cells: column 3, row 1 gives u 0.375 to 0.5 and v 0.125 to
// 0.25.
WallCell wallCell(std::uint8_t column, std::uint8_t row) {
    const auto c = static_cast<float>(column), r = static_cast<float>(row);
    return {c / 8.0f, r / 8.0f, (c + 1.0f) / 8.0f, (r + 1.0f) / 8.0f};
}

void drawWallBlock(FrameContext& frame, const Map& map, const WallBlock& b, const TextureRef& wall) {
    const auto x = static_cast<float>(b.x), y = static_cast<float>(b.y);
    if (!boxOnScreen(frame.view, x, y - Storey * static_cast<float>(b.height), x + Storey, y + Storey)) return;
    const std::int64_t cx = b.x / CellSize, cy = b.y / CellSize;
    // Corners off the grid take the nearest one's light; a map without a grid shows its walls unlit.
    const auto corner = [&map](std::int64_t i, std::int64_t j) {
        std::uint32_t light = 0xFFFFFFFFu;
        gridCorner(map, i, j, light);
        return light;
    };
    // Neighbouring faces take the same value at the corner they share, so the light runs on around
    // the block without a step.
    const std::uint32_t northWest = corner(cx, cy), northEast = corner(cx + 1, cy);
    const std::uint32_t southWest = corner(cx, cy + 1), southEast = corner(cx + 1, cy + 1);
    const WallCell top = wallCell(b.topColumn, b.topRow), side = wallCell(b.sideColumn, b.sideRow);
    Graphics& g = frame.graphics;
    drawSprite3D(g, wall, x, y, Storey * static_cast<float>(b.height), Storey, Storey, 0.0f, top.u1, top.v1, top.u2,
                 top.v2, static_cast<std::uint32_t>(map.ambientColour), 0);
    // A face runs from its start light to its end light, left to right as seen from outside. The
    // east face therefore starts in the south and has a negative depth.
    const auto face = [&](float fx, float fy, float z0, float w, float h, std::uint32_t start, std::uint32_t end) {
        drawSprite3DGradient(g, wall, fx, fy, z0, w, h, Storey, side.u1, side.v1, side.u2, side.v2, start, end, start,
                             end, 0);
    };
    // Top storey first: its west and east faces, then the south face of the storey above the next.
    const std::int32_t storeys = std::min(b.height, MaxWallStoreys);
    // South faces come one pass after the sides of their storey, hence the extra last pass. With
    // height 3, pass 0 draws the sides at 64, pass 1 the sides at 32 and the south face at 64,
    // pass 3 just the south face at 0.
    for (std::int32_t j = 0; j <= storeys; ++j) {
        if (j < storeys) {
            const float z0 = Storey * static_cast<float>(b.height - 1 - j);
            face(x, y, z0, 0.0f, Storey, northWest, southWest);
            face(x + Storey, y + Storey, z0, 0.0f, -Storey, southEast, northEast);
        }
        if (j > 0 && j <= b.drawnHeight) {
            face(x, y + Storey, Storey * static_cast<float>(b.height - j), Storey, 0.0f, southWest, southEast);
        }
    }
}

}  // namespace

void drawSceneryAndWallBlocks(FrameContext& frame, std::int32_t map) {
    const Map& m = frame.state.maps[map];
    for (const Scenery& s : m.sceneries) drawScenery(frame, map, s);
    const auto& walls = frame.data.textures.wallTextures;
    if (walls.empty() || !walls[0]) return;
    for (const WallBlock& b : m.wallBlocks) drawWallBlock(frame, m, b, walls[0]);
}

}  // namespace yeb
