/*
 * Draws the floor of a map in two passes over the cells in view. The first draws the tiles of
 * layer 0 slot by slot, so that a tile set's texture is set once for its cells. The second goes
 * through the same cells again and lets tiles that have an edge sheet draw quarter pieces onto
 * their neighbours, with a raised depth bias that is cleared at the end.
 */
#include "render/map/ground_layer.h"

#include "render/map/tile_pictures.h"
#include "render/primitives/quads.h"

namespace yeb {

namespace {

constexpr float Cell = static_cast<float>(CellSize);
// Half a cell's side, the side of a square covering a quarter of the cell.
constexpr float Quarter = Cell / 2.0f;
constexpr std::int32_t EdgeFrameMs = 100;
constexpr std::int32_t EdgeFrames = 16;

// The cells of the view window on the map, column by column.
template <typename Visit>
void forWindowCells(const FrameContext& frame, const Map& map, Visit visit) {
    // The last cell is included, giving one column and one row more than the view's count: from
    // cell 3 with 20 cells the columns run 3 to 23. This fills the far edge when the camera stands
    // inside a cell.
    const std::int32_t lastX = frame.cameraTileX + frame.view.viewCellsX;
    const std::int32_t lastY = frame.cameraTileY + frame.view.viewCellsY;
    for (std::int32_t x = frame.cameraTileX; x <= lastX; ++x) {
        for (std::int32_t y = frame.cameraTileY; y <= lastY; ++y) {
            if (onGrid(map, x, y)) visit(x, y);
        }
    }
}

}  // namespace

void drawGround(FrameContext& frame, std::int32_t mapIndex) {
    const Map& map = frame.state.maps[mapIndex];
    const TileLayer& ground = map.layers[0];
    const std::vector<Tileset>& tilesets = frame.data.tilesets[0];
    // Slot 0 is not visited. The counter is wider than the byte stored in the grid, as a byte
    // could not get past a slot count of 255 and the loop would not end.
    for (std::uint32_t slot = 1; slot <= ground.slotCount; ++slot) {
        const Tileset* tileset = slotTileset(ground, static_cast<std::uint8_t>(slot), tilesets);
        if (tileset == nullptr) continue;
        frame.device().setTexture(0, tileset->texture);
        forWindowCells(frame, map, [&](std::int32_t x, std::int32_t y) {
            if (ground.slotGrid.at(x, y) != slot) return;
            const std::uint8_t tile = animatedTile(*tileset, ground.tileGrid.at(x, y), frame.state.lastTickCount);
            const TileRect r = tileRect(tile);
            // Neighbouring cells read the same light at the corners they share, so the shading
            // runs on without a seam.
            drawQuadGradient3D(frame.graphics, Cell * static_cast<float>(x), Cell * static_cast<float>(y), 0.0f, Cell,
                               Cell, 0.0f, r.u1, r.v1, r.u2, r.v2, cornerLight(map, x, y), cornerLight(map, x + 1, y),
                               cornerLight(map, x, y + 1), cornerLight(map, x + 1, y + 1), 0);
        });
    }
}

void drawGroundEdges(FrameContext& frame, std::int32_t mapIndex) {
    GraphicsDevice& device = frame.device();
    device.setRenderState(RenderState::ZBias, 1);
    const Map& map = frame.state.maps[mapIndex];
    const TileLayer& ground = map.layers[0];
    const std::vector<Tileset>& tilesets = frame.data.tilesets[0];
    // The masks are read at grid positions of the neighbours, so without the matching size no
    // edges are drawn.
    const bool masked =
        ground.edgeMasks[0].columns == map.gridWidth + 1 && ground.edgeMasks[0].rows == map.gridHeight + 1;
    // Clearing the sign bit keeps the frame within 0 to 15 when the tick count has gone negative.
    // A count of 5050 leaves 250 of the 1600 ms cycle, which is frame 2.
    const std::int32_t edgeFrame = (frame.state.lastTickCount & 0x7FFFFFFF) % (EdgeFrames * EdgeFrameMs) / EdgeFrameMs;
    if (ground.slotCount > 0 && masked) {
        forWindowCells(frame, map, [&](std::int32_t x, std::int32_t y) {
            const std::uint8_t slot = ground.slotGrid.at(x, y);
            const Tileset* tileset = slotTileset(ground, slot, tilesets);
            if (tileset == nullptr) return;
            const std::uint8_t number = ground.tileGrid.at(x, y) & TileNumberBits;
            const TilePicture* edges = tileset->pictureOf(number);
            if (edges == nullptr || edges->texture == nullptr) return;
            device.setTexture(0, edges->texture);
            // k names a corner of the neighbour: 0 top left, 1 top right, 2 bottom left, 3 bottom
            // right.
            for (std::int32_t k = 0; k < 4; ++k) {
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    for (std::int32_t dy = -1; dy <= 1; ++dy) {
                        const std::int32_t nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || !onGrid(map, nx, ny)) continue;
                        const std::int32_t m = ground.edgeMasks[static_cast<std::size_t>(k)].at(nx, ny);
                        // Values 1 to 4 choose a piece of the sheet; any other value means no edge
                        // at this corner.
                        if (m < 1 || m > 4) continue;
                        // A neighbour with the same tile from the same slot needs no edge.
                        if (ground.slotGrid.at(nx, ny) == slot &&
                            (ground.tileGrid.at(nx, ny) & TileNumberBits) == number) {
                            continue;
                        }
                        // The quarter of the neighbour at its corner k, coloured from that cell's corners.
                        const auto light = [&](std::int32_t i, std::int32_t j) {
                            return cornerLight(map, nx + i, ny + j);
                        };
                        const std::uint32_t own = light(k % 2, k / 2);
                        // Each corner of the quarter lies midway between cell corner k and cell
                        // corner (i, j), so its light is the average of the two. For k = 0,
                        // blend(1, 1) is the light at the cell's centre.
                        const auto blend = [&](std::int32_t i, std::int32_t j) {
                            return static_cast<std::uint32_t>(frame.math.colorAverage(
                                static_cast<std::int32_t>(own), static_cast<std::int32_t>(light(i, j))));
                        };
                        // The sheet has 16 by 16 pieces, and a frame takes 2 columns and 8 rows,
                        // eight frames to a band. 3 - k takes the piece from the opposite corner.
                        // For k = 0, m = 2 and frame 9 the column is 1 + 2 = 3 and the row 2 + 1 +
                        // 8 = 11.
                        const std::int32_t pc = (3 - k) % 2 + 2 * (edgeFrame % 8);
                        const std::int32_t pr = 2 * (m - 1) + (3 - k) / 2 + 8 * (edgeFrame / 8);
                        drawQuadGradient3D(
                            frame.graphics, Cell * static_cast<float>(nx) + Quarter * static_cast<float>(k % 2),
                            Cell * static_cast<float>(ny) + Quarter * static_cast<float>(k / 2), 0.0f, Quarter, Quarter,
                            0.0f, static_cast<float>(pc) / 16.0f, static_cast<float>(pr) / 16.0f,
                            static_cast<float>(pc + 1) / 16.0f, static_cast<float>(pr + 1) / 16.0f, blend(0, 0),
                            blend(1, 0), blend(0, 1), blend(1, 1), 0);
                    }
                }
            }
        });
    }
    // Outside the condition, so the bias is also cleared on maps that draw no edges.
    device.setRenderState(RenderState::ZBias, 0);
}

}  // namespace yeb
