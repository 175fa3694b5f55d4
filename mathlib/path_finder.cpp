// A* over the 8-connected cell grid: costs 10 straight and 14 diagonal, Manhattan heuristic times 10, no
// cutting of corners, a binary heap as open list, and a stop as soon as the goal is opened. The heuristic
// overestimates diagonals and the search stops early, so the path depends on the exact order of the heap:
// sifting down moves an entry below children of equal F, a new entry rises past parents of equal F, an
// improved entry rises only past strictly greater ones. Each cell holds its heap position, which finds an
// improved entry in the same place a scan of the heap would.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "mathlib/math_yeb.h"

namespace {

enum CellState : uint8_t { Untouched = 0, Open = 1, Closed = 2 };

struct Step {
    int32_t dc;
    int32_t dr;
    uint8_t direction;  // of the move from the current cell to this neighbour
    bool diagonal;
};

// Neighbours in visiting order: rows from north to south, within a row columns from west to east.
constexpr Step neighbourSteps[8] = {{-1, -1, 1, true}, {0, -1, 2, false}, {1, -1, 3, true}, {-1, 0, 0, false},
                                    {1, 0, 4, false},  {-1, 1, 7, true},  {0, 1, 6, false}, {1, 1, 5, true}};
// Column and row offsets of each direction code.
constexpr int32_t directionDc[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t directionDr[8] = {0, -1, -1, -1, 0, 1, 1, 1};

struct HeapEntry {
    int32_t f;
    int32_t cell;
};

struct CellWork {
    int32_t g;
    int32_t heapPosition;
};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

class Search {
public:
    Search(const MathYebTileGrid& grid, int32_t goalCol, int32_t goalRow)
        : cells_(grid.cells), columns_(grid.columns), rows_(grid.rows), goalCol_(goalCol), goalRow_(goalRow) {}

    // Runs the search from start; false when there is no path or no work memory.
    bool run(int32_t startCol, int32_t startRow);
    // After a successful run: calls visit(index, direction) for every move, last move first, and returns the
    // move count.
    template <typename Visit>
    int32_t walkBack(Visit&& visit) const;

private:
    int32_t cellIndex(int32_t col, int32_t row) const { return row * columns_ + col; }
    bool blocked(int32_t index) const { return cells_[index] > 0; }
    int32_t heuristic(int32_t col, int32_t row) const {
        return 10 * (std::abs(col - goalCol_) + std::abs(row - goalRow_));
    }
    void place(int32_t position, HeapEntry entry) {
        heap_.get()[position] = entry;
        work_.get()[entry.cell].heapPosition = position;
    }
    void siftDown();
    void siftUpNew(int32_t position);
    void siftUpImproved(int32_t position);
    void visitNeighbours(int32_t current);

    const int16_t* cells_;
    int32_t columns_;
    int32_t rows_;
    int32_t goalCol_;
    int32_t goalRow_;
    int32_t start_ = 0;
    int32_t heapCount_ = 0;
    // Per cell: the state in bits 0-1 and the direction of the move from its parent in bits 2-4.
    std::unique_ptr<uint8_t, FreeDeleter> state_;
    std::unique_ptr<CellWork, FreeDeleter> work_;
    std::unique_ptr<HeapEntry, FreeDeleter> heap_;  // positions 1 to heapCount_
};

bool Search::run(int32_t startCol, int32_t startRow) {
    const size_t cellCount = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    if (cellCount >= static_cast<size_t>(INT32_MAX)) return false;  // cells are numbered in int32
    state_.reset(static_cast<uint8_t*>(std::calloc(cellCount, 1)));
    work_.reset(static_cast<CellWork*>(std::malloc(cellCount * sizeof(CellWork))));
    heap_.reset(static_cast<HeapEntry*>(std::malloc((cellCount + 1) * sizeof(HeapEntry))));
    if (!state_ || !work_ || !heap_) return false;

    start_ = cellIndex(startCol, startRow);
    work_.get()[start_].g = 0;
    place(1, {0, start_});
    heapCount_ = 1;
    const int32_t goal = cellIndex(goalCol_, goalRow_);
    uint8_t* state = state_.get();
    for (;;) {
        const int32_t current = heap_.get()[1].cell;
        state[current] = static_cast<uint8_t>((state[current] & ~3u) | Closed);
        place(1, heap_.get()[heapCount_]);
        --heapCount_;
        siftDown();
        visitNeighbours(current);
        // The goal is not taken from the heap: opening it ends the search.
        if ((state[goal] & 3) == Open) return true;
        if (heapCount_ == 0) return false;
    }
}

void Search::siftDown() {
    HeapEntry* heap = heap_.get();
    int32_t u = 1;
    for (;;) {
        const int32_t child = 2 * u;
        int32_t v = u;
        if (child + 1 <= heapCount_) {
            if (heap[u].f >= heap[child].f) v = child;
            if (heap[v].f >= heap[child + 1].f) v = child + 1;
        } else if (child <= heapCount_) {
            if (heap[u].f >= heap[child].f) v = child;
        }
        if (v == u) return;
        const HeapEntry moved = heap[u];
        place(u, heap[v]);
        place(v, moved);
        u = v;
    }
}

void Search::siftUpNew(int32_t position) {
    HeapEntry* heap = heap_.get();
    while (position > 1 && heap[position / 2].f >= heap[position].f) {
        const HeapEntry moved = heap[position];
        place(position, heap[position / 2]);
        place(position / 2, moved);
        position /= 2;
    }
}

void Search::siftUpImproved(int32_t position) {
    HeapEntry* heap = heap_.get();
    while (position > 1 && heap[position].f < heap[position / 2].f) {
        const HeapEntry moved = heap[position];
        place(position, heap[position / 2]);
        place(position / 2, moved);
        position /= 2;
    }
}

void Search::visitNeighbours(int32_t current) {
    uint8_t* state = state_.get();
    CellWork* work = work_.get();
    const int32_t col = current % columns_;
    const int32_t row = current / columns_;
    const int32_t currentG = work[current].g;
    for (const Step& step : neighbourSteps) {
        const int32_t c = col + step.dc;
        const int32_t r = row + step.dr;
        if (c < 0 || c >= columns_ || r < 0 || r >= rows_) continue;
        const int32_t n = cellIndex(c, r);
        const uint8_t nState = state[n] & 3;
        if (nState == Closed || blocked(n)) continue;
        if (step.diagonal && (blocked(cellIndex(c, row)) || blocked(cellIndex(col, r)))) continue;
        const int32_t g = currentG + (step.diagonal ? 14 : 10);
        const auto fromCurrent = static_cast<uint8_t>(step.direction << 2);
        if (nState == Open) {
            if (g >= work[n].g) continue;
            state[n] = fromCurrent | Open;
            work[n].g = g;
            const int32_t position = work[n].heapPosition;
            heap_.get()[position].f = g + heuristic(c, r);
            siftUpImproved(position);
        } else {
            state[n] = fromCurrent | Open;
            work[n].g = g;
            ++heapCount_;
            place(heapCount_, {g + heuristic(c, r), n});
            siftUpNew(heapCount_);
        }
    }
}

template <typename Visit>
int32_t Search::walkBack(Visit&& visit) const {
    const uint8_t* state = state_.get();
    const int32_t goal = cellIndex(goalCol_, goalRow_);
    const auto parentOf = [&](int32_t cell) {
        const uint8_t direction = state[cell] >> 2;
        return cell - (directionDr[direction] * columns_ + directionDc[direction]);
    };
    int32_t count = 0;
    for (int32_t cell = goal; cell != start_; cell = parentOf(cell)) ++count;
    int32_t index = count;
    for (int32_t cell = goal; cell != start_; cell = parentOf(cell)) visit(--index, static_cast<uint8_t>(state[cell] >> 2));
    return count;
}

bool refused(const MathYebTileGrid& grid, int32_t startCol, int32_t startRow, int32_t goalCol, int32_t goalRow) {
    const auto offGrid = [&](int32_t col, int32_t row) {
        return col < 0 || row < 0 || col >= grid.columns || row >= grid.rows;
    };
    if (startCol == goalCol && startRow == goalRow) return true;
    if (offGrid(startCol, startRow) || offGrid(goalCol, goalRow)) return true;
    return grid.cells[static_cast<size_t>(goalRow) * static_cast<size_t>(grid.columns) + static_cast<size_t>(goalCol)] > 0;
}

}  // namespace

extern "C" {

int32_t AIFindPath(const MathYebTileGrid* grid, int32_t startCol, int32_t startRow, int32_t goalCol, int32_t goalRow,
                   uint8_t* moves, int32_t capacity) {
    if (refused(*grid, startCol, startRow, goalCol, goalRow)) return 0;
    Search search(*grid, goalCol, goalRow);
    if (!search.run(startCol, startRow)) return 0;
    if (moves == nullptr) capacity = 0;
    return search.walkBack([&](int32_t index, uint8_t direction) {
        if (index < capacity) moves[index] = direction;
    });
}

uint8_t AIFindNext(const MathYebTileGrid* grid, int32_t startCol, int32_t startRow, int32_t goalCol, int32_t goalRow) {
    if (refused(*grid, startCol, startRow, goalCol, goalRow)) return MathYebNoMove;
    Search search(*grid, goalCol, goalRow);
    if (!search.run(startCol, startRow)) return MathYebNoMove;
    uint8_t first = MathYebNoMove;
    search.walkBack([&](int32_t index, uint8_t direction) {
        if (index == 0) first = direction;
    });
    return first;
}

}  // extern "C"
