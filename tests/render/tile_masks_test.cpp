// Edge masks, sinking levels and corner heights of a loaded map's ground.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "render/map/tile_masks.h"
#include "world/collision_grid.h"

namespace yeb {
namespace {

// Ground tile sets: slot 1 grass (firm), slots 2 and 3 water (divisor 3), slot 4 names a missing tile set.
std::vector<Tileset> groundTilesets() {
    std::vector<Tileset> sets(3);
    // Slot n reads tilesetIndices[n - 1], so slots 2 and 3 reach sets[1] and sets[2]. Tile 0 alone
    // is given a divisor, so a water cell has to hold tile 0 to sink.
    sets[1].tiles[0].sinkDivisor = 3.0f;
    sets[2].tiles[0].sinkDivisor = 3.0f;
    return sets;
}

// One character per cell, rows top to bottom: the slot byte ('0' empty).
Maps groundMap(const std::vector<std::string>& rows) {
    Maps maps;
    Map& map = maps.append();
    // gridWidth and gridHeight are the last valid indices, not counts: three characters give 2,
    // and loops over the map run up to and including it. The cast comes before the subtraction, so
    // no rows give -1 instead of wrapping an unsigned size. The first row sets the width, so the
    // others must not be longer.
    map.gridWidth = static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size()) - 1;
    map.gridHeight = static_cast<std::int32_t>(rows.size()) - 1;
    TileLayer& ground = map.layers[0];
    ground.slotCount = 4;
    ground.tilesetIndices = {0, 1, 2, -1};
    ground.slotGrid.resize(map.gridWidth, map.gridHeight);
    ground.tileGrid.resize(map.gridWidth, map.gridHeight);
    map.collisionGrid.resize(map.gridWidth, map.gridHeight);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            ground.slotGrid.at(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) =
                static_cast<std::uint8_t>(rows[y][x] - '0');
        }
    }
    return maps;
}

