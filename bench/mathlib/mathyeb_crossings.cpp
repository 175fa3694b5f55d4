// Nanoseconds per call of the grid walk under a turned 64 x 64 rectangle and of the turned-rectangle
// crossing test, on shapes that do not meet, so every edge is traced or tested.
#include <benchmark/benchmark.h>

#include "mathlib/math_yeb.h"
#include "mathlib/test_grid.h"

namespace {

void intersectArrayRectTurned64(benchmark::State& state) {
    yeb::test::TestGrid grid(256, 256);
    const MathYebTileGrid view = grid.view();
    const MathYebRect rect{96, 96, 160, 160};
    for (auto _ : state) benchmark::DoNotOptimize(IntersectArrayRect(&view, &rect, 0.3f, 0));
}
BENCHMARK(intersectArrayRectTurned64);

void intersectRectRectBothTurned(benchmark::State& state) {
    const MathYebRect a{0, 0, 64, 64};
    const MathYebRect b{100, 100, 164, 140};
    for (auto _ : state) benchmark::DoNotOptimize(IntersectRectRect(&a, 0.3f, &b, 0.7f));
}
BENCHMARK(intersectRectRectBothTurned);

}  // namespace
