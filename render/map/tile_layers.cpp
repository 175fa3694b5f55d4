/*
 * Draws tile layers 1 and 2 over the ground, slot by slot, with each tile's entry choosing its
 * shape. drawTile sets the depth bias for the shape and passes on to the block, wall, flat or roof
 * drawing, which builds quads through Cell. The shapes are moved south by as much as they are
 * raised, so at the default tilt a tile keeps its place on the screen and the shape changes its
 * depth and light. The depth bias is left set at the end for the map items.
 */
#include "render/map/tile_layers.h"

#include <algorithm>

#include "render/map/tile_pictures.h"
#include "render/primitives/quads.h"

namespace yeb {

namespace {

constexpr std::uint8_t ShapeFlat = 0, ShapeBlock = 1, ShapeWall = 3, ShapeRoof = 4, ShapeRoofToo = 5;
constexpr std::uint32_t HandOverBias = 16;  // the map items draw with it
constexpr float RoofHeight = 320.0f;        // ten storeys
constexpr int WholeTile = -1, UpperHalf = 0, LowerHalf = 1;

// One cell being drawn: its corner-colour rows and where its quads go.
struct Cell {
    FrameContext& frame;
    const Map& map;
    std::int32_t x, y;
    std::uint8_t tile;

    float left() const { return static_cast<float>(CellSize * x); }
    float top() const { return static_cast<float>(CellSize * y); }
    // Raised shapes take light from rows further south, which may lie beyond the map. The last
    // corner row is gridHeight + 1: with a height of 99, row(2) of cell 99 is 100, not 101.
    std::int32_t row(std::int32_t below) const { return std::min(y + below, map.gridHeight + 1); }

