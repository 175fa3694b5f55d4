// World queries on a crowded 256 x 256 map (800 characters, 100 vehicles with 8-vertex outlines, 200 doors,
// 500 sceneries, 250 items, 50 turrets, 50 blocking rectangles, 50 zones): each query within its reach
// (through the kept index) against the full scan of every object, timed alternately in the same run once every
// indexed answer has matched the full scan's; the index upkeep of a step; and a whole path request against the
// path finder alone on the grid the request builds.
#include <benchmark/benchmark.h>

#include <random>

#include "base/error.h"
#include "bench/paired_timing.h"
#include "bench/world/crowded_map.h"
#include "world/character_steps.h"
#include "world/path_grid.h"
#include "world/path_requests.h"
#include "world/query_scan.h"
#include "world/spatial_index.h"
#include "world/tile_grid.h"

namespace yeb {
namespace {

using crowd::LastCell;

struct CrowdedMap {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    const View view;
    WorldContext world{data, state, math, readOnlyWorld(), view, noWindows()};
    std::mt19937 rng{7};

    float anywhere() { return crowd::anywhere(rng); }
    Rect rectAt(std::int32_t w, std::int32_t h) {
        return makeRectWH(static_cast<std::int32_t>(anywhere()), static_cast<std::int32_t>(anywhere()), w, h);
    }

