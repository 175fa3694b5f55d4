// AIFindPath on 256 x 256 grids against a textbook binary-heap A* (an indexed heap that improves open cells in
// place), with the library's stopping rule (the search ends once an expansion opens the goal), the same costs,
// heuristic, neighbour order and corner rule, on the same grid in the same run. Both are timed alternately in
// every iteration; each benchmark first checks that the library's path is move for move the plain search's,
// and that the textbook search finds the same path, or one of the same cost where equal scores were taken in
// another order. Both keep their work memory between searches: the library by the thread, the textbook search
// in its arrays, whose cells carry the number of the search that last wrote them, so that a search clears only
// the cells it reaches, as the library's does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "bench/paired_timing.h"
#include "bench/proof_of_work.h"
#include "mathlib/math_yeb.h"
#include "mathlib/test_grid.h"
#include "support/reference_path_finder.h"

namespace {

using yeb::test::TestGrid;

constexpr int32_t Size = 256;

struct Request {
    TestGrid grid;
    int32_t sc, sr, gc, gr;
};

Request openGrid() {
    return {TestGrid(Size, Size), 0, 0, Size - 1, Size - 1};
}

Request randomWalls() {
    TestGrid grid(Size, Size);
    std::mt19937 random(12345);
    for (int16_t& cell : grid.cells) cell = random() % 100 < 30 ? 1 : 0;
    grid.at(0, 0) = 0;
    grid.at(Size - 1, Size - 1) = 0;
    return {std::move(grid), 0, 0, Size - 1, Size - 1};
}

// A perfect maze carved by a depth-first walk over the even cells; the last row and column stay walls.
Request maze() {
    TestGrid grid(Size, Size, 1);
    std::mt19937 random(777);
    const int32_t rooms = Size / 2;
    std::vector<std::pair<int32_t, int32_t>> stack{{0, 0}};
    grid.at(0, 0) = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        std::vector<std::pair<int32_t, int32_t>> next;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < rooms && ny < rooms && grid.at(2 * nx, 2 * ny) != 0)
                next.emplace_back(nx, ny);
        }
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        const auto [nx, ny] = next[random() % next.size()];
        grid.at(x + nx, y + ny) = 0;  // the wall between the two rooms
        grid.at(2 * nx, 2 * ny) = 0;
        stack.emplace_back(nx, ny);
    }
    return {std::move(grid), 0, 0, Size - 2, Size - 2};
}

std::vector<uint8_t> libraryPath(Request& request) {
    const MathYebTileGrid view = request.grid.view();
    std::vector<uint8_t> moves(request.grid.cells.size());
    const int32_t count = AIFindPath(&view, request.sc, request.sr, request.gc, request.gr, moves.data(),
                                     static_cast<int32_t>(moves.size()));
    moves.resize(static_cast<size_t>(count));
    return moves;
}

// A textbook indexed binary heap of open cells by score: insert sifts up, the minimum leaves from the root, an
// improved score moves its cell up in place through the position table. Among equal scores a newer entry climbs
// past an older one on insert, the left child wins on the way down, and an improved cell climbs only past
// worse ones: the same choices the library makes, so that both searches take the same path.
class OpenHeap {
  public:
    // Empties the heap for a search of cells cells, keeping its arrays' memory; a cell's place is valid once
    // forget(cell) has run in this search.
    void reset(size_t cells) {
        heap_.assign(1, -1);
        position_.resize(cells);
        score_.resize(cells);
    }
    void forget(int32_t cell) { position_[static_cast<size_t>(cell)] = 0; }

    bool empty() const { return heap_.size() == 1; }
    bool contains(int32_t cell) const { return position_[static_cast<size_t>(cell)] != 0; }

    void insert(int32_t cell, int32_t score) {
        score_[static_cast<size_t>(cell)] = score;
        heap_.push_back(cell);
        size_t at = heap_.size() - 1;
        place(at);
        while (at > 1 && scoreAt(at / 2) >= scoreAt(at)) at = swapUp(at);
    }

    void improve(int32_t cell, int32_t score) {
        score_[static_cast<size_t>(cell)] = score;
        size_t at = position_[static_cast<size_t>(cell)];
        while (at > 1 && scoreAt(at) < scoreAt(at / 2)) at = swapUp(at);
    }

    int32_t popMinimum() {
        const int32_t top = heap_[1];
        position_[static_cast<size_t>(top)] = 0;
        heap_[1] = heap_.back();
        heap_.pop_back();
        const size_t count = heap_.size() - 1;
        if (count == 0) return top;
        place(1);
        for (size_t at = 1;;) {
            size_t v = at;
            if (2 * at <= count && scoreAt(v) >= scoreAt(2 * at)) v = 2 * at;
            if (2 * at + 1 <= count && scoreAt(v) >= scoreAt(2 * at + 1)) v = 2 * at + 1;
            if (v == at) break;
            std::swap(heap_[at], heap_[v]);
            place(at);
            place(v);
            at = v;
        }
        return top;
    }

  private:
    int32_t scoreAt(size_t at) const { return score_[static_cast<size_t>(heap_[at])]; }
    void place(size_t at) { position_[static_cast<size_t>(heap_[at])] = at; }
    size_t swapUp(size_t at) {
        std::swap(heap_[at], heap_[at / 2]);
        place(at);
        place(at / 2);
        return at / 2;
    }

    std::vector<int32_t> heap_;     // from index 1
    std::vector<size_t> position_;  // 0: not in the heap
    std::vector<int32_t> score_;
};

