// A* over the 8-connected cell grid: costs 10 straight and 14 diagonal, Manhattan heuristic times 10, no
// cutting of corners, a binary heap as open list, and a stop as soon as the goal is opened. The heuristic
// overestimates diagonals and the search stops early, so the path depends on the exact order of the heap:
// sifting down moves an entry below children of equal F, a new entry rises past parents of equal F, an
// improved entry rises only past strictly greater ones. Each cell holds its heap position, which finds an
// improved entry in the same place a scan of the heap would.
//
// The work memory of a search stays with its thread for the next one, and a cell counts as untouched unless it
// carries the stamp of the running search: a search costs what it visits, not the size of the grid.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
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

// Distance of a mark from a search's base: below OpenMark for a cell untouched in that search (a mark of an
// older search wraps around to a large number), then the open and the closed range.
bool isOpen(uint32_t offset) {
    return offset - OpenMark < OpenMark;
}
bool isClosed(uint32_t offset) {
    return offset - ClosedMark < OpenMark;
}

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
                allocateZeroed(cellCount * (sizeof(CellWork) + sizeof(int32_t)) + (cellCount + 1) * sizeof(HeapEntry));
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
    // A large map's search opens rows far apart in this block, each on a page of its own: the block is placed on
    // whole 2-MiB blocks that the kernel is asked to back with large pages (a hint it may refuse), so that the
    // rows do not each cost a walk of the page tables.
    static void* allocateZeroed(size_t bytes) {
        constexpr size_t LargePage = size_t{2} << 20;
        if (bytes < LargePage / 2) return std::calloc(1, bytes);
        if (bytes > SIZE_MAX / 2) return nullptr;
        const size_t rounded = (bytes + LargePage - 1) / LargePage * LargePage;
        void* block = std::aligned_alloc(LargePage, rounded);
        if (block == nullptr) return nullptr;
        madvise(block, rounded, MADV_HUGEPAGE);
        std::memset(block, 0, bytes);
        return block;
    }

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

// The open list: a binary heap of entries by F whose cells know their positions in it. The search holds it as
// a local, so that the compiler keeps its count in a register across the stores into the heap.
class OpenHeap {
  public:
    OpenHeap(HeapEntry* heap, int32_t* positions) : heap_(heap), positions_(positions) {}

    int32_t count() const { return count_; }
    int32_t topCell() const { return heap_[1].cell; }
    // The last entry takes the first position and sinks from there.
    void pop() {
        const HeapEntry last = heap_[count_];
        --count_;
        if (count_ > 0) siftDown(last);
    }
    // A new entry rises past parents of equal F, an improved one only past greater ones.
    void push(HeapEntry entry) {
        int32_t position = ++count_;
        while (position > 1 && heap_[position / 2].f >= entry.f) {
            place(position, heap_[position / 2]);
            position /= 2;
        }
        place(position, entry);
    }
    void improve(HeapEntry entry) {
        int32_t position = positions_[entry.cell];
        while (position > 1 && entry.f < heap_[position / 2].f) {
            place(position, heap_[position / 2]);
            position /= 2;
        }
        place(position, entry);
    }

  private:
    void place(int32_t position, HeapEntry entry) {
        heap_[position] = entry;
        positions_[entry.cell] = position;
    }
    // The moving entry is held aside while the entries it passes shift into the hole it leaves.
    void siftDown(HeapEntry moving) {
        int32_t u = 1;
        for (;;) {
            const int32_t child = 2 * u;
            int32_t v = u;
            int32_t vf = moving.f;
            if (child <= count_ && vf >= heap_[child].f) {
                v = child;
                vf = heap_[child].f;
            }
            if (child + 1 <= count_ && vf >= heap_[child + 1].f) v = child + 1;
            if (v == u) break;
            place(u, heap_[v]);
            u = v;
        }
        place(u, moving);
    }

    HeapEntry* heap_;  // positions 1 to count_
    int32_t* positions_;
    int32_t count_ = 0;
};

class Search {
  public:
    Search(const MathYebTileGrid& grid, int32_t goalCol, int32_t goalRow)
        : cells_(grid.cells), columns_(grid.columns), rows_(grid.rows), goalCol_(goalCol), goalRow_(goalRow) {}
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

    const int16_t* cells_;
    int32_t columns_;
    int32_t rows_;
    int32_t goalCol_;
    int32_t goalRow_;
    int32_t start_ = 0;
    const CellWork* work_ = nullptr;
    HeapEntry* heap_ = nullptr;
};

