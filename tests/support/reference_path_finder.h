/*
 * Runs a best-first search over an eight-way grid, with steps of 10 straight and 14 diagonal and
 * an estimate of 10 per column and row still to go. Each round takes the entry with the lowest f
 * off a one-based binary heap, closes its cell and opens or improves the neighbours. The search
 * ends in the round that opens the goal, and the parent links are then walked back to the start.
 * The estimate can exceed the true cost (20 for one diagonal step of 14), so the path need not be
 * the cheapest; how ties are broken decides which one comes out.
 */
#pragma once
// A plain, slow path finder that keeps the path finder's search order literally: numbered open-list entries,
// nine work arrays, and a linear scan of the heap for an improved entry. Tests and benchmarks hold the
// library's path finder to its answers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace yeb::test {

// cells: columns * rows values, column varying fastest; a cell above 0 is blocked. Returns the moves (0 W,
// 1 NW, 2 N, 3 NE, 4 E, 5 SE, 6 S, 7 SW), first move first; empty for no path or a refused request.
inline std::vector<uint8_t> referenceFindPath(const std::vector<int16_t>& cells, int32_t columns, int32_t rows,
                                              int32_t startCol, int32_t startRow, int32_t goalCol, int32_t goalRow) {
    const auto off = [&](int32_t c, int32_t r) { return c < 0 || r < 0 || c >= columns || r >= rows; };
    const auto at = [&](int32_t c, int32_t r) { return cells[static_cast<size_t>(r * columns + c)]; };
    if (startCol == goalCol && startRow == goalRow) return {};
    // The bounds are tested before the goal's cell is read. The start's own cell is not tested, so
    // a path may begin on a blocked one.
    if (off(startCol, startRow) || off(goalCol, goalRow) || at(goalCol, goalRow) > 0) return {};

    const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    std::vector<int32_t> state(n, 0), g(n, 0), parentCol(n, 0), parentRow(n, 0);
    // Entries are numbered from 1 in the order their cells open, and a cell opens at most once, so
    // n + 1 slots are enough. The heap holds entry numbers, not cells.
    std::vector<int32_t> entryCol(n + 1, 0), entryRow(n + 1, 0), entryF(n + 1, 0), entryH(n + 1, 0);
    std::vector<int32_t> heap(n + 1, 0);
    const auto index = [&](int32_t c, int32_t r) { return static_cast<size_t>(r * columns + c); };
    const auto f = [&](int32_t position) { return entryF[static_cast<size_t>(heap[static_cast<size_t>(position)])]; };
    const auto swapPositions = [&](int32_t a, int32_t b) {
        std::swap(heap[static_cast<size_t>(a)], heap[static_cast<size_t>(b)]);
    };

    g[index(startCol, startRow)] = 0;
    entryCol[1] = startCol;
    entryRow[1] = startRow;
    heap[1] = 1;
    int32_t count = 1;
    // Starting at 0 lets the first opened neighbour take entry 1 over from the start, whose column
    // and row are in cc and cr by then.
    int32_t lastEntry = 0;
    bool found = false;
    while (!found) {
        const int32_t top = heap[1];
        const int32_t cc = entryCol[static_cast<size_t>(top)];
        const int32_t cr = entryRow[static_cast<size_t>(top)];
        state[index(cc, cr)] = 2;
        // The last entry moves to the top and sinks to its place. With one entry left it replaces
        // itself, the heap is empty and the loop below stops at once.
        heap[1] = heap[static_cast<size_t>(count)];
        --count;
        for (int32_t u = 1;;) {
            int32_t v = u;
            if (2 * u + 1 <= count) {
                // Equal values swap too, and the right child beats an equal left one: with 40 at
                // the parent and both children, the parent goes down to the right. A strict
                // comparison would reorder ties and could change the path.
                if (f(u) >= f(2 * u)) v = 2 * u;
                if (f(v) >= f(2 * u + 1)) v = 2 * u + 1;
            } else if (2 * u <= count) {
                if (f(u) >= f(2 * u)) v = 2 * u;
            }
            if (v == u) break;
            swapPositions(u, v);
            u = v;
        }
        for (int32_t r = cr - 1; r <= cr + 1; ++r) {
            for (int32_t c = cc - 1; c <= cc + 1; ++c) {
                if (off(c, r) || state[index(c, r)] == 2 || at(c, r) > 0) continue;
                const bool diagonal = c != cc && r != cr;
                // A diagonal step needs both cells beside it free, so a path can't cut a blocked
                // corner.
                if (diagonal && (at(c, cr) > 0 || at(cc, r) > 0)) continue;
                const int32_t cost = diagonal ? 14 : 10;
                const size_t cell = index(c, r);
                if (state[cell] == 1) {
                    const int32_t tentative = g[index(cc, cr)] + cost;
                    if (tentative >= g[cell]) continue;
                    parentCol[cell] = cc;
                    parentRow[cell] = cr;
                    g[cell] = tentative;
                    int32_t position = 1;
                    // A cell in state 1 has its entry in the heap, so this scan ends without a
                    // bound check.
                    while (entryCol[static_cast<size_t>(heap[static_cast<size_t>(position)])] != c ||
                           entryRow[static_cast<size_t>(heap[static_cast<size_t>(position)])] != r) {
                        ++position;
                    }
                    const size_t entry = static_cast<size_t>(heap[static_cast<size_t>(position)]);
                    entryF[entry] = tentative + entryH[entry];
                    // An improved entry stops below a parent of equal f, while a newly opened one
                    // (further down) climbs past it. Both rules shape the order of ties.
                    while (position > 1 && f(position) < f(position / 2)) {
                        swapPositions(position, position / 2);
                        position /= 2;
                    }
                } else {
                    ++lastEntry;
                    ++count;
                    const size_t entry = static_cast<size_t>(lastEntry);
                    heap[static_cast<size_t>(count)] = lastEntry;
                    entryCol[entry] = c;
                    entryRow[entry] = r;
                    g[cell] = g[index(cc, cr)] + cost;
                    // The estimate is kept per entry, so an improvement only has to add the new g.
                    // A cell 3 columns and 2 rows from the goal gets 50, and f is 64 if one
                    // diagonal step led there.
                    entryH[entry] = 10 * (std::abs(c - goalCol) + std::abs(r - goalRow));
                    entryF[entry] = g[cell] + entryH[entry];
                    parentCol[cell] = cc;
                    parentRow[cell] = cr;
                    for (int32_t position = count; position > 1 && f(position / 2) >= f(position); position /= 2) {
                        swapPositions(position, position / 2);
                    }
                    state[cell] = 1;
                }
            }
        }
        if (state[index(goalCol, goalRow)] == 1) {
            found = true;
        } else if (count == 0) {
            return {};
        }
    }

    std::vector<uint8_t> moves;
    for (int32_t c = goalCol, r = goalRow; c != startCol || r != startRow;) {
        const int32_t pc = parentCol[index(c, r)];
        const int32_t pr = parentRow[index(c, r)];
        // The direction is that of the move from the parent to this cell: from (2, 2) to (3, 1)
        // the column grows and the row shrinks, which gives 3.
        uint8_t direction = 0;
        if (c < pc) {
            direction = r < pr ? 1 : r > pr ? 7 : 0;
        } else if (c > pc) {
            direction = r < pr ? 3 : r > pr ? 5 : 4;
        } else {
            direction = r < pr ? 2 : 6;
        }
        moves.push_back(direction);
        c = pc;
        r = pr;
    }
    std::reverse(moves.begin(), moves.end());
    return moves;
}

}  // namespace yeb::test
