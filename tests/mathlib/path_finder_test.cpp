#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "mathlib/math_yeb.h"
#include "support/reference_path_finder.h"
#include "test_grid.h"

namespace {

using yeb::test::referenceFindPath;
using yeb::test::TestGrid;
using Moves = std::vector<uint8_t>;

Moves findPath(TestGrid& grid, int32_t sc, int32_t sr, int32_t gc, int32_t gr) {
    const MathYebTileGrid view = grid.view();
    Moves moves(grid.cells.size());
    const int32_t count = AIFindPath(&view, sc, sr, gc, gr, moves.data(), static_cast<int32_t>(moves.size()));
    moves.resize(static_cast<size_t>(count));
    return moves;
}

uint8_t findNext(TestGrid& grid, int32_t sc, int32_t sr, int32_t gc, int32_t gr) {
    const MathYebTileGrid view = grid.view();
    return AIFindNext(&view, sc, sr, gc, gr);
}

struct RequestCase {
    const char* name;
    int32_t sc, sr, gc, gr;
};

TEST(PathFinder, RefusesRequestsWithoutSearching) {
    TestGrid grid(5, 5);
    grid.at(3, 3) = 1;
    grid.at(4, 4) = 7;
    const RequestCase cases[] = {
        {"start equals goal", 2, 2, 2, 2},     {"goal blocked", 0, 0, 3, 3},
        {"goal above 1", 0, 0, 4, 4},          {"goal left of the grid", 0, 0, -1, 0},
        {"goal below the grid", 0, 0, 0, 5},   {"start right of the grid", 5, 0, 0, 0},
        {"start above the grid", 0, -1, 0, 0},
    };
    for (const RequestCase& c : cases) {
        EXPECT_TRUE(findPath(grid, c.sc, c.sr, c.gc, c.gr).empty()) << c.name;
        EXPECT_EQ(findNext(grid, c.sc, c.sr, c.gc, c.gr), MATHYEB_NO_MOVE) << c.name;
    }
}

struct PathCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> blocked;
    int32_t sc, sr, gc, gr;
    Moves expected;
};

