#pragma once
// An early, exact "no path" for a request whose goal lies in a small closed region, such as a character ringed
// by a crowd. The path finder learns the same only after opening every cell it can reach from the start, often
// the whole map; flooding from the goal side runs out after a handful of cells. The same flood tells a small
// closed region (a shut room) from open ground for a walker's way out of a solid.
#include <cstdint>
#include <functional>

#include "game/map.h"

namespace yeb {

// The most cells goalSealedOff visits before it gives up and leaves the answer to the search: enough for the
// pockets crowds leave, small beside a search that does find its goal.
inline constexpr std::int32_t SealedGoalBudget = 256;

// True when the path finder, searching grid from the start cell, certainly cannot reach the goal cell: the open
// cells joined side by side to the goal (cells at 0 or below) run out within SealedGoalBudget without one of
// them lying beside the start. False otherwise, also when either cell is off the grid, they are the same cell
// or the goal is blocked (the search refuses those itself). The grid is left as it was found.
bool goalSealedOff(TileGrid& grid, std::int32_t startCol, std::int32_t startRow, std::int32_t goalCol,
                   std::int32_t goalRow);

// Whether a cell (column, row) that the grid leaves open is shut all the same (a closed door's).
using ShutCell = std::function<bool(std::int32_t, std::int32_t)>;

// How many cells the open region of the cell holds (the cells at 0 or below that shut leaves open, joined side by
// side), counting no further than SealedGoalBudget: the budget itself for a region at least as large, such as a
// map's open ground; 0 for a cell off the grid or shut. The grid is left as it was found.
std::int32_t openRegionSize(TileGrid& grid, std::int32_t col, std::int32_t row, const ShutCell& shut);

}  // namespace yeb
