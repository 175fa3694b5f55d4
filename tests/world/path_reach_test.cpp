/*
 * Checks goalSealedOff, which floods the open cells around a goal and answers true when that
 * region is closed and does not meet the start. True promises that the search would find no path,
 * while false alone promises nothing, because the flood gives up beyond its budget and leaves some
 * requests to the search. Drawn grids cover the chosen cases, and many small random grids are
 * compared with referenceFindPath.
 */
#include "world/path_reach.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/reference_path_finder.h"

namespace yeb::test {
namespace {

// A start or goal missing from the drawing stays at -1, which is off the grid.
struct DrawnGrid {
    TileGrid grid;
    std::int32_t startCol = -1, startRow = -1, goalCol = -1, goalRow = -1;

    bool sealed() { return goalSealedOff(grid, startCol, startRow, goalCol, goalRow); }
};

// '#' a wall (16), '.' open at 0, '-' open below 0, 'S' the start (open), 's' the start on a wall, 'G' the goal.
// inField: the drawing is the top-left corner of a 40 x 40 grid of open cells, more than the flood may visit.
DrawnGrid draw(std::vector<std::string> lines, bool inField) {
    // Only here may the lines differ in length, since each is padded to 40. Otherwise the first
    // line sets the width and the others must match it.
    if (inField) {
        for (std::string& line : lines) line.resize(40, '.');
        lines.resize(40, std::string(40, '.'));
    }
    DrawnGrid d;
    // resize takes the last column and the last row, not the counts, hence the - 1.
    d.grid.resize(static_cast<std::int32_t>(lines[0].size()) - 1, static_cast<std::int32_t>(lines.size()) - 1);
    for (std::int32_t row = 0; row < d.grid.rows; ++row) {
        for (std::int32_t col = 0; col < d.grid.columns; ++col) {
            const char mark = lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            // The goal and a capital S fall through to 0 and are open; a small s keeps the wall's
            // 16 under the start.
            d.grid.at(col, row) = mark == '#' || mark == 's' ? 16 : mark == '-' ? -1 : 0;
            if (mark == 'S' || mark == 's') d.startCol = col, d.startRow = row;
            if (mark == 'G') d.goalCol = col, d.goalRow = row;
        }
    }
    return d;
}

struct SealCase {
    const char* name;
    std::vector<std::string> lines;
    bool inField;
    bool sealed;
};

TEST(GoalSealedOff, AnswersNoPathOnlyWhereTheSearchFindsNone) {
    // Steps cross sides only: in the third case the goal's four neighbours are walls, and the open
    // cells at its corners do not help. A start on a wall still counts as met when the region
    // touches it. In the last case there is no path either, but the flood begins at the goal and
    // would have to cover almost all of the 1600 cells, so it gives up and answers false.
    const SealCase cases[] = {
        {"a goal ringed by walls", {"S.....", ".####.", ".#G-#.", ".####."}, true, true},
        {"a goal in a room with a gap in its wall", {"S.....", ".####.", ".#G-#.", ".##.#."}, true, false},
        {"a goal whose open cells meet the field only across corners",
         {"S....", ".#.#.", "..#..", ".#G#.", "..#.."},
         true,
         true},
        {"open cells below 0 lead from the goal to the start", {"S#####", "-#G--#", "----##", "######"}, false, false},
        {"the goal's region meets a start standing on a wall", {"####", "#s.#", "##G#", "####"}, false, false},
        {"a start ringed by walls: the goal's region is too large to flood", {"###..G", "#S#", "###"}, true, false},
    };
    for (const SealCase& c : cases) {
        DrawnGrid d = draw(c.lines, c.inField);
        const std::vector<std::int16_t> before = d.grid.cells;
        EXPECT_EQ(d.sealed(), c.sealed) << c.name;
        EXPECT_EQ(d.grid.cells, before) << c.name << ": the grid is left as it was found";
        const bool searchFinds =
            !referenceFindPath(d.grid.cells, d.grid.columns, d.grid.rows, d.startCol, d.startRow, d.goalCol, d.goalRow)
                 .empty();
        // Checked in one direction only: an answer of false may still go with a search that finds
        // nothing, as in the last case.
        if (c.sealed) {
            EXPECT_FALSE(searchFinds) << c.name;
        }
    }
}

TEST(GoalSealedOff, LeavesTheRequestsTheSearchRefusesToIt) {
    // The goal at (2, 2) is ringed by walls, so a flood alone would call it sealed off from a
    // start outside the grid; false shows that the request is turned down first. The drawing is 6
    // by 4, which makes column 6 the first one outside.
    DrawnGrid d = draw({"S.....", ".####.", ".#G-#.", ".####."}, false);
    const struct {
        const char* name;
        std::int32_t startCol, startRow, goalCol, goalRow;
    } requests[] = {
        {"the goal is the start", 2, 2, 2, 2},      {"the goal is on a wall", 0, 0, 1, 1},
        {"the goal is off the grid", 0, 0, 6, 2},   {"the goal is above the grid", 0, 0, 2, -1},
        {"the start is off the grid", -1, 0, 2, 2},
    };
    for (const auto& r : requests) {
        EXPECT_FALSE(goalSealedOff(d.grid, r.startCol, r.startRow, r.goalCol, r.goalRow)) << r.name;
    }
}

// On grids no larger than the flood's budget the flood never gives up, so its answer must be exactly the
// search's: sealed off for every request the search answers with no path, and for no other.
TEST(GoalSealedOff, MatchesThePlainSearchOnRandomGridsWithinItsBudget) {
    // The fixed seed repeats the same draws on every run, so a round number in a failure message
    // can be found again.
    std::mt19937 random(515);
    int sealedCount = 0;
    int joinedCount = 0;
    for (int round = 0; round < 3000; ++round) {
        const auto pick = [&](std::uint32_t n) { return static_cast<std::int32_t>(random() % n); };
        TileGrid grid;
        // The arguments are last indices from 0 to 15, so a grid has 1 to 256 cells and the picks
        // of a column or row below never divide by zero.
        grid.resize(pick(16), pick(16));
        ASSERT_LE(grid.cells.size(), static_cast<std::size_t>(SealedGoalBudget));
        const std::uint32_t wallPercent = random() % 60;
        for (std::int16_t& cell : grid.cells) {
            // Walls get 1 to 3 and open cells 0 or -1. With wallPercent at 30, a roll of 12 makes
            // a wall, 45 gives -1 and 46 gives 0.
            const std::uint32_t roll = random() % 100;
            cell = roll < wallPercent ? static_cast<std::int16_t>(1 + random() % 3)
                                      : static_cast<std::int16_t>(-(roll % 2));
        }
        const std::int32_t sc = pick(static_cast<std::uint32_t>(grid.columns));
        const std::int32_t sr = pick(static_cast<std::uint32_t>(grid.rows));
        const std::int32_t gc = pick(static_cast<std::uint32_t>(grid.columns));
        const std::int32_t gr = pick(static_cast<std::uint32_t>(grid.rows));
        // A start on a wall is not skipped, so the two must agree on that case as well.
        if ((sc == gc && sr == gr) || grid.at(gc, gr) > 0) continue;  // refused by both
        const std::vector<std::int16_t> before = grid.cells;
        const bool noPath = referenceFindPath(grid.cells, grid.columns, grid.rows, sc, sr, gc, gr).empty();
        ASSERT_EQ(goalSealedOff(grid, sc, sr, gc, gr), noPath) << "round " << round;
        ASSERT_EQ(grid.cells, before) << "round " << round;
        (noPath ? sealedCount : joinedCount) += 1;
    }
    EXPECT_GT(sealedCount, 200);  // both answers are exercised, not only one
    EXPECT_GT(joinedCount, 200);
}

}  // namespace
}  // namespace yeb::test
