// Area strikes of projectiles that hit nothing, on a map as crowded as the queries benchmark's (800
// characters, 100 vehicles with 8-vertex outlines, 50 zones among 2,000 objects): strikeArea against a
// plain scan that tests every character, vehicle and zone of the map, in the same run. The frame update
// strikes once per flying projectile per frame, so this is the cost a crowded battle pays per shot.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/paired_timing.h"
#include "bench/quiet_world.h"
#include "bench/world/crowded_map.h"
#include "world/area_strikes.h"
#include "world/character_steps.h"
#include "world/tile_grid.h"
#include "world/world_objects.h"

namespace yeb {
namespace {

constexpr int StrikeCount = 1000;

struct Battlefield : QuietWorldParts {
    std::mt19937 rng{7};
    std::vector<std::pair<Rect, float>> misses;  // turned projectile rectangles that touch nothing

    float anywhere() { return crowd::anywhere(rng); }

    Battlefield() {
        Map& m = crowd::addMap(data, state);
        crowd::addCharacters(state, rng, 800, [](Character& c) {
            c.stats = {StatValue{100, 100}};
            c.equipment.resize(1);
        });
        crowd::addVehicles(state, rng, 100);
        for (Vehicle& v : m.vehicles) v.hp = v.maxHp = 100;
        for (int i = 0; i < 50; ++i) {
            m.zones.emplace_back().rect =
                makeRectWH(static_cast<std::int32_t>(anywhere()), static_cast<std::int32_t>(anywhere()), 128, 128);
        }
        std::uniform_real_distribution<float> turn(0.0f, 6.28f);
        while (misses.size() < StrikeCount) {
            const Rect r =
                makeRectWH(static_cast<std::int32_t>(anywhere()), static_cast<std::int32_t>(anywhere()), 24, 8);
            const float a = turn(rng);
            if (plainScanHits(r, a) == 0) misses.emplace_back(r, a);
        }
    }

    // Every character, vehicle and zone of the map tested against the rectangle, as a strike with no index
    // would; the number touched.
    std::int32_t plainScanHits(const Rect& rect, float angle) {
        const Map& m = state.maps[0];
        const MathYebRect shape = mathRect(rect);
        std::int32_t hits = 0;
        for (const Character& c : m.characters)
            hits += math.intersectRectRect(mathRect(c.collisionBox), 0.0f, shape, angle);
        for (const Vehicle& v : m.vehicles) {
            const PlacedOutline o = placeOutline(data.vehicleTypes[0], v.x, v.y, v.angle);
            hits += math.intersectPolyRect(o.polygon, o.angle, o.left, o.top, o.width, o.height, shape, angle);
        }
        for (const Zone& z : m.zones) hits += math.intersectRectRect(mathRect(z.rect), 0.0f, shape, angle);
        return hits;
    }
};

void BM_StrikeAreaAgainstPlainScan(benchmark::State& bench) {
    static Battlefield field;
    std::size_t next = 0;
    std::int64_t struck = 0;
    bench::timeAgainstBaseline(
        bench, "strikeArea",
        [&] {
            const auto& [rect, angle] = field.misses[next % field.misses.size()];
            struck += strikeArea(field.world, 0, rect, angle, {.character = 0}, 0.0f, 0, -1, false) != 0;
        },
        "plainScan",
        [&] {
            const auto& [rect, angle] = field.misses[next++ % field.misses.size()];
            benchmark::DoNotOptimize(field.plainScanHits(rect, angle));
        },
        "us");
    // The misses were chosen by the plain scan: a strike that hits one measures another path than a miss's.
    if (struck != 0) bench.SkipWithError("a strike of a rectangle that touches nothing struck something");
}

BENCHMARK(BM_StrikeAreaAgainstPlainScan);

}  // namespace
}  // namespace yeb