    // A quad from (left, y0) of the given depth and height, at height z, coloured from two corner rows.
    void quad(float y0, float z, float depth, float height, int half, std::int32_t topRow,
              std::int32_t bottomRow) const {
        const TileRect r = tileRect(tile, half);
        drawQuadGradient3D(frame.graphics, left(), y0, z, static_cast<float>(CellSize), depth, height, r.u1, r.v1, r.u2,
                           r.v2, cornerLight(map, x, topRow), cornerLight(map, x + 1, topRow),
                           cornerLight(map, x, bottomRow), cornerLight(map, x + 1, bottomRow), 0);
    }
    void flat() const { quad(top(), 0.0f, 32.0f, 0.0f, WholeTile, y, y + 1); }
    void stepFrontAndTop() const {
        // A front 16 high on the cell's south edge takes the lower half of the picture, and a top
        // 16 deep behind it the upper half. On the screen the two join into one whole tile.
        quad(top() + 32.0f, 0.0f, 0.0f, 16.0f, LowerHalf, y + 1, y + 1);
        quad(top() + 16.0f, 16.0f, 16.0f, 0.0f, UpperHalf, y + 1, y + 1);
    }
    void blockFace() const { quad(top() + 32.0f, 0.0f, 0.0f, 32.0f, WholeTile, y + 1, y + 1); }
    void top16() const { quad(top() + 16.0f, 16.0f, 32.0f, 0.0f, WholeTile, y, row(2)); }
    void top32() const { quad(top() + 32.0f, 32.0f, 32.0f, 0.0f, WholeTile, y, row(2)); }
    void wallFace16() const { quad(top() + 48.0f, 16.0f, 0.0f, 32.0f, WholeTile, row(2), row(2)); }
    void wallFace32() const { quad(top() + 64.0f, 32.0f, 0.0f, 32.0f, WholeTile, row(2), row(2)); }
    // The raised quad ends eleven rows south of the cell's top, and its lower corners take the
    // light of that row.
    void roof() const { quad(top() + RoofHeight, RoofHeight, 32.0f, 0.0f, WholeTile, y, row(11)); }
};

void drawBlock(const Cell& cell, int layer, const TileEntry& entry) {
    const std::uint8_t c = entry.collision, v = entry.wallHeight;
    if (layer == 2) {
        c == 1 ? cell.stepFrontAndTop() : cell.blockFace();
    } else if (c == 0) {
        cell.flat();
    } else if (c == 1 && v <= 32) {
        // The order of the tests matters: collision 1 with height 0 is a step here and does not
        // reach the test for 0 below. Collision 1 with height 40 goes on to top16, and collision 2
        // with height 20 ends at blockFace.
        cell.stepFrontAndTop();
    } else if (v >= 33) {
        cell.top16();
    } else if (v == 0) {
        cell.top32();
    } else {
        cell.blockFace();
    }
}

// A layer-2 wall over a cell empty on layer 1 stands on the south edge of the first wall block of its column
// whose south face reaches the cell's row: storey k of that face counted from the top, or on its top.
bool drawOnWallBlock(const Cell& cell) {
    for (const WallBlock& block : cell.map.wallBlocks) {
        if (block.x != CellSize * cell.x) continue;
        const std::int64_t row = block.y / CellSize;
        const std::int64_t topRow = row - block.height;
        // A block with y 320, height 3 and drawn height 3, with cells of 32, has row 10 and top
        // row 7, so cells 7 to 10 match.
        if (cell.y < topRow || cell.y > topRow + block.drawnHeight) continue;
        const std::int32_t colourRow =
            static_cast<std::int32_t>(std::min<std::int64_t>(row + 2, cell.map.gridHeight + 1));
        // For cell 8 of that block the quad stands at y 352 from height 64 to 96, the third
        // storey; for cell 7 it starts at 96, on top of the face.
        cell.quad(static_cast<float>(CellSize * (row + 1)),
                  static_cast<float>(static_cast<std::int64_t>(block.y) - CellSize * cell.y), 0.0f, 32.0f, WholeTile,
                  colourRow, colourRow);
        return true;
    }
    return false;
}

void drawWall(const Cell& cell, int layer, const TileEntry& entry) {
    if (layer == 2 && cell.map.layers[1].slotGrid.at(cell.x, cell.y) == 0 && drawOnWallBlock(cell)) return;
    const std::uint8_t v = entry.wallHeight;
    // Heights 1 to 31 and 49 to 71 give the face at 16, and 72 and up the face at 32. What
    // remains, 0 and 32 to 48, is drawn as a top.
    if ((v >= 1 && v <= 31) || (v >= 49 && v <= 71)) {
        cell.wallFace16();
    } else if (v >= 72) {
        cell.wallFace32();
    } else {
        cell.top32();
    }
}

// Depth bias of each drawn shape; the others draw nothing and change no state.
bool shapeBias(std::uint8_t shape, std::uint32_t& bias) {
    switch (shape) {
        case ShapeFlat:
        case ShapeWall:
        case ShapeRoof:
        case ShapeRoofToo:
            bias = 1;
            return true;
        case ShapeBlock:
            // A higher bias wins where depths are equal, so blocks show over the other shapes.
            bias = 3;
            return true;
        default:
            return false;
    }
}

void drawTile(const Cell& cell, int layer, const TileEntry& entry) {
    std::uint32_t bias = 0;
    if (!shapeBias(entry.shape, bias)) return;
    // Set for every drawn tile, because tiles of one set can differ in shape.
    cell.frame.device().setRenderState(RenderState::ZBias, bias);
    switch (entry.shape) {
        case ShapeFlat:
            cell.flat();
            break;
        case ShapeBlock:
            drawBlock(cell, layer, entry);
            break;
        case ShapeWall:
            drawWall(cell, layer, entry);
            break;
        // Just the two roof shapes get here, as shapeBias has already turned away the unknown
        // ones.
        default:
            cell.roof();
            break;
    }
}

}  // namespace

void drawTileLayers(FrameContext& frame, std::int32_t mapIndex) {
    const Map& map = frame.state.maps[mapIndex];
    // Taken once: the row below the screen shows too, since the camera may stand inside a cell.
    const std::int32_t firstX = frame.cameraTileX, lastX = frame.cameraTileX + frame.view.viewCellsX;
    // Starts one row above the window; at the top of the map that is row -1, which onGrid drops.
    const std::int32_t firstY = frame.cameraTileY - 1, lastY = frame.cameraTileY + frame.view.viewCellsY;
    for (int layer = 1; layer <= 2; ++layer) {
        const TileLayer& tiles = map.layers[static_cast<std::size_t>(layer)];
        const std::vector<Tileset>& tilesets = frame.data.tilesets[static_cast<std::size_t>(layer)];
        for (std::uint32_t slot = 1; slot <= tiles.slotCount; ++slot) {
            const Tileset* tileset = slotTileset(tiles, static_cast<std::uint8_t>(slot), tilesets);
            if (tileset == nullptr) continue;
            frame.device().setTexture(0, tileset->texture);
            for (std::int32_t x = firstX; x <= lastX; ++x) {
                for (std::int32_t y = firstY; y <= lastY; ++y) {
                    if (!onGrid(map, x, y) || tiles.slotGrid.at(x, y) != slot) continue;
                    const std::uint8_t stored = tiles.tileGrid.at(x, y);
                    const Cell cell{frame, map, x, y, animatedTile(*tileset, stored, frame.state.lastTickCount)};
                    // The picture follows the animation but the entry comes from the stored tile
                    // number, so a tile keeps its shape while its picture changes.
                    drawTile(cell, layer, tileset->tiles[stored & TileNumberBits]);
                }
            }
        }
    }
    frame.device().setRenderState(RenderState::ZBias, 0);
    // This bias outlives the function. drawMapItems, the next standard step, sets it back to 0; a
    // step list without that step would carry it into later layers.
    frame.device().setRenderState(RenderState::ZBias, HandOverBias);
}

}  // namespace yeb
