#include "world/collision_grid.h"

#include "world/path_grid.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

using CollisionGridTest = WorldFixture;

// Every cell of the grid, row after row.
std::vector<std::int16_t> cellsOf(const TileGrid& grid) {
    return grid.cells;
}

struct PaintCase {
    Rect rect;
    std::vector<std::pair<int, int>> collisionCells;  // on a 4 x 4 grid
    std::vector<std::pair<int, int>> pathCells;
};

TEST_F(CollisionGridTest, RectanglesPaintTheCellsTheyCoverOrTheCellOfTheirCorner) {
    const PaintCase cases[] = {
        {Rect{32, 32, 64, 64}, {{1, 1}}, {{1, 1}}},
        {Rect{0, 0, 33, 32}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
        // No whole column: -10 / 32 goes toward zero, so the corner's cell (0, 0) is marked.
        {Rect{-10, 0, -2, 40}, {{0, 0}}, {{0, 0}}},
        // An empty rectangle marks its corner on the path grid only.
        {Rect{96, 0, 96, 40}, {}, {{3, 0}}},
        // Partly off the grid: only the cells on it.
        {Rect{96, 96, 200, 200}, {{3, 3}}, {{3, 3}}},
        {Rect{-100, -100, -50, -50}, {}, {}},
        // Right and bottom edges round up to whole cells, negative ones too, and the largest ones do not overflow.
        {Rect{0, 0, 1, 1}, {{0, 0}}, {{0, 0}}},
        {Rect{-64, -64, -32, -33}, {}, {}},
        {Rect{64, 64, 2147483647, 2147483647}, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
    };
    for (const PaintCase& c : cases) {
        state.maps.clear();
        Map& m = addMap(3, 3);
        paintCollisionGridRect(m, c.rect, 16);
        paintPathGridRect(m, c.rect, 16);
        Map expected;
        expected.collisionGrid.resize(3, 3);
        expected.pathGrid.resize(3, 3);
        for (auto [col, row] : c.collisionCells) expected.collisionGrid.at(col, row) = 16;
        for (auto [col, row] : c.pathCells) expected.pathGrid.at(col, row) = 16;
        EXPECT_EQ(cellsOf(m.collisionGrid), cellsOf(expected.collisionGrid))
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        EXPECT_EQ(cellsOf(m.pathGrid), cellsOf(expected.pathGrid))
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
    }
}

TEST_F(CollisionGridTest, ValuesAreStoredAsTheirLowByte) {
    Map& m = addMap(1, 1);
    paintCollisionGridRect(m, Rect{0, 0, 32, 32}, 255);
    paintCollisionGridRect(m, Rect{32, 0, 64, 32}, -1);
    paintCollisionGridRect(m, Rect{0, 32, 32, 64}, 0x110);
    EXPECT_EQ(m.collisionGrid.at(0, 0), 255);
    EXPECT_EQ(m.collisionGrid.at(1, 0), 255);
    EXPECT_EQ(m.collisionGrid.at(0, 1), 16);
}

TEST_F(CollisionGridTest, TilesOfLayerOneAndWallsWithoutADoorFillTheGrid) {
    data.tilesets[1].resize(1);
    data.tilesets[1][0].tiles[5].collision = 255;
    data.tilesets[1][0].tiles[6].collision = 0;
    Map& m = addMap(3, 3);
    TileLayer& layer = m.layers[1];
    layer.tilesetIndices = {0, -2};
    layer.slotGrid.at(0, 0) = 1;
    layer.tileGrid.at(0, 0) = 5 | 0xC0;  // mirror bits do not change the tile
    layer.slotGrid.at(1, 0) = 1;
    layer.tileGrid.at(1, 0) = 6;
    layer.slotGrid.at(2, 0) = 2;    // unresolved tile set
    layer.slotGrid.at(3, 0) = 9;    // no such slot
    m.collisionGrid.at(1, 0) = -3;  // sunken ground under a tile: the tile wins
    m.collisionGrid.at(2, 0) = -2;  // sunken ground without a usable tile stays
    m.collisionGrid.at(0, 1) = -1;
    WallBlock wall;
    wall.x = 64;
    wall.y = 96;
    wall.rect = Rect{64, 96, 96, 128};
    WallBlock doorway = wall;
    doorway.rect = Rect{96, 96, 128, 128};
    doorway.doorBelow = 1;
    m.wallBlocks = {wall, doorway};

    buildCollisionGrid(data, m);

    EXPECT_EQ(m.collisionGrid.at(0, 0), 255);
    EXPECT_EQ(m.collisionGrid.at(1, 0), 0);
    EXPECT_EQ(m.collisionGrid.at(2, 0), -2);
    EXPECT_EQ(m.collisionGrid.at(3, 0), 0);
    EXPECT_EQ(m.collisionGrid.at(0, 1), -1);
    EXPECT_EQ(m.collisionGrid.at(2, 3), WallCollisionValue);
    EXPECT_EQ(m.collisionGrid.at(3, 3), 0);
}

TEST_F(CollisionGridTest, AMapWithoutAGridBuildsNothing) {
    Map& m = state.maps.append();
    m.gridWidth = -1;
    m.gridHeight = -1;
    WallBlock wall;
    wall.rect = Rect{0, 0, 32, 32};
    m.wallBlocks = {wall};
    buildCollisionGrid(data, m);
    EXPECT_TRUE(m.collisionGrid.cells.empty());
}

WallBlock wallAt(std::int32_t x, std::int32_t y, std::int32_t height) {
    WallBlock wall;
    wall.x = x;
    wall.y = y;
    wall.height = height;
    wall.drawnHeight = 99;
    wall.doorBelow = 1;
    return wall;
}

TEST_F(CollisionGridTest, WallHeightsMakeRoomForDoorsAndHideWhatWallsInFrontCover) {
    Map& m = addMap(9, 9);
    Door door;
    door.x = 64.0f;
    door.y = 96.0f;
    Door elsewhere;
    elsewhere.x = 64.5f;
    elsewhere.y = 192.0f;
    m.doors = {elsewhere, door};
    m.wallBlocks = {wallAt(64, 128, 5), wallAt(0, 64, 4), wallAt(0, 96, 4), wallAt(64, 224, 3)};

    computeWallHeights(m);

    EXPECT_EQ(m.wallBlocks[0].doorBelow, 1);
    EXPECT_EQ(m.wallBlocks[0].drawnHeight, 3);  // (7 - 3) - (4 - 5) - 1 = 4 does not cut 3
    EXPECT_EQ(m.wallBlocks[1].doorBelow, 0);
    EXPECT_EQ(m.wallBlocks[1].drawnHeight, 0);
    EXPECT_EQ(m.wallBlocks[2].drawnHeight, 4);  // nothing south of it
    EXPECT_EQ(m.wallBlocks[3].doorBelow, 0);    // the door at 64.5 is not in its column
    EXPECT_EQ(m.wallBlocks[3].drawnHeight, 3);
}

TEST_F(CollisionGridTest, HostileWallHeightsSaturateInsteadOfOverflowing) {
    Map& m = addMap(1, 1);
    m.wallBlocks = {wallAt(0, 0, std::numeric_limits<std::int32_t>::min()),
                    wallAt(0, 32, std::numeric_limits<std::int32_t>::max())};
    computeWallHeights(m);
    EXPECT_EQ(m.wallBlocks[0].drawnHeight, std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace yeb::test