// The textbook search's arrays, kept from one search to the next. A cell's entries hold for this search only when
// its stamp is the search's number; any other cell is unreached (its cost unknown, no parent, not closed, not open).
struct TextbookMemory {
    std::vector<uint32_t> stamp;
    uint32_t search = 0;
    std::vector<int32_t> g;
    std::vector<int32_t> parent;
    std::vector<uint8_t> closed;
    OpenHeap open;

    void begin(size_t cells) {
        if (stamp.size() != cells || ++search == 0) {
            stamp.assign(cells, 0);
            search = 1;
        }
        g.resize(cells);
        parent.resize(cells);
        closed.resize(cells);
        open.reset(cells);
    }
    // Makes the cell's entries this search's, unreached when they were another's.
    void reach(int32_t cell) {
        const auto at = static_cast<size_t>(cell);
        if (stamp[at] == search) return;
        stamp[at] = search;
        g[at] = INT32_MAX;
        parent[at] = -1;
        closed[at] = 0;
        open.forget(cell);
    }
};

std::vector<uint8_t> textbookPath(const Request& request, TextbookMemory& memory) {
    const TestGrid& grid = request.grid;
    const int32_t w = grid.columns, h = grid.rows;
    const auto blocked = [&](int32_t c, int32_t r) { return grid.cells[static_cast<size_t>(r * w + c)] > 0; };
    if ((request.sc == request.gc && request.sr == request.gr) || blocked(request.gc, request.gr)) return {};
    const size_t n = grid.cells.size();
    std::vector<int32_t>& g = memory.g;
    std::vector<int32_t>& parent = memory.parent;
    std::vector<uint8_t>& closed = memory.closed;
    OpenHeap& open = memory.open;
    memory.begin(n);
    const auto heuristic = [&](int32_t c, int32_t r) {
        return 10 * (std::abs(c - request.gc) + std::abs(r - request.gr));
    };
    const int32_t start = request.sr * w + request.sc, goal = request.gr * w + request.gc;
    memory.reach(start);
    memory.reach(goal);
    g[static_cast<size_t>(start)] = 0;
    open.insert(start, heuristic(request.sc, request.sr));
    bool found = false;
    while (!found && !open.empty()) {
        const int32_t cell = open.popMinimum();
        closed[static_cast<size_t>(cell)] = 1;
        const int32_t c = cell % w, r = cell / w;
        for (int32_t dr = -1; dr <= 1; ++dr) {
            for (int32_t dc = -1; dc <= 1; ++dc) {
                const int32_t nc = c + dc, nr = r + dr;
                if ((dc == 0 && dr == 0) || nc < 0 || nr < 0 || nc >= w || nr >= h || blocked(nc, nr)) continue;
                const bool diagonal = dc != 0 && dr != 0;
                if (diagonal && (blocked(nc, r) || blocked(c, nr))) continue;
                const auto next = static_cast<size_t>(nr * w + nc);
                memory.reach(static_cast<int32_t>(next));
                if (closed[next]) continue;
                const int32_t tentative = g[static_cast<size_t>(cell)] + (diagonal ? 14 : 10);
                if (tentative >= g[next]) continue;
                g[next] = tentative;
                parent[next] = cell;
                const auto id = static_cast<int32_t>(next);
                if (open.contains(id))
                    open.improve(id, tentative + heuristic(nc, nr));
                else
                    open.insert(id, tentative + heuristic(nc, nr));
            }
        }
        found = g[static_cast<size_t>(goal)] != INT32_MAX;  // the library stops once an expansion opens the goal
    }
    std::vector<uint8_t> moves;
    if (!found) return moves;
    static constexpr uint8_t direction[3][3] = {{1, 2, 3}, {0, 8, 4}, {7, 6, 5}};  // [dr + 1][dc + 1]
    for (int32_t cell = goal; cell != start; cell = parent[static_cast<size_t>(cell)]) {
        const int32_t p = parent[static_cast<size_t>(cell)];
        moves.push_back(direction[cell / w - p / w + 1][cell % w - p % w + 1]);
    }
    return {moves.rbegin(), moves.rend()};
}

int32_t pathCost(const std::vector<uint8_t>& moves) {
    int32_t cost = 0;
    for (const uint8_t move : moves) cost += move % 2 == 1 ? 14 : 10;  // odd directions are the diagonals
    return cost;
}

// The library and the textbook search on the same grid, timed alternately in every iteration.
void BM_FindPath(benchmark::State& state, Request request) {
    const std::vector<uint8_t> expected = yeb::test::referenceFindPath(
        request.grid.cells, request.grid.columns, request.grid.rows, request.sc, request.sr, request.gc, request.gr);
    if (libraryPath(request) != expected) {
        state.SkipWithError("the library's path differs from the plain search's");
        return;
    }
    TextbookMemory memory;
    const std::vector<uint8_t> textbook = textbookPath(request, memory);
    if (textbook.empty() != expected.empty() || pathCost(textbook) != pathCost(expected)) {
        state.SkipWithError("the textbook search's path costs other than the library's");
        return;
    }
    state.counters["same_moves"] = textbook == expected ? 1 : 0;
    yeb::bench::timeAgainstBaseline(
        state, "library", [&] { benchmark::DoNotOptimize(libraryPath(request)); }, "textbook",
        [&] { benchmark::DoNotOptimize(textbookPath(request, memory)); }, "us");
    yeb::bench::proveWork(state, {{"moves", static_cast<double>(expected.size())}});
}

BENCHMARK_CAPTURE(BM_FindPath, open, openGrid())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPath, walls30, randomWalls())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPath, maze, maze())->Unit(benchmark::kMicrosecond);

}  // namespace
