// A* over the 8-connected cell grid: costs 10 straight and 14 diagonal, Manhattan heuristic times 10, no
// cutting of corners, a binary heap as open list, and a stop as soon as the goal is opened. The heuristic
// overestimates diagonals and the search stops early, so the path depends on the exact order of the heap:
// sifting down moves an entry below children of equal F, a new entry rises past parents of equal F, an
// improved entry rises only past strictly greater ones. Each cell holds its heap position, which finds an
// improved entry in the same place a scan of the heap would.
//
// The work memory of a search stays with its thread for the next one, and a cell counts as untouched unless it
// carries the stamp of the running search: a search costs what it visits, not the size of the grid.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mathlib/math_yeb.h"

namespace {

// A cell's mark: the stamp of the search that last touched it, then its state, then the direction of the move
// from its parent. Within the running search one subtraction from the search's base and one unsigned comparison
// tell each state apart; a mark under an older stamp reads as untouched.
constexpr uint32_t DirectionBits = 3;
constexpr uint32_t StateShift = DirectionBits;
constexpr uint32_t OpenMark = 1u << StateShift;
constexpr uint32_t ClosedMark = 2u << StateShift;
constexpr uint32_t StampShift = StateShift + 2;
constexpr uint32_t DirectionMask = (1u << DirectionBits) - 1;

// Column and row offsets of each direction code.
constexpr int32_t DirectionDc[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t DirectionDr[8] = {0, -1, -1, -1, 0, 1, 1, 1};

struct HeapEntry {
    int32_t f;
    int32_t cell;
};

// What a neighbour test reads, eight bytes a cell so that the three rows around an expansion share cache lines;
// the heap positions, written at every step of a sift, live apart.
struct CellWork {
    uint32_t mark;
    int32_t g;  // valid while the cell is open or closed
};

// Grids larger than this give their work memory back after the search instead of keeping it.
constexpr size_t MostKeptCells = size_t{1} << 22;

// One block for cells, heap positions and heap, kept by the thread between searches.
class WorkMemory {
  public:
    WorkMemory() = default;
    WorkMemory(const WorkMemory&) = delete;
    WorkMemory& operator=(const WorkMemory&) = delete;
    ~WorkMemory() { std::free(block_); }

    // Room for cellCount cells with every mark older than the returned base; 0 when there is no memory.
    uint32_t begin(size_t cellCount) {
        if (cellCount > capacity_) {
            std::free(block_);
            capacity_ = 0;
            block_ =
                std::calloc(1, cellCount * (sizeof(CellWork) + sizeof(int32_t)) + (cellCount + 1) * sizeof(HeapEntry));
            if (block_ == nullptr) return 0;
            capacity_ = cellCount;
            stamp_ = 0;
        }
        if (++stamp_ == uint32_t{1} << (32 - StampShift)) {  // the stamps ran out: make every cell untouched again
            std::memset(block_, 0, capacity_ * sizeof(CellWork));
            stamp_ = 1;
        }
        return stamp_ << StampShift;
    }
    void end() {
        if (capacity_ <= MostKeptCells) return;
        std::free(block_);
        block_ = nullptr;
        capacity_ = 0;
    }
    CellWork* cells() const { return static_cast<CellWork*>(block_); }
    int32_t* heapPositions() const { return reinterpret_cast<int32_t*>(cells() + capacity_); }
    HeapEntry* heap() const { return reinterpret_cast<HeapEntry*>(heapPositions() + capacity_); }

  private:
    void* block_ = nullptr;
    size_t capacity_ = 0;
    uint32_t stamp_ = 0;
};

thread_local WorkMemory workMemory;

// Divides a cell number by the row length with one multiplication and one shift: every expansion needs its row,
// and a division would cost more than the rest of the arithmetic together. The multiplier is the quotient of
// 2^(31 + s) by the row length rounded up, where 2^s is the smallest power of two not below the row length; its
// error, at most 2^s over that power, is too small to move the quotient of any dividend below 2^31.
class RowDivider {
  public:
    explicit RowDivider(int32_t columns) {
        if (columns <= 0) return;
        const auto divisor = static_cast<uint64_t>(columns);
        while ((uint64_t{1} << shift_) < divisor) ++shift_;
        shift_ += 31;
        multiplier_ = ((uint64_t{1} << shift_) + divisor - 1) / divisor;
    }
    int32_t divide(int32_t index) const {
        return static_cast<int32_t>((static_cast<uint64_t>(index) * multiplier_) >> shift_);
    }

  private:
    uint64_t multiplier_ = 0;
    uint32_t shift_ = 0;
};

class Search {
  public:
    Search(const MathYebTileGrid& grid, int32_t goalCol, int32_t goalRow)
        : cells_(grid.cells),
          columns_(grid.columns),
          rows_(grid.rows),
          goalCol_(goalCol),
          goalRow_(goalRow),
          rowDivider_(grid.columns) {}
    ~Search() { workMemory.end(); }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Runs the search from start; false when there is no path or no work memory.
    bool run(int32_t startCol, int32_t startRow);
    // After a successful run: the moves from the goal back to the start, last move first, and their count. The
    // moves lie in the heap's memory, which the search no longer needs, so that the parents are followed once.
    struct Trail {
        const uint8_t* moves;
        int32_t count;
    };
    Trail walkBack() const;

  private:
    int32_t cellIndex(int32_t col, int32_t row) const { return row * columns_ + col; }
    int32_t rowOf(int32_t index) const { return rowDivider_.divide(index); }
    bool blocked(int32_t index) const { return cells_[index] > 0; }
    int32_t heuristic(int32_t col, int32_t row) const {
        return 10 * (std::abs(col - goalCol_) + std::abs(row - goalRow_));
    }
    // Distance of a mark from the search's base: below OpenMark for a cell untouched in this search (a mark of
    // an older search wraps around to a large number), then the open and the closed range.
    uint32_t markOffset(int32_t index) const { return work_[index].mark - base_; }
    static bool isOpen(uint32_t offset) { return offset - OpenMark < OpenMark; }
    static bool isClosed(uint32_t offset) { return offset - ClosedMark < OpenMark; }
    void place(int32_t position, HeapEntry entry) {
        heap_[position] = entry;
        heapPositions_[entry.cell] = position;
    }
    void siftDown(HeapEntry moving);
    // A new entry rises past parents of equal F, an improved one only past greater ones.
    void siftUpNew(int32_t position, HeapEntry moving);
    void siftUpImproved(int32_t position, HeapEntry moving);
    // Opens or improves neighbour n (column c, row r) reached with cost g by a move in direction. Inlined at
    // each of its eight calls, where the direction and the offsets are constants.
    [[gnu::always_inline]] void relax(int32_t n, int32_t c, int32_t r, int32_t g, uint32_t direction);
    // Neighbours in visiting order: rows from north to south, within a row columns from west to east.
    void visitNeighbours(int32_t current);

    const int16_t* cells_;
    int32_t columns_;
    int32_t rows_;
    int32_t goalCol_;
    int32_t goalRow_;
    RowDivider rowDivider_;
    int32_t start_ = 0;
    int32_t heapCount_ = 0;
    uint32_t base_ = 0;  // the running search's stamp, shifted into place in a mark
    CellWork* work_ = nullptr;
    int32_t* heapPositions_ = nullptr;
    HeapEntry* heap_ = nullptr;  // positions 1 to heapCount_
};

bool Search::run(int32_t startCol, int32_t startRow) {
    const size_t cellCount = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    if (cellCount >= static_cast<size_t>(INT32_MAX)) return false;  // cells are numbered in int32
    base_ = workMemory.begin(cellCount);
    if (base_ == 0) return false;
    work_ = workMemory.cells();
    heapPositions_ = workMemory.heapPositions();
    heap_ = workMemory.heap();

    start_ = cellIndex(startCol, startRow);
    work_[start_] = CellWork{base_ | OpenMark, 0};
    place(1, {0, start_});
    heapCount_ = 1;
    const int32_t goal = cellIndex(goalCol_, goalRow_);
    for (;;) {
        const int32_t current = heap_[1].cell;
        work_[current].mark += ClosedMark - OpenMark;
        // The last entry takes the first position and sinks from there.
        const HeapEntry last = heap_[heapCount_];
        --heapCount_;
        if (heapCount_ > 0) siftDown(last);
        visitNeighbours(current);
        // The goal is not taken from the heap: opening it ends the search.
        if (isOpen(markOffset(goal))) return true;
        if (heapCount_ == 0) return false;
    }
}

// The moving entry is held aside while the entries it passes shift into the hole it leaves.
void Search::siftDown(HeapEntry moving) {
    int32_t u = 1;
    for (;;) {
        const int32_t child = 2 * u;
        int32_t v = u;
        int32_t vf = moving.f;
        if (child <= heapCount_ && vf >= heap_[child].f) {
            v = child;
            vf = heap_[child].f;
        }
        if (child + 1 <= heapCount_ && vf >= heap_[child + 1].f) v = child + 1;
        if (v == u) break;
        place(u, heap_[v]);
        u = v;
    }
    place(u, moving);
}

void Search::siftUpNew(int32_t position, HeapEntry moving) {
    while (position > 1 && heap_[position / 2].f >= moving.f) {
        place(position, heap_[position / 2]);
        position /= 2;
    }
    place(position, moving);
}

void Search::siftUpImproved(int32_t position, HeapEntry moving) {
    while (position > 1 && moving.f < heap_[position / 2].f) {
        place(position, heap_[position / 2]);
        position /= 2;
    }
    place(position, moving);
}

inline void Search::relax(int32_t n, int32_t c, int32_t r, int32_t g, uint32_t direction) {
    CellWork& w = work_[n];
    const uint32_t offset = w.mark - base_;
    if (isClosed(offset)) return;
    if (isOpen(offset)) {
        if (g >= w.g) return;
        w.mark = base_ | OpenMark | direction;
        w.g = g;
        siftUpImproved(heapPositions_[n], {g + heuristic(c, r), n});
    } else {
        w.mark = base_ | OpenMark | direction;
        w.g = g;
        ++heapCount_;
        siftUpNew(heapCount_, {g + heuristic(c, r), n});
    }
}

void Search::visitNeighbours(int32_t current) {
    const int32_t row = rowOf(current);
    const int32_t col = current - row * columns_;
    const int32_t g = work_[current].g;
    const int32_t w = columns_;
    // Which straight neighbours exist and are open; a diagonal needs both straight neighbours beside it open.
    const bool hasN = row > 0;
    const bool hasS = row < rows_ - 1;
    const bool hasW = col > 0;
    const bool hasE = col < columns_ - 1;
    const bool openN = hasN && !blocked(current - w);
    const bool openS = hasS && !blocked(current + w);
    const bool openW = hasW && !blocked(current - 1);
    const bool openE = hasE && !blocked(current + 1);
    if (openN && openW && !blocked(current - w - 1)) relax(current - w - 1, col - 1, row - 1, g + 14, 1);
    if (openN) relax(current - w, col, row - 1, g + 10, 2);
    if (openN && openE && !blocked(current - w + 1)) relax(current - w + 1, col + 1, row - 1, g + 14, 3);
    if (openW) relax(current - 1, col - 1, row, g + 10, 0);
    if (openE) relax(current + 1, col + 1, row, g + 10, 4);
    if (openS && openW && !blocked(current + w - 1)) relax(current + w - 1, col - 1, row + 1, g + 14, 7);
    if (openS) relax(current + w, col, row + 1, g + 10, 6);
    if (openS && openE && !blocked(current + w + 1)) relax(current + w + 1, col + 1, row + 1, g + 14, 5);
}

Search::Trail Search::walkBack() const {
    const CellWork* work = work_;
    auto* const moves = reinterpret_cast<uint8_t*>(heap_);
    int32_t count = 0;
    for (int32_t cell = cellIndex(goalCol_, goalRow_); cell != start_;) {
        const uint32_t direction = work[cell].mark & DirectionMask;
        moves[count++] = static_cast<uint8_t>(direction);
        cell -= DirectionDr[direction] * columns_ + DirectionDc[direction];
    }
    return {moves, count};
}

bool refused(const MathYebTileGrid& grid, int32_t startCol, int32_t startRow, int32_t goalCol, int32_t goalRow) {
    const auto offGrid = [&](int32_t col, int32_t row) {
        return col < 0 || row < 0 || col >= grid.columns || row >= grid.rows;
    };
    if (startCol == goalCol && startRow == goalRow) return true;
    if (offGrid(startCol, startRow) || offGrid(goalCol, goalRow)) return true;
    return grid.cells[static_cast<size_t>(goalRow) * static_cast<size_t>(grid.columns) + static_cast<size_t>(goalCol)] >
           0;
}

}  // namespace

extern "C" {

int32_t AIFindPath(const MathYebTileGrid* grid, int32_t startCol, int32_t startRow, int32_t goalCol, int32_t goalRow,
                   uint8_t* moves, int32_t capacity) {
    if (refused(*grid, startCol, startRow, goalCol, goalRow)) return 0;
    Search search(*grid, goalCol, goalRow);
    if (!search.run(startCol, startRow)) return 0;
    const Search::Trail trail = search.walkBack();
    const int32_t written = moves == nullptr ? 0 : std::min(trail.count, capacity);
    for (int32_t i = 0; i < written; ++i) moves[i] = trail.moves[trail.count - 1 - i];
    return trail.count;
}

uint8_t AIFindNext(const MathYebTileGrid* grid, int32_t startCol, int32_t startRow, int32_t goalCol, int32_t goalRow) {
    if (refused(*grid, startCol, startRow, goalCol, goalRow)) return MATHYEB_NO_MOVE;
    Search search(*grid, goalCol, goalRow);
    if (!search.run(startCol, startRow)) return MATHYEB_NO_MOVE;
    const Search::Trail trail = search.walkBack();
    return trail.moves[trail.count - 1];
}

}  // extern "C"