TEST(PathFinder, FindsThePathsOfTheTable) {
    const PathCase cases[] = {
        {"one cell east", {}, 0, 0, 1, 0, {4}},
        {"one cell west", {}, 3, 3, 2, 3, {0}},
        {"diagonal", {}, 0, 0, 2, 2, {5, 5}},
        {"each direction once", {}, 2, 2, 1, 1, {1}},
        {"no corner cutting", {{1, 0}}, 0, 0, 1, 1, {6, 4}},
        {"no corner cutting, other side", {{0, 1}}, 0, 0, 1, 1, {4, 6}},
        {"around a wall", {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, 0, 0, 4, 0, {5, 6, 6, 6, 4, 4, 3, 2, 2, 2}},
        // A blocked start does not stop the search.
        {"blocked start", {{0, 0}}, 0, 0, 3, 0, {4, 4, 4}},
        // The overestimating heuristic and the early stop: straight moves first while the row differs.
        {"long diagonal-ish", {}, 0, 0, 4, 1, {5, 4, 4, 4}},
    };
    for (const PathCase& c : cases) {
        TestGrid grid(6, 5);
        for (const auto& [col, row] : c.blocked) grid.at(col, row) = 1;
        EXPECT_EQ(findPath(grid, c.sc, c.sr, c.gc, c.gr), c.expected) << c.name;
        EXPECT_EQ(findNext(grid, c.sc, c.sr, c.gc, c.gr), c.expected.front()) << c.name;
    }
}

TEST(PathFinder, AGoalAtZeroOrBelowIsReachableAndAWalledGoalIsNot) {
    TestGrid grid(5, 5);
    grid.at(2, 2) = -3;
    EXPECT_EQ(findPath(grid, 0, 2, 2, 2), (Moves{4, 4}));
    for (int32_t r = 1; r <= 3; ++r) {
        for (int32_t c = 1; c <= 3; ++c) {
            if (r != 2 || c != 2) grid.at(c, r) = 2;
        }
    }
    EXPECT_TRUE(findPath(grid, 0, 0, 2, 2).empty());
    EXPECT_EQ(findNext(grid, 0, 0, 2, 2), MATHYEB_NO_MOVE);
}

TEST(PathFinder, WritesNoMoreThanTheBufferHoldsAndCountsTheWholePath) {
    TestGrid grid(10, 1);
    const MathYebTileGrid view = grid.view();
    EXPECT_EQ(AIFindPath(&view, 0, 0, 9, 0, nullptr, 0), 9);
    uint8_t moves[4] = {99, 99, 99, 99};
    EXPECT_EQ(AIFindPath(&view, 0, 0, 9, 0, moves, 3), 9);
    EXPECT_EQ(moves[0], 4);
    EXPECT_EQ(moves[2], 4);
    EXPECT_EQ(moves[3], 99);
}

// A winding path cut at buffer ends that fall before, on and after whole words of moves: the written moves are
// the path's first ones in order, and the byte after them is untouched.
TEST(PathFinder, APathCutShortKeepsItsFirstMovesInOrder) {
    TestGrid grid(9, 9);
    for (int32_t wall = 1; wall < 9; wall += 2) {
        for (int32_t row = 0; row < 8; ++row) grid.at(wall, wall % 4 == 1 ? row : row + 1) = 1;
    }
    const Moves whole = findPath(grid, 0, 0, 8, 8);
    ASSERT_EQ(whole, referenceFindPath(grid.cells, 9, 9, 0, 0, 8, 8));
    const auto count = static_cast<int32_t>(whole.size());
    ASSERT_GT(count, 40);
    const MathYebTileGrid view = grid.view();
    for (const int32_t capacity : {1, 7, 8, 9, 16, 17, 23, count - 1, count}) {
        Moves moves(static_cast<size_t>(capacity) + 1, 99);
        EXPECT_EQ(AIFindPath(&view, 0, 0, 8, 8, moves.data(), capacity), count) << "capacity " << capacity;
        EXPECT_EQ(Moves(moves.begin(), moves.begin() + capacity), Moves(whole.begin(), whole.begin() + capacity))
            << "capacity " << capacity;
        EXPECT_EQ(moves.back(), 99) << "capacity " << capacity;
    }
}

// Random grids against the plain transcription of the search: the same path, move for move, including
// every tie the heap decides.
TEST(PathFinder, MatchesThePlainSearchOnRandomGrids) {
    std::mt19937 random(20240607);
    int paths = 0;
    for (int round = 0; round < 400; ++round) {
        const int32_t columns = 1 + static_cast<int32_t>(random() % 40);
        const int32_t rows = 1 + static_cast<int32_t>(random() % 40);
        const uint32_t wallPercent = random() % 45;
        TestGrid grid(columns, rows);
        for (int16_t& cell : grid.cells) {
            const uint32_t roll = random() % 100;
            cell = roll < wallPercent ? static_cast<int16_t>(1 + random() % 3) : static_cast<int16_t>(-(roll % 2));
        }
        const auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
        const int32_t sc = pick(columns), sr = pick(rows), gc = pick(columns), gr = pick(rows);
        const Moves expected = referenceFindPath(grid.cells, columns, rows, sc, sr, gc, gr);
        ASSERT_EQ(findPath(grid, sc, sr, gc, gr), expected) << "round " << round;
        ASSERT_EQ(findNext(grid, sc, sr, gc, gr), expected.empty() ? uint8_t{MATHYEB_NO_MOVE} : expected.front());
        paths += expected.empty() ? 0 : 1;
    }
    EXPECT_GT(paths, 100);  // the rounds exercise real searches, not only refusals
}

// Wider grids, among them widths whose reciprocal is rounded so that a cell at the start of a row seems to end
// the row before: the rows and columns the search works out must still be the plain ones.
TEST(PathFinder, MatchesThePlainSearchOnWideGrids) {
    std::mt19937 random(49);
    for (const int32_t columns : {49, 98, 103, 107, 161, 187, 256}) {
        for (int round = 0; round < 20; ++round) {
            const int32_t rows = 2 + static_cast<int32_t>(random() % 30);
            TestGrid grid(columns, rows);
            for (int16_t& cell : grid.cells) cell = random() % 100 < 20 ? 1 : 0;
            const auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
            const int32_t sc = pick(columns), sr = pick(rows), gc = pick(columns), gr = pick(rows);
            const Moves expected = referenceFindPath(grid.cells, columns, rows, sc, sr, gc, gr);
            ASSERT_EQ(findPath(grid, sc, sr, gc, gr), expected) << columns << " x " << rows << ", round " << round;
        }
    }
}

// Rows of many thousand cells, where the row of a cell is worked out from a large cell number.
TEST(PathFinder, MatchesThePlainSearchOnLongRows) {
    struct Shape {
        int32_t columns, rows;
    };
    std::mt19937 random(1234);
    for (const Shape shape : {Shape{70001, 3}, Shape{65537, 4}, Shape{40961, 6}}) {
        TestGrid grid(shape.columns, shape.rows);
        for (int16_t& cell : grid.cells) cell = random() % 100 < 12 ? 1 : 0;
        for (int32_t column = 0; column < shape.columns; ++column)
            grid.at(column, shape.rows - 1) = 0;  // a way through
        const int32_t gc = shape.columns - 1 - static_cast<int32_t>(random() % 50);
        const int32_t gr = shape.rows - 1;
        const Moves expected = referenceFindPath(grid.cells, shape.columns, shape.rows, 3, 0, gc, gr);
        ASSERT_GT(expected.size(), static_cast<size_t>(shape.columns / 2));
        EXPECT_EQ(findPath(grid, 3, 0, gc, gr), expected) << shape.columns << " x " << shape.rows;
        // Back toward the start from the far end, against the other direction of the rows.
        const Moves back = referenceFindPath(grid.cells, shape.columns, shape.rows, gc, gr, 3, 0);
        EXPECT_EQ(findPath(grid, gc, gr, 3, 0), back) << shape.columns << " x " << shape.rows;
    }
}

// Following any returned path from the start reaches the goal over open cells without cutting a corner.
TEST(PathFinder, PathsAreWalkable) {
    static constexpr int32_t dc[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    static constexpr int32_t dr[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    std::mt19937 random(77);
    for (int round = 0; round < 50; ++round) {
        TestGrid grid(60, 60);
        for (int16_t& cell : grid.cells) cell = random() % 100 < 30 ? 1 : 0;
        grid.at(0, 0) = 0;
        grid.at(59, 59) = 0;
        const Moves moves = findPath(grid, 0, 0, 59, 59);
        int32_t c = 0, r = 0;
        for (uint8_t move : moves) {
            ASSERT_LT(move, 8);
            const int32_t nc = c + dc[move], nr = r + dr[move];
            ASSERT_EQ(grid.at(nc, nr), 0);
            ASSERT_EQ(grid.at(nc, r), 0);
            ASSERT_EQ(grid.at(c, nr), 0);
            c = nc;
            r = nr;
        }
        if (!moves.empty()) {
            EXPECT_EQ(std::make_pair(c, r), std::make_pair(59, 59));
        }
    }
}

}  // namespace
