#include "world/path_reach.h"

#include <array>
#include <cstdint>

namespace yeb {

namespace {

// A diagonal move of the search needs both cells beside it open, so whatever it reaches is also joined side by
// side: the cells it can reach from the start are the start and the open region of each open cell beside it.
// The goal is reachable exactly when its open region holds a cell beside the start.
class GoalFlood {
  public:
    GoalFlood(TileGrid& grid, std::int32_t start) : grid_(grid), start_(start) {}
    // Puts the marks' cells back as they were.
    ~GoalFlood() {
        for (std::int32_t k = 0; k < count_; ++k)
            grid_.cells[static_cast<std::size_t>(visited_[k].cell)] = visited_[k].value;
    }
    GoalFlood(const GoalFlood&) = delete;
    GoalFlood& operator=(const GoalFlood&) = delete;

    enum class Outcome { Sealed, Joined, OverBudget };

    Outcome run(std::int32_t goal) {
        mark(goal);
        for (std::int32_t next = 0; next < count_; ++next) {
            const std::int32_t cell = visited_[next].cell;
            const std::int32_t col = cell % grid_.columns;
            const std::int32_t row = cell / grid_.columns;
            const bool sides[4] = {row > 0, col > 0, col < grid_.columns - 1, row < grid_.rows - 1};
            const std::int32_t steps[4] = {-grid_.columns, -1, 1, grid_.columns};
            for (int k = 0; k < 4; ++k) {
                if (!sides[k]) continue;
                const std::int32_t beside = cell + steps[k];
                if (beside == start_) return Outcome::Joined;
                if (grid_.cells[static_cast<std::size_t>(beside)] > 0) continue;  // blocked, or marked already
                if (count_ == SealedGoalBudget) return Outcome::OverBudget;
                mark(beside);
            }
        }
        return Outcome::Sealed;
    }

  private:
    // A visited cell is marked blocked so that it is not taken twice; its value is kept to put back.
    void mark(std::int32_t cell) {
        std::int16_t& value = grid_.cells[static_cast<std::size_t>(cell)];
        visited_[count_++] = {cell, value};
        value = 1;
    }

    struct Visited {
        std::int32_t cell;
        std::int16_t value;
    };
    TileGrid& grid_;
    std::int32_t start_;
    std::array<Visited, SealedGoalBudget> visited_{};
    std::int32_t count_ = 0;
};

}  // namespace

bool goalSealedOff(TileGrid& grid, std::int32_t startCol, std::int32_t startRow, std::int32_t goalCol,
                   std::int32_t goalRow) {
    const auto onGrid = [&](std::int32_t col, std::int32_t row) {
        return col >= 0 && row >= 0 && col < grid.columns && row < grid.rows;
    };
    if (!onGrid(startCol, startRow) || !onGrid(goalCol, goalRow)) return false;
    if (startCol == goalCol && startRow == goalRow) return false;
    if (grid.at(goalCol, goalRow) > 0) return false;
    if (grid.cells.size() >= static_cast<std::size_t>(INT32_MAX)) return false;  // cells are numbered in int32
    GoalFlood flood(grid, startRow * grid.columns + startCol);
    return flood.run(goalRow * grid.columns + goalCol) == GoalFlood::Outcome::Sealed;
}

}  // namespace yeb