    CrowdedMap() {
        Map& m = crowd::addMap(data, state);
        m.pathGrid.resize(LastCell, LastCell);
        for (std::size_t cell = 0; cell < m.collisionGrid.cells.size(); cell += 11) m.collisionGrid.cells[cell] = 16;
        m.collisionGrid.at(31, 31) = m.collisionGrid.at(95, 95) = 0;  // the ends of the benchmarked walk
        data.doorTypes.resize(1);
        data.turretTypes.resize(1);
        SceneryType scenery;
        scenery.height = 48;
        data.sceneryTypes.push_back(scenery);
        crowd::addCharacters(state, rng, 800, [](Character&) {});
        crowd::addVehicles(state, rng, 100);
        for (int i = 0; i < 200; ++i) m.doors.emplace_back().rect = rectAt(32, 6);
        for (int i = 0; i < 500; ++i) {
            Scenery& s = m.sceneries.emplace_back();
            s.sceneryType = 0;
            s.rect = rectAt(48, 32);
        }
        for (int i = 0; i < 250; ++i) {
            MapItem& item = m.mapItems.emplace_back();
            item.look = 0;
            item.rect = rectAt(16, 16);
        }
        for (int i = 0; i < 50; ++i) {
            Turret& t = m.turrets.emplace_back();
            t.turretType = 0;
            t.rect = rectAt(32, 32);
        }
        for (int i = 0; i < 50; ++i) m.blockingRects.push_back(BlockingRect{rectAt(64, 64), 32.0f});
        for (int i = 0; i < 50; ++i) {
            Zone& z = m.zones.emplace_back();
            z.rect = rectAt(128, 128);
        }
    }
};

CrowdedMap& crowded() {
    static CrowdedMap map;
    return map;
}

// One query of each mode over the same inputs: the kept index's answer is checked against the full scan's for
// every input before the two are timed alternately, one input per iteration.
template <typename Query>
void pairedQueries(benchmark::State& bench, std::size_t inputs, Query query) {
    std::int64_t hits = 0;
    for (std::size_t i = 0; i < inputs; ++i) {
        const QueryHit reach = query(ScanMode::Reach, i);
        if (reach != query(ScanMode::Full, i)) {
            bench.SkipWithError("the index's answer differs from the full scan's");
            return;
        }
        hits += reach.hit;
    }
    std::size_t next = 0;
    yeb::bench::timeAgainstBaseline(
        bench, "indexed", [&] { benchmark::DoNotOptimize(query(ScanMode::Reach, next % inputs)); }, "full_scan",
        [&] { benchmark::DoNotOptimize(query(ScanMode::Full, next++ % inputs)); }, "us");
    bench.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(inputs);
}

void rectQueries(benchmark::State& bench, bool turned) {
    CrowdedMap& m = crowded();
    std::vector<Rect> rects;
    for (int i = 0; i < 1024; ++i) rects.push_back(turned ? m.rectAt(64, 16) : m.rectAt(24, 24));
    pairedQueries(bench, rects.size(), [&](ScanMode mode, std::size_t i) {
        return findRectCollisionBy(mode, m.world, 0, rects[i], turned ? 0.6f : 0.0f, 0.0f, QueryKinds::All, {});
    });
}

void lineQueries(benchmark::State& bench) {
    CrowdedMap& m = crowded();
    std::vector<MathYebLineSegment> segments;
    std::uniform_real_distribution<float> turn(0.0f, 6.28f);
    for (int i = 0; i < 1024; ++i) {
        const auto x = static_cast<std::int32_t>(m.anywhere());
        const auto y = static_cast<std::int32_t>(m.anywhere());
        const float a = turn(m.rng);
        segments.push_back({x, y, x + static_cast<std::int32_t>(200.0f * std::cos(a)),
                            y + static_cast<std::int32_t>(200.0f * std::sin(a))});
    }
    pairedQueries(bench, segments.size(), [&](ScanMode mode, std::size_t i) {
        return findLineCollisionBy(mode, m.world, 0, segments[i], 38.0f, QueryKinds::Objects | QueryKinds::Walls,
                                   {.team = 0});
    });
}

void BM_RectStep(benchmark::State& bench) {
    rectQueries(bench, false);
}
void BM_TurnedRect(benchmark::State& bench) {
    rectQueries(bench, true);
}
void BM_Segment(benchmark::State& bench) {
    lineQueries(bench);
}

// The first cell on the diagonal from (95, 95) that a character at cell (31, 31) can walk to.
std::int32_t reachableGoal(CrowdedMap& m) {
    Character& walker = m.state.maps[0].characters[0];
    walker.x = 1008.0f;
    walker.y = 1008.0f;
    buildPathGrid(m.world, 0, 0, -1, -1, -1, false);
    for (std::int32_t cell = 95; cell < LastCell; ++cell) {
        if (!m.math.aiFindPath(mathGrid(m.state.maps[0].pathGrid), 31, 31, cell, cell).empty()) return cell;
    }
    return 95;
}

// A character walked across a quarter of the map, against the finder alone on the grid built for it.
void BM_WalkCharacterTo(benchmark::State& bench) {
    CrowdedMap& m = crowded();
    const std::int32_t goal = reachableGoal(m);
    Character& walker = m.state.maps[0].characters[0];
    for (auto _ : bench) {
        walker.x = 1008.0f;
        walker.y = 1008.0f;
        try {
            benchmark::DoNotOptimize(walkCharacterTo(m.world, 0, 0, false, goal, goal, 8, false));
        } catch (const Error& e) {
            bench.SkipWithError(e.what());
            return;
        }
    }
}

void BM_FinderAlone(benchmark::State& bench) {
    CrowdedMap& m = crowded();
    const std::int32_t goal = reachableGoal(m);
    for (auto _ : bench) {
        benchmark::DoNotOptimize(m.math.aiFindPath(mathGrid(m.state.maps[0].pathGrid), 31, 31, goal, goal));
    }
}

// The index's share of a step: a character's box moves one cell (now and then into another bucket) and the
// index is told.
void BM_IndexUpkeepPerStep(benchmark::State& bench) {
    CrowdedMap& m = crowded();
    Map& map = m.state.maps[0];
    candidates(map, IndexedKind::Character, QueryReach{});  // the index exists before the first step
    std::int32_t next = 0;
    std::int32_t side = 32;
    for (auto _ : bench) {
        const std::int32_t c = next++ % 800;
        if (c == 0) side = -side;
        Character& ch = map.characters[static_cast<std::size_t>(c)];
        ch.collisionBox = ch.reservedBox = makeRectWH(ch.collisionBox.left + side, ch.collisionBox.top, 24, 24);
        notePlaced(map, IndexedKind::Character, c);
    }
}

BENCHMARK(BM_RectStep);
BENCHMARK(BM_TurnedRect);
BENCHMARK(BM_Segment);
BENCHMARK(BM_IndexUpkeepPerStep);
BENCHMARK(BM_WalkCharacterTo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FinderAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace yeb
