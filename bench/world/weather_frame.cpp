// A frame of weather at its caps: a script's huge density of clouds (192 x 96, the demo's wide cloud) and of rain
// (3 x 14) on a map of 40 x 40 cells (about the screen's size), 256 x 256 and 1,024 x 1,024, each list as full as it
// may be. Each frame the world moves every particle (updateMapWeather) and the drawing blends those over the
// 1,280 x 960 screen (drawWeather), read back so that the rasteriser has finished; the baseline is the bench
// map's own frame without weather (ground, walls, roofs and the message log), alternately. A frame at the caps
// should cost about the same on every map, and no more than a frame of the map beneath it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/proof_of_work.h"
#include "bench/render/frame_scene.h"
#include "bench/render/weather_caps.h"
#include "bench/run_length.h"
#include "render/objects/weather.h"
#include "world/update/weather_items_spawns.h"
#include "world/world_services.h"

namespace yeb::bench {
namespace {

struct WeatherScene : FrameScene {
    explicit WeatherScene(std::int32_t cells) {
        Map& sky = state.maps.append();
        sky.gridWidth = sky.gridHeight = cells - 1;
        sky.ambientColour = static_cast<std::int32_t>(0xFFC0C0C0u);
        sky.cloudLooks = {addLook(0xFFE0E0F0u, 192, 96), addLook(0xFFC0C0D0u, 128, 80), NoRecord};
        sky.cloudDensity = HugeDensity;
        sky.cloudSpeedMin = 0.01f;
        sky.cloudSpeedMax = 0.03f;
        sky.cloudAlphaMin = 50;
        sky.cloudAlphaMax = 85;
        sky.rainLook = addLook(0xFFA0B0FFu, 3, 14);
        sky.rainDensity = HugeDensity;
        sky.rainSpeedMin = 0.4f;
        sky.rainSpeedMax = 0.6f;
        sky.rainAlphaMin = 100;
        sky.rainAlphaMax = 200;
        std::mt19937 random(5);
        std::uniform_real_distribution<float> uniform(0.0f, 0.99999f);
        placeWeather(sky, data.dynamicObjectTypes, [&] { return uniform(random); });
        view.frameElapsedMs = 16;
    }
    std::int32_t sky() const { return state.maps.upper(); }

    void weatherFrame() {
        updateMapWeather(world, sky(), view.frameElapsedMs);
        GraphicsDevice& d = *graphics.device;
        d.clear(ClearTarget | ClearZBuffer | ClearStencil, 0xFF000000u, 1.0f, 0);
        {
            SceneScope scene(d);
            drawWeather(frame, sky());
            d.endScene();
        }
        benchmark::DoNotOptimize(d.readBackBuffer());
    }

    WorldContext world{data, state, math, readOnlyWorld(), view, noWindows()};
};

void BM_WeatherFrameAtTheCaps(benchmark::State& state) {
    WeatherScene scene(static_cast<std::int32_t>(state.range(0)));
    const Map& sky = scene.state.maps[scene.sky()];
    using Clock = std::chrono::steady_clock;
    Clock::duration weather{}, map{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.weatherFrame();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(scene.drawMap());
        const auto t2 = Clock::now();
        weather += t1 - t0;
        map += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double weatherMs = std::chrono::duration<double, std::milli>(weather).count() / n;
    const double mapMs = std::chrono::duration<double, std::milli>(map).count() / n;
    proveWork(state, {{"clouds", sky.cloudParticlesUpper + 1}, {"drops", sky.rainParticlesUpper + 1}});
    state.counters["weather_ms"] = weatherMs;
    state.counters["map_ms"] = mapMs;
    state.counters["ratio"] = weatherMs / mapMs;
}
BENCHMARK(BM_WeatherFrameAtTheCaps)
    ->ArgName("cells")
    ->Arg(40)
    ->Arg(256)
    ->Arg(1024)
    ->MinWarmUpTime(warmUp(1.0))
    ->MinTime(minTime(5.0))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yeb::bench
