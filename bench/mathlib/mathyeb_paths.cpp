// AIFindPath on 256 x 256 grids against a textbook binary-heap A* (std::priority_queue with lazy deletion,
// stopping when the goal leaves the heap), same costs, heuristic and corner rule, same grid, same run.
// Both are timed alternately in every iteration; each benchmark first checks that the library's path is move
// for move the plain search's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "bench/paired_timing.h"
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

std::vector<uint8_t> textbookPath(const Request& request) {
    const TestGrid& grid = request.grid;
    const int32_t w = grid.columns, h = grid.rows;
    const auto blocked = [&](int32_t c, int32_t r) { return grid.cells[static_cast<size_t>(r * w + c)] > 0; };
    if ((request.sc == request.gc && request.sr == request.gr) || blocked(request.gc, request.gr)) return {};
    const size_t n = grid.cells.size();
    std::vector<int32_t> g(n, INT32_MAX);
    std::vector<int32_t> parent(n, -1);
    std::vector<uint8_t> closed(n, 0);
    using Item = std::pair<int32_t, int32_t>;  // f, cell
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const auto heuristic = [&](int32_t c, int32_t r) {
        return 10 * (std::abs(c - request.gc) + std::abs(r - request.gr));
    };
    const int32_t start = request.sr * w + request.sc, goal = request.gr * w + request.gc;
    g[static_cast<size_t>(start)] = 0;
    open.emplace(heuristic(request.sc, request.sr), start);
    bool found = false;
    while (!open.empty()) {
        const int32_t cell = open.top().second;
        open.pop();
        if (closed[static_cast<size_t>(cell)]) continue;
        closed[static_cast<size_t>(cell)] = 1;
        if (cell == goal) {
            found = true;
            break;
        }
        const int32_t c = cell % w, r = cell / w;
        for (int32_t dr = -1; dr <= 1; ++dr) {
            for (int32_t dc = -1; dc <= 1; ++dc) {
                const int32_t nc = c + dc, nr = r + dr;
                if ((dc == 0 && dr == 0) || nc < 0 || nr < 0 || nc >= w || nr >= h || blocked(nc, nr)) continue;
                const bool diagonal = dc != 0 && dr != 0;
                if (diagonal && (blocked(nc, r) || blocked(c, nr))) continue;
                const auto next = static_cast<size_t>(nr * w + nc);
                if (closed[next]) continue;
                const int32_t tentative = g[static_cast<size_t>(cell)] + (diagonal ? 14 : 10);
                if (tentative >= g[next]) continue;
                g[next] = tentative;
                parent[next] = cell;
                open.emplace(tentative + heuristic(nc, nr), static_cast<int32_t>(next));
            }
        }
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

// The library and the textbook search on the same grid, timed alternately in every iteration.
void BM_FindPath(benchmark::State& state, Request request) {
    const std::vector<uint8_t> expected = yeb::test::referenceFindPath(
        request.grid.cells, request.grid.columns, request.grid.rows, request.sc, request.sr, request.gc, request.gr);
    if (libraryPath(request) != expected) {
        state.SkipWithError("the library's path differs from the plain search's");
        return;
    }
    yeb::bench::timeAgainstBaseline(
        state, "library", [&] { benchmark::DoNotOptimize(libraryPath(request)); }, "textbook",
        [&] { benchmark::DoNotOptimize(textbookPath(request)); }, "us");
    state.counters["moves"] = static_cast<double>(expected.size());
}

BENCHMARK_CAPTURE(BM_FindPath, open, openGrid())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPath, walls30, randomWalls())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindPath, maze, maze())->Unit(benchmark::kMicrosecond);

}  // namespace