// Everything the expansions touch is a local here, where no store into the work memory can seem to change it.
bool Search::run(int32_t startCol, int32_t startRow) {
    const size_t cellCount = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    if (cellCount >= static_cast<size_t>(INT32_MAX)) return false;  // cells are numbered in int32
    const uint32_t base = workMemory.begin(cellCount);
    if (base == 0) return false;
    CellWork* const work = workMemory.cells();
    work_ = work;
    heap_ = workMemory.heap();
    OpenHeap open(heap_, workMemory.heapPositions());
    const int16_t* const cells = cells_;
    const int32_t columns = columns_;
    const int32_t lastRow = rows_ - 1;
    const int32_t lastCol = columns_ - 1;
    const int32_t goalCol = goalCol_;
    const int32_t goalRow = goalRow_;
    const RowDivider rowDivider(columns);
    const auto blocked = [&](int32_t index) { return cells[index] > 0; };
    // Opens or improves neighbour n (column c, row r) reached with cost g by a move in direction.
    const auto relax = [&](int32_t n, int32_t c, int32_t r, int32_t g, uint32_t direction) {
        CellWork& w = work[n];
        const uint32_t offset = w.mark - base;
        if (isClosed(offset)) return;
        const bool wasOpen = isOpen(offset);
        if (wasOpen && g >= w.g) return;
        w.mark = base | OpenMark | direction;
        w.g = g;
        const HeapEntry entry{g + 10 * (std::abs(c - goalCol) + std::abs(r - goalRow)), n};
        if (wasOpen) {
            open.improve(entry);
        } else {
            open.push(entry);
        }
    };

    start_ = cellIndex(startCol, startRow);
    work[start_] = CellWork{base | OpenMark, 0};
    open.push({0, start_});
    const int32_t goal = cellIndex(goalCol, goalRow);
    for (;;) {
        const int32_t current = open.topCell();
        work[current].mark += ClosedMark - OpenMark;
        open.pop();
        const int32_t row = rowDivider.divide(current);
        const int32_t col = current - row * columns;
        const int32_t g = work[current].g;
        const int32_t w = columns;
        // Neighbours in visiting order: rows from north to south, within a row columns from west to east. A
        // diagonal needs both straight neighbours beside it open.
        const bool openN = row > 0 && !blocked(current - w);
        const bool openS = row < lastRow && !blocked(current + w);
        const bool openW = col > 0 && !blocked(current - 1);
        const bool openE = col < lastCol && !blocked(current + 1);
        if (openN && openW && !blocked(current - w - 1)) relax(current - w - 1, col - 1, row - 1, g + 14, 1);
        if (openN) relax(current - w, col, row - 1, g + 10, 2);
        if (openN && openE && !blocked(current - w + 1)) relax(current - w + 1, col + 1, row - 1, g + 14, 3);
        if (openW) relax(current - 1, col - 1, row, g + 10, 0);
        if (openE) relax(current + 1, col + 1, row, g + 10, 4);
        if (openS && openW && !blocked(current + w - 1)) relax(current + w - 1, col - 1, row + 1, g + 14, 7);
        if (openS) relax(current + w, col, row + 1, g + 10, 6);
        if (openS && openE && !blocked(current + w + 1)) relax(current + w + 1, col + 1, row + 1, g + 14, 5);
        // The goal is not taken from the heap: opening it ends the search.
        if (isOpen(work[goal].mark - base)) return true;
        if (open.count() == 0) return false;
    }
}

Search::Trail Search::walkBack() const {
    const CellWork* work = work_;
    auto* const moves = reinterpret_cast<uint8_t*>(heap_);
    // Each step waits for the one before: a table of the cell offsets keeps a multiplication off that chain.
    int32_t offsets[8];
    for (uint32_t direction = 0; direction < 8; ++direction) {
        offsets[direction] = DirectionDr[direction] * columns_ + DirectionDc[direction];
    }
    int32_t count = 0;
    for (int32_t cell = cellIndex(goalCol_, goalRow_); cell != start_;) {
        const uint32_t direction = work[cell].mark & DirectionMask;
        moves[count++] = static_cast<uint8_t>(direction);
        cell -= offsets[direction];
    }
    return {moves, count};
}

// Copies count bytes from `from` to `to` in reverse order, eight at a time where it can.
void copyReversed(const uint8_t* from, int32_t count, uint8_t* to) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, from + count - i - 8, sizeof word);
        word = __builtin_bswap64(word);
        std::memcpy(to + i, &word, sizeof word);
    }
    for (; i < count; ++i) to[i] = from[count - 1 - i];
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
    copyReversed(trail.moves + trail.count - written, written, moves);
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
