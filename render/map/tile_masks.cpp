#include "render/map/tile_masks.h"

#include <array>

#include "render/map/tile_pictures.h"

namespace yeb {

namespace {

// 0 for a cell that does not sink.
float sinkDivisorAt(const TileLayer& layer, std::int32_t x, std::int32_t y, const std::vector<Tileset>& tilesets) {
    const Tileset* tileset = slotTileset(layer, layer.slotGrid.at(x, y), tilesets);
    if (tileset == nullptr) return 0.0f;
    const float d = tileset->tiles[layer.tileGrid.at(x, y) & TileNumberBits].sinkDivisor;
    return d > 0.0f ? d : 0.0f;
}

struct Step {
    std::int32_t dx, dy;
};
// West, then clockwise in eighths of a turn; the ninth repeats west.
constexpr std::array<Step, 9> Around{{{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

struct CornerRule {
    int diagonal, corner, horizontal, vertical;
};
constexpr std::array<CornerRule, 4> CornerRules{{{1, 0, 0, 2}, {3, 1, 4, 2}, {5, 3, 4, 6}, {7, 2, 8, 6}}};

void computeTileEdges(TileLayer& ground, std::int32_t x, std::int32_t y) {
    const ByteGrid& slots = ground.slotGrid;
    const std::uint8_t own = slots.at(x, y);
    std::array<bool, 9> differs{};
    for (std::size_t i = 0; i < Around.size(); ++i) {
        const std::int32_t nx = x + Around[i].dx, ny = y + Around[i].dy;
        differs[i] = nx >= 0 && ny >= 0 && nx < slots.columns && ny < slots.rows && slots.at(nx, ny) != own;
    }
    for (const CornerRule& rule : CornerRules) {
        std::uint8_t mask = (differs[rule.horizontal] ? 1 : 0) | (differs[rule.vertical] ? 2 : 0);
        if (mask == 0 && differs[rule.diagonal]) mask = 4;
        ground.edgeMasks[rule.corner].at(x, y) = mask;
    }
}

bool touchesOtherSlot(const TileLayer& ground, std::int32_t x, std::int32_t y) {
    for (const ByteGrid& corner : ground.edgeMasks) {
        if (corner.at(x, y) != 0) return true;
    }
    return false;
}

// The sinking levels. Ring by ring, a sinking cell goes one level below its shallowest side neighbour (off
// the map counts as bottomless) when it touches no other slot; one that does stays on the rim at -1, and firm
// ground is level 0. A breadth-first search from the firm ground and the rim gives every cell its level in
// one visit; cells no firm ground or rim reaches (a map that is all sea) rest at DeepestLevel.
void buildSinkingLevels(Map& map, const std::vector<Tileset>& tilesets) {
    const TileLayer& ground = map.layers[0];
    TileGrid& levels = map.collisionGrid;
    const std::int32_t columns = levels.columns, rows = levels.rows;
    std::vector<std::int32_t> depth(levels.cells.size(), -1);  // -1: an inner cell not reached yet
    // Firm cells first, then the rim: the queue holds cells in the order of their depth, each once.
    std::vector<std::int32_t> queue, rim;
    queue.reserve(depth.size());
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            const std::int32_t i = y * columns + x;
            if (levels.cells[static_cast<std::size_t>(i)] != 0 || sinkDivisorAt(ground, x, y, tilesets) == 0.0f) {
                depth[static_cast<std::size_t>(i)] = 0;
                queue.push_back(i);
            } else if (touchesOtherSlot(ground, x, y)) {
                depth[static_cast<std::size_t>(i)] = 1;
                rim.push_back(i);
            }
        }
    }
    queue.insert(queue.end(), rim.begin(), rim.end());
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t i = queue[head];
        const std::int32_t x = i % columns, y = i / columns;
        const std::int32_t d = depth[static_cast<std::size_t>(i)];
        for (const Step& s : {Step{-1, 0}, Step{0, -1}, Step{1, 0}, Step{0, 1}}) {
            const std::int32_t nx = x + s.dx, ny = y + s.dy;
            if (nx < 0 || ny < 0 || nx >= columns || ny >= rows) continue;
            std::int32_t& nd = depth[static_cast<std::size_t>(ny * columns + nx)];
            if (nd != -1) continue;
            nd = d + 1;
            queue.push_back(ny * columns + nx);
        }
    }
    for (std::size_t i = 0; i < depth.size(); ++i) {
        if (levels.cells[i] != 0) continue;  // not sinking ground: keeps its level
        const std::int32_t cellDepth = depth[i];
        if (cellDepth == 0) continue;
        levels.cells[i] =
            cellDepth == -1 || cellDepth > -DeepestLevel ? DeepestLevel : static_cast<std::int16_t>(-cellDepth);
    }
}

void buildCornerHeights(Map& map, const std::vector<Tileset>& tilesets) {
    const TileLayer& ground = map.layers[0];
    const std::int32_t w = map.gridWidth, h = map.gridHeight;
    HeightGrid& heights = map.cornerHeights;
    const auto term = [&](std::int32_t x, std::int32_t y, bool& sinks) {
        const float d = sinkDivisorAt(ground, x, y, tilesets);
        sinks = sinks && d != 0.0f;
        return d != 0.0f ? static_cast<float>(map.collisionGrid.at(x, y) + 1) / d : 0.0f;
    };
    for (std::int32_t x = 1; x <= w; ++x) {
        for (std::int32_t y = 1; y <= h; ++y) {
            if (map.collisionGrid.at(x, y) >= 0) continue;
            bool sinks = true;
            const float ne = term(x, y - 1, sinks);
            const float nw = term(x - 1, y - 1, sinks);
            const float sw = term(x - 1, y, sinks);
            const float se = term(x, y, sinks);
            if (!sinks) continue;
            float height = ne + nw;
            height = height + sw;
            height = height + se;
            height = height * 48.0f;
            height = height / 4.0f;
            heights.at(x, y) = height < DeepestCorner ? DeepestCorner : height;
        }
    }
    for (std::int32_t y = 1; y <= h; ++y) heights.at(0, y) = heights.at(1, y);
    for (std::int32_t y = 1; y <= h; ++y) heights.at(w + 1, y) = heights.at(w, y);
    for (std::int32_t x = 1; x <= w; ++x) heights.at(x, 0) = heights.at(x, 1);
    for (std::int32_t x = 1; x <= w; ++x) heights.at(x, h + 1) = heights.at(x, h);
    heights.at(0, 0) = heights.at(1, 1);
    heights.at(w + 1, h + 1) = heights.at(w, h);
    heights.at(w + 1, 0) = heights.at(w, 1);
    heights.at(0, h + 1) = heights.at(1, h);
}

bool fits(const auto& grid, std::int32_t w, std::int32_t h) {
    return grid.columns == w + 1 && grid.rows == h + 1;
}

void prepareMap(Map& map, const std::vector<Tileset>& tilesets) {
    const std::int32_t w = map.gridWidth, h = map.gridHeight;
    if (w < 0 || h < 0) return;
    TileLayer& ground = map.layers[0];
    // The header reader made every grid of this size; anything else was not read by it.
    if (!fits(ground.slotGrid, w, h) || !fits(ground.tileGrid, w, h)) return;
    if (!fits(map.collisionGrid, w, h)) map.collisionGrid.resize(w, h);
    for (ByteGrid& corner : ground.edgeMasks) corner.resize(w, h);
    map.cornerHeights.resize(w + 1, h + 1);
    for (std::int32_t x = 0; x <= w; ++x) {
        for (std::int32_t y = 0; y <= h; ++y) computeTileEdges(ground, x, y);
    }
    buildSinkingLevels(map, tilesets);
    buildCornerHeights(map, tilesets);
}

}  // namespace

void buildTileMasks(Maps& maps, std::int32_t mapIndex, const std::vector<Tileset>& groundTilesets) {
    if (mapIndex != -1) {
        prepareMap(maps[mapIndex], groundTilesets);
        return;
    }
    for (std::int32_t m = 0; m <= maps.upper(); ++m) prepareMap(maps[m], groundTilesets);
}

}  // namespace yeb