std::vector<std::string> pond(int mapSize, int pondSize) {
    std::vector<std::string> rows(static_cast<std::size_t>(mapSize),
                                  std::string(static_cast<std::size_t>(mapSize), '1'));
    // The pond is centred, with a firm margin on each side when the sizes differ by two or more:
    // pond(5, 3) starts at 1 and fills cells 1 to 3, pond(7, 5) fills 1 to 5.
    const int start = (mapSize - pondSize) / 2;
    for (int y = start; y < start + pondSize; ++y)
        for (int x = start; x < start + pondSize; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '2';
    return rows;
}

std::array<int, 4> masksAt(const Map& map, int x, int y) {
    std::array<int, 4> out{};
    for (int c = 0; c < 4; ++c)
        out[static_cast<std::size_t>(c)] = map.layers[0].edgeMasks[static_cast<std::size_t>(c)].at(x, y);
    return out;
}

TEST(TileMasks, OneWaterCellMarksItsNeighboursCorners) {
    Maps maps = groundMap({"111", "121", "111"});
    buildTileMasks(maps, 0, groundTilesets());
    const Map& map = maps[0];
    struct Case {
        int x, y;
        std::array<int, 4> masks;  // north-west, north-east, south-west, south-east
    };
    // In a corner's mask, 1 means the neighbour beside the cell differs, 2 the one above or below,
    // and 3 both. A 4 means the diagonal neighbour alone differs; the water cell's diagonals
    // differ too, yet its corners stay 3. For (0, 1) the water lies to the east, so both eastern
    // corners hold 1.
    for (const Case& c : {Case{1, 1, {3, 3, 3, 3}}, Case{0, 1, {0, 1, 0, 1}}, Case{2, 1, {1, 0, 1, 0}},
                          Case{1, 0, {0, 0, 2, 2}}, Case{1, 2, {2, 2, 0, 0}}, Case{0, 0, {0, 0, 0, 4}},
                          Case{2, 0, {0, 0, 4, 0}}, Case{0, 2, {0, 4, 0, 0}}, Case{2, 2, {4, 0, 0, 0}}}) {
        EXPECT_EQ(masksAt(map, c.x, c.y), c.masks) << c.x << "," << c.y;
    }
    EXPECT_EQ(map.collisionGrid.at(1, 1), -1);
    EXPECT_EQ(map.collisionGrid.at(0, 0), 0);
    // A single water cell is all rim: level -1 lowers no corner, so the ground stays flat although
    // the cell sinks.
    for (float h : map.cornerHeights.cells) EXPECT_EQ(h, 0.0f);
    // Corners lie between cells and around the outside, so each direction has one more than the
    // cells: gridWidth 2 means 3 cells and 4 corners.
    EXPECT_EQ(map.cornerHeights.columns, 4);
    EXPECT_EQ(map.cornerHeights.rows, 4);
}

TEST(TileMasks, PondsDeepenRingByRingAndTheirCornersSink) {
    Maps three = groundMap(pond(5, 3));
    buildTileMasks(three, 0, groundTilesets());
    EXPECT_EQ(three[0].collisionGrid.at(2, 2), -2);
    EXPECT_EQ(three[0].collisionGrid.at(1, 1), -1);
    // Each corner of the centre: three rim cells add nothing, the centre adds -1/3: 48 x (-1/3) / 4.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{2, 3}, std::pair{3, 3}})
        EXPECT_FLOAT_EQ(three[0].cornerHeights.at(x, y), -4.0f) << x << "," << y;
    // Corner (x, y) is the north-west corner of cell (x, y). This one touches three firm cells and
    // one rim cell, and neither kind adds depth.
    EXPECT_EQ(three[0].cornerHeights.at(1, 1), 0.0f);

    Maps five = groundMap(pond(7, 5));
    buildTileMasks(five, 0, groundTilesets());
    const Map& map = five[0];
    // A cell of level L adds (L + 1) / 3, so the centre's -3 gives -2/3 and the ring around it, at
    // -2, gives -1/3 per cell.
    EXPECT_EQ(map.collisionGrid.at(3, 3), -3);
    EXPECT_EQ(map.collisionGrid.at(2, 2), -2);
    EXPECT_EQ(map.collisionGrid.at(1, 3), -1);
    EXPECT_FLOAT_EQ(map.cornerHeights.at(3, 3), -20.0f);  // -1/3 -1/3 -1/3 -2/3, x 12
    EXPECT_FLOAT_EQ(map.cornerHeights.at(2, 2), -4.0f);   // rim and one inner cell
    EXPECT_FLOAT_EQ(map.cornerHeights.at(3, 2), -8.0f);   // two rim cells, two inner cells
}

TEST(TileMasks, BordersCountAsDeepAndNeverAsDifferent) {
    Maps maps = groundMap({"2221", "2221", "2221", "1111"});
    buildTileMasks(maps, 0, groundTilesets());
    const Map& map = maps[0];
    EXPECT_EQ(masksAt(map, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    // Cells outside the map pass as deep enough at every step, so the two inner neighbours decide.
    // Both stop at -2, which lets this cell reach -3 but not -4.
    EXPECT_EQ(map.collisionGrid.at(0, 0), -3);  // deepens toward the edge as if the water went on
    EXPECT_EQ(map.collisionGrid.at(1, 1), -2);
    EXPECT_EQ(map.collisionGrid.at(2, 2), -1);
    // Border corners copy their inner neighbours.
    EXPECT_EQ(map.cornerHeights.at(0, 1), map.cornerHeights.at(1, 1));
    EXPECT_EQ(map.cornerHeights.at(1, 0), map.cornerHeights.at(1, 1));
    EXPECT_EQ(map.cornerHeights.at(0, 0), map.cornerHeights.at(1, 1));
    EXPECT_FLOAT_EQ(map.cornerHeights.at(1, 1), -20.0f);  // levels -3, -2, -2, -2 around it: -5/3 x 12
}

TEST(TileMasks, TwoWaterSlotsSideBySideKeepTheirBorderAtTheRim) {
    Maps maps = groundMap({"222333", "222333", "222333"});
    buildTileMasks(maps, 0, groundTilesets());
    const Map& map = maps[0];
    for (int y = 0; y < 3; ++y) {
        // Edges compare slots, not whether both sides are water. Columns 2 and 3 therefore have
        // non-zero masks and stay at -1, and the levels deepen away from that seam.
        EXPECT_EQ(map.collisionGrid.at(2, y), -1);
        EXPECT_EQ(map.collisionGrid.at(3, y), -1);
        EXPECT_EQ(map.collisionGrid.at(1, y), -2);
        EXPECT_EQ(map.collisionGrid.at(0, y), -3);
    }
    EXPECT_EQ(masksAt(map, 2, 1), (std::array<int, 4>{0, 1, 0, 1}));
}

TEST(TileMasks, MapsWithoutGroundToSinkAreLeftAsTheyCame) {
    // A map with both sizes at -1 has no cells, and the build must leave its grids unallocated.
    Maps interface;
    Map& ui = interface.append();
    ui.gridWidth = -1;
    ui.gridHeight = -1;
    buildTileMasks(interface, 0, groundTilesets());
    EXPECT_TRUE(ui.cornerHeights.cells.empty());
    EXPECT_TRUE(ui.layers[0].edgeMasks[0].cells.empty());

    Maps narrow = groundMap({"2", "2", "1"});  // width 0: no interior corners
    buildTileMasks(narrow, 0, groundTilesets());
    for (float h : narrow[0].cornerHeights.cells) EXPECT_EQ(h, 0.0f);
    // West, east and north are outside and count as deep, but the cell to the south borders grass
    // and stays at -1, so this one stops at -2.
    EXPECT_EQ(narrow[0].collisionGrid.at(0, 0), -2);

    Maps firm = groundMap({"11", "11"});
    buildTileMasks(firm, -1, groundTilesets());  // every map
    for (std::int16_t level : firm[0].collisionGrid.cells) EXPECT_EQ(level, 0);
    EXPECT_EQ(firm[0].cornerHeights.cells.size(), 9u);
}

TEST(TileMasks, ASeaSinksToTheBottomAtOnce) {
    const int size = 400;
    Maps maps = groundMap(std::vector<std::string>(size, std::string(size, '2')));
    buildTileMasks(maps, 0, groundTilesets());  // a hang fails by the test's timeout
    // With one slot everywhere and borders counting as deep, no cell has an edge to stop it, so
    // the depth limit alone ends the descent. ASSERT stops at the first wrong cell, where EXPECT
    // could report 160,000 of them.
    for (std::int16_t level : maps[0].collisionGrid.cells) ASSERT_EQ(level, DeepestLevel);
    // Four cells at level -4 already give 4 x (-3/3) x 12 = -48, so the height expected here is a
    // floor that deeper levels do not pass.
    for (float h : maps[0].cornerHeights.cells) ASSERT_EQ(h, -48.0f);
}

TEST(TileMasks, StraySlotBytesCountAsMissingTileSets) {
    // Slot 9 lies beyond the four slots, slot 4 names no tile set: neither sinks, both still differ.
    Maps maps = groundMap({"222", "292", "242"});
    maps[0].layers[0].tileGrid.at(1, 1) = 0;
    buildTileMasks(maps, 0, groundTilesets());
    EXPECT_EQ(maps[0].collisionGrid.at(1, 1), 0);
    EXPECT_EQ(maps[0].collisionGrid.at(1, 2), 0);
    EXPECT_EQ(masksAt(maps[0], 1, 1), (std::array<int, 4>{3, 3, 3, 3}));
    // Its neighbours to the east and south are water of the same slot and the other sides lie
    // outside, so the differing diagonal cell (mask 4) is what holds this corner at the rim.
    EXPECT_EQ(maps[0].collisionGrid.at(0, 0), -1);
}

TEST(TileMasks, TheCollisionGridKeepsTheLevelsWhereLayerOneHasNoTile) {
    // As the load goes: the tiles prepared, then layer 1's collision classes written over them.
    GameData data;
    data.tilesets[0] = groundTilesets();
    data.tilesets[1].resize(1);
    data.tilesets[1][0].tiles[0].collision = 2;
    Maps maps = groundMap(pond(5, 3));
    Map& map = maps[0];
    map.layers[1].slotCount = 1;
    map.layers[1].tilesetIndices = {0};
    map.layers[1].slotGrid.resize(4, 4);
    map.layers[1].tileGrid.resize(4, 4);
    map.layers[1].slotGrid.at(1, 1) = 1;  // a rock in the pond's corner
    // The levels must be in the grid before buildCollisionGrid runs: it replaces the cell under
    // the rock with class 2 and leaves the negative levels where layer 1's slot is 0.
    buildTileMasks(maps, 0, data.tilesets[0]);
    buildCollisionGrid(data, map);
    EXPECT_EQ(map.collisionGrid.at(1, 1), 2);
    EXPECT_EQ(map.collisionGrid.at(2, 1), -1);
    EXPECT_EQ(map.collisionGrid.at(2, 2), -2);
    EXPECT_EQ(map.collisionGrid.at(0, 0), 0);
}

// The level passes as first written: every pass visits every cell and takes one ring deeper, up to a bound.
std::vector<std::int16_t> levelsByPasses(const Map& map, const std::vector<Tileset>& sets) {
    // The edge masks are read from the map, so buildTileMasks must have run on it first. The
    // comparison therefore checks the levels, not the masks.
    const TileLayer& ground = map.layers[0];
    // Copied for its dimensions; the levels already in it are cleared so that they cannot leak
    // into the reference result.
    TileGrid levels = map.collisionGrid;
    for (auto& cell : levels.cells) cell = 0;
    const auto sinks = [&](int x, int y) {
        const std::uint8_t s = ground.slotGrid.at(x, y);
        if (s == 0 || s > ground.tilesetIndices.size() || ground.tilesetIndices[s - 1u] < 0) return false;
        return sets[static_cast<std::size_t>(ground.tilesetIndices[s - 1u])]
                   .tiles[ground.tileGrid.at(x, y) & 63]
                   .sinkDivisor > 0;
    };
    bool changed = true;
    // Pass L handles the cells standing exactly at L. It ends when a pass changes nothing, or
    // after pass -199, which can leave cells at -200.
    for (int level = 0; changed && level > -200; --level) {
        changed = false;
        for (int x = 0; x <= map.gridWidth; ++x) {
            for (int y = 0; y <= map.gridHeight; ++y) {
                if (levels.at(x, y) != level || !sinks(x, y)) continue;
                // The first pass takes each sinking cell to -1 without looking at its neighbours,
                // which is why even a lone water cell gets a level.
                if (level == 0) {
                    levels.at(x, y) = -1;
                    changed = true;
                    continue;
                }
                int deep = 0;
                for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{1, 0}, std::pair{0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx > map.gridWidth || ny > map.gridHeight || levels.at(nx, ny) <= level)
                        ++deep;
                }
                bool plain = true;
                for (const ByteGrid& corner : ground.edgeMasks) plain = plain && corner.at(x, y) == 0;
                // Lowering in place does not disturb the pass: a neighbour already moved to level
                // - 1 still satisfies the test for level or deeper, so the order of visits does
                // not matter.
                if (deep == 4 && plain) {
                    levels.at(x, y) = static_cast<std::int16_t>(level - 1);
                    changed = true;
                }
            }
        }
    }
    return levels.cells;
}

TEST(TileMasks, TheRingSearchGivesTheLevelsOfPassAfterPass) {
    // The fixed seed and plain remainders give the same maps on each run and platform; the
    // standard distributions may differ between libraries.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const int w = 1 + static_cast<int>(random() % 14), h = 1 + static_cast<int>(random() % 14);
        std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '2'));
        const int firm = static_cast<int>(random() % 8);
        for (auto& row : rows)
            for (char& c : row) {
                // With firm at 5, rolls 0 to 4 make grass, 5 and 6 make an oddity (empty, the
                // other water, a missing tile set or a slot out of range), and the rest stay
                // water.
                const unsigned roll = random() % 100;
                if (roll < static_cast<unsigned>(firm))
                    c = '1';
                else if (roll < static_cast<unsigned>(firm) + 2)
                    c = "0345"[random() % 4];
            }
        Maps maps = groundMap(rows);
        buildTileMasks(maps, 0, groundTilesets());
        const std::vector<std::int16_t> expected = levelsByPasses(maps[0], groundTilesets());
        bool bottomless = false;
        // On a map of at most 14 by 14 a rim cell is no more than 26 steps away, so levels end by
        // -27. Reaching -199 means the map has no edge at all.
        for (std::int16_t level : expected) bottomless = bottomless || level <= -199;
        if (bottomless) continue;  // the passes never end there: the sea test covers it
        ASSERT_EQ(maps[0].collisionGrid.cells, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace yeb
