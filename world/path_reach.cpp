#include "world/path_reach.h"

#include <array>
#include <cstdint>

namespace yeb {

namespace {

// Floods the open cells joined side by side to a first one, at most SealedGoalBudget of them, marking each
// blocked as it takes it, so that it is not taken twice, and putting the marks' cells back as they were when
// it ends.
class RegionFlood {
  public:
    explicit RegionFlood(TileGrid& grid) : grid_(grid) {}
    ~RegionFlood() {
        for (std::int32_t k = 0; k < count_; ++k)
            grid_.cells[static_cast<std::size_t>(visited_[k].cell)] = visited_[k].value;
    }
    RegionFlood(const RegionFlood&) = delete;
    RegionFlood& operator=(const RegionFlood&) = delete;

    enum class Outcome { Sealed, Joined, OverBudget };

    // From first, over the open cells that shut(col, row) leaves open, until a cell beside one of them is
    // target (-1 none): Joined; or the region's cells run out (Sealed; count() holds them) or pass the budget.
    template <class Shut>
    Outcome run(std::int32_t first, std::int32_t target, const Shut& shut) {
        mark(first);
        for (std::int32_t next = 0; next < count_; ++next) {
            const std::int32_t cell = visited_[next].cell;
            const std::int32_t col = cell % grid_.columns;
            const std::int32_t row = cell / grid_.columns;
            const bool sides[4] = {row > 0, col > 0, col < grid_.columns - 1, row < grid_.rows - 1};
            const std::int32_t steps[4] = {-grid_.columns, -1, 1, grid_.columns};
            const std::int32_t cols[4] = {col, col - 1, col + 1, col};
            const std::int32_t rows[4] = {row - 1, row, row, row + 1};
            for (int k = 0; k < 4; ++k) {
                if (!sides[k]) continue;
                const std::int32_t beside = cell + steps[k];
                if (beside == target) return Outcome::Joined;
                if (grid_.cells[static_cast<std::size_t>(beside)] > 0) continue;  // blocked, or marked already
                if (shut(cols[k], rows[k])) continue;
                if (count_ == SealedGoalBudget) return Outcome::OverBudget;
                mark(beside);
            }
        }
        return Outcome::Sealed;
    }
    std::int32_t count() const { return count_; }

  private:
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
    std::array<Visited, SealedGoalBudget> visited_{};
    std::int32_t count_ = 0;
};

bool onGrid(const TileGrid& grid, std::int32_t col, std::int32_t row) {
    return col >= 0 && row >= 0 && col < grid.columns && row < grid.rows;
}

// Cells are numbered in int32.
bool numbered(const TileGrid& grid) {
    return grid.cells.size() < static_cast<std::size_t>(INT32_MAX);
}

}  // namespace

// A diagonal move of the search needs both cells beside it open, so whatever it reaches is also joined side by
// side: the cells it can reach from the start are the start and the open region of each open cell beside it.
// The goal is reachable exactly when its open region holds a cell beside the start.
bool goalSealedOff(TileGrid& grid, std::int32_t startCol, std::int32_t startRow, std::int32_t goalCol,
                   std::int32_t goalRow) {
    if (!onGrid(grid, startCol, startRow) || !onGrid(grid, goalCol, goalRow)) return false;
    if (startCol == goalCol && startRow == goalRow) return false;
    if (grid.at(goalCol, goalRow) > 0) return false;
    if (!numbered(grid)) return false;
    RegionFlood flood(grid);
    const auto none = [](std::int32_t, std::int32_t) { return false; };
    return flood.run(goalRow * grid.columns + goalCol, startRow * grid.columns + startCol, none) ==
           RegionFlood::Outcome::Sealed;
}

std::int32_t openRegionSize(TileGrid& grid, std::int32_t col, std::int32_t row, const ShutCell& shut) {
    if (!onGrid(grid, col, row) || grid.at(col, row) > 0 || shut(col, row)) return 0;
    if (!numbered(grid)) return SealedGoalBudget;
    RegionFlood flood(grid);
    if (flood.run(row * grid.columns + col, -1, shut) == RegionFlood::Outcome::OverBudget) return SealedGoalBudget;
    return flood.count();
}

}  // namespace yeb
